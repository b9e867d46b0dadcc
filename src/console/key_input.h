#pragma once
// Reading the keyboard and the pointing device, and the pointer input step that the digit bar,
// the option selector and the list picker run.

#include "module/module.h"

namespace xq {

inline constexpr char kCtrlN = 14;
inline constexpr char kCtrlR = 18;
inline constexpr char kCarriageReturn = 13;
inline constexpr char kEscape = 27;
inline constexpr char kBackspace = 8;
inline constexpr unsigned char kScanUp = 72;
inline constexpr unsigned char kScanLeft = 75;
inline constexpr unsigned char kScanRight = 77;
inline constexpr unsigned char kScanDown = 80;

// The key texts of the extended keys: code 0 and the scan code.
std::string ExtendedKey(unsigned char scanCode);
// The scan code of an extended key text, or 0 for any other text.
unsigned char ScanCodeOf(const std::string& key);

// Waits for a key and leaves it in workText; carriage return gives the empty text unechoed, any
// other key is echoed at the console cursor. Ctrl-N and Ctrl-R are consumed.
void WaitKey(Module& m);

// The key WaitKey left in workText answers a "(Y)es" question with yes: "Y" or "y".
bool AnsweredYes(const Module& m);

// Takes a pending key into keyText without waiting (the empty text when none is pending).
// Ctrl-N and Ctrl-R never reach the caller. Each call is one polling pass: when the previous pass
// found neither a key nor a tablet report either, it blocks on the terminal until input arrives.
void PollKey(Module& m);

// One read of the pointing device: motion into tabletX, tabletY and the button into buttonStatus.
void PollTablet(Module& m);

// The three users of the pointer input step and what each makes of the keys.
enum class PointerMember { DigitBar, OptionSelector, ListPicker };

struct PointerHooks {
  // Applies the motion in tabletX (and tabletY for the list) to the member's pointer.
  void (*applyMotion)(Module&) = nullptr;
  // Makes digit cell k (0 to 10) or option k (1 to 4) current.
  void (*makeCurrent)(Module&, int k) = nullptr;
};

// Leaves in keyText "X" (select), " " (finish), the empty text (nothing happened) or, after the
// arrow's motion has been applied, the arrow key's text.
void PointerInputStep(Module& m, PointerMember member, const PointerHooks& hooks);

// Held by each widget that runs the pointer input step, for as long as it runs. What tabletX and
// tabletY hold when it starts is where the tablet was left, not motion, so they are cleared and
// the widget starts where it always starts. A tablet that makes no reading would take the
// cleared values as its reading: its first poll re-anchors there, and the block's values come
// back when the widget ends, by whatever way.
class PointerInputScope {
 public:
  explicit PointerInputScope(Module& m);
  ~PointerInputScope();
  PointerInputScope(const PointerInputScope&) = delete;
  PointerInputScope& operator=(const PointerInputScope&) = delete;

 private:
  Module& m_;
  int16_t leftX_ = 0;
  int16_t leftY_ = 0;
  bool noReading_ = false;
};

}  // namespace xq
