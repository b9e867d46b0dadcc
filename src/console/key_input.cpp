/*
 * Turns keystrokes and pointing-device reports into the few answers the widgets act on, passed
 * back through keyText, while motion travels in the block's tabletX and tabletY. PointerInputStep
 * asks PollKey first and reads the tablet only when no key is pending, then hands the motion to
 * the widget's hook. Motion is the difference between a raw reading and the anchor kept in the
 * frame. Setting reanchorPending makes a later poll take its own reading as the anchor, so old
 * positions do not show up as movement.
 */
#include "console/key_input.h"

#include <cmath>

#include "module/block_codes.h"
#include "module/module_error.h"
#include "platform/int16.h"

namespace xq {

namespace {

bool IsConsumedControl(const std::string& key) { return key.size() == 1 && (key[0] == kCtrlN || key[0] == kCtrlR); }

// Motion units from two raw readings: a 16-bit difference, divided in single precision and
// rounded to the nearest integer (halves to even).
int16_t MotionUnits(int16_t raw, int16_t anchor, int16_t divisor) {
  // A zero divisor would make the float quotient infinite or NaN, and converting that to int is
  // undefined.
  if (divisor == 0) throw ModuleError{kErrorDivisionByZero};
  const int16_t difference = ToInt16(raw - anchor);
  const float units = static_cast<float>(difference) / static_cast<float>(divisor);
  return ToInt16(static_cast<int>(std::nearbyint(units)));
}

// The option whose initial the key is, in either case, or 0.
int OptionWithInitial(const Module& m, const std::string& key) {
  if (key.size() != 1) return 0;
  const auto code = static_cast<unsigned char>(key[0]);
  // Options count from 1 so that 0 can mean no match; the lowest option wins when two share an
  // initial.
  for (int i = 1; i <= m.entry.optionCount && i <= 4; ++i) {
    if (code == m.entry.optionInitial[i] || code == m.entry.optionInitialOther[i]) return i;
  }
  return 0;
}

}  // namespace

// The length is given explicitly because a plain "\0" literal would convert to an empty string.
std::string ExtendedKey(unsigned char scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

unsigned char ScanCodeOf(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return 0;
  return static_cast<unsigned char>(key[1]);
}

void WaitKey(Module& m) {
  while (true) {
    PollKey(m);
    if (m.keys.keyText.empty()) continue;
    if (m.keys.keyText[0] == kCarriageReturn) {
      m.text.workText.clear();
      return;
    }
    m.console.Print(m.keys.keyText);
    m.text.workText = m.keys.keyText;
    return;
  }
}

bool AnsweredYes(const Module& m) { return m.text.workText == "Y" || m.text.workText == "y"; }

void PollKey(Module& m) {
  while (true) {
    std::optional<std::string> key = m.input.TakeKey();
    if (!key) {
      m.input.WaitIfIdle();
      // Takes the key that may have ended the wait; a tablet report can end it too, and then
      // keyText becomes empty.
      key = m.input.TakeKey();
    }
    if (key && IsConsumedControl(*key)) continue;
    m.keys.keyText = key.value_or(std::string());
    return;
  }
}

void PollTablet(Module& m) {
  HandoverBlock& b = m.block;
  b.tabletEventFlag = 0;
  if (b.tabletType < kTabletNoReading) {
    b.buttonStatus = kButtonNone;
    m.driver.Call(b.entryReadPointer, {Ref{b.tabletX}, Ref{b.tabletY}, Ref{b.buttonStatus}});
    if (b.buttonStatus == kButtonNone) return;
    switch (b.buttonStatus) {
      case kPointerSelect:
      case kPointerSelectAlt:
        b.buttonStatus = kButtonSelect;
        break;
      case kPointerLeave:
        b.buttonStatus = kButtonLeave;
        break;
      default:
        b.buttonStatus = kButtonNone;
        break;
    }
    // Raised for every raw button other than none, even one the switch has just mapped to none.
    b.tabletEventFlag = 1;
    return;
  }
  if (b.tabletType == kTabletNoReading) return;
  if (IsTabletRead(b.tabletType)) {
    // Sampled before the driver call, because that call may be what takes the first report.
    const bool reportedBefore = m.input.TabletHasReported();
    m.driver.Call(b.entryReadTablet, {Ref{b.tabletX}, Ref{b.tabletY}, Ref{b.buttonStatus}});
    // The tablet is absolute, but until its first report it stood where the sibling left it: the
    // poll that takes that report measures from it, so the first touch moves nothing.
    if (!reportedBefore && m.input.TabletHasReported()) m.keys.reanchorPending = 1;
  }
  if (b.scalingDeclined == 1) m.pauser.Pause(m.frame.pollPauseCount);
  if (b.buttonStatus > kButtonLeave) {
    b.buttonStatus = kButtonOther;
    // This path returns with the raw reading still in tabletX and tabletY; the next poll that gets
    // past this test starts from a fresh anchor and yields no motion.
    m.keys.reanchorPending = 1;
    return;
  }
  const int16_t rawX = b.tabletX;
  const int16_t rawY = b.tabletY;
  if (m.keys.reanchorPending == 1) {
    m.keys.reanchorPending = 0;
    m.frame.anchorX = rawX;
    m.frame.anchorY = rawY;
  }
  // With anchor 100 and divisor 4, a raw 110 gives 2.5 and so 2 units. The anchor then moves to
  // 110, and the rounded-off part is not carried over.
  b.tabletX = MotionUnits(rawX, m.frame.anchorX, m.frame.tabletDivisor);
  b.tabletY = MotionUnits(rawY, m.frame.anchorY, m.frame.tabletDivisor);
  m.frame.anchorX = rawX;
  m.frame.anchorY = rawY;
}

PointerInputScope::PointerInputScope(Module& m)
    : m_(m), leftX_(m.block.tabletX), leftY_(m.block.tabletY), noReading_(MakesNoReading(m.block.tabletType)) {
  m.block.tabletX = 0;
  m.block.tabletY = 0;
  // Otherwise the first poll would subtract an old anchor from the cleared zero and report a jump.
  if (noReading_) m.keys.reanchorPending = 1;
}

PointerInputScope::~PointerInputScope() {
  if (!noReading_) return;
  m_.block.tabletX = leftX_;
  m_.block.tabletY = leftY_;
}

void PointerInputStep(Module& m, PointerMember member, const PointerHooks& hooks) {
  std::string& key = m.keys.keyText;
  // One arrow press crosses exactly one digit cell (8 units) or one list column (50 units).
  const int horizontalStep = member == PointerMember::DigitBar ? 8 : 50;
  while (true) {
    PollKey(m);
    if (key.empty()) {
      const int16_t guardA = m.block.pollGuardA;
      const int16_t guardB = m.block.pollGuardB;
      PollTablet(m);
      if (member == PointerMember::DigitBar) {
        m.block.pollGuardA = guardA;
        m.block.pollGuardB = guardB;
      }
      // Runs before the button is translated, so a press selects the cell or item the pointer has
      // just reached.
      hooks.applyMotion(m);
      if (m.block.buttonStatus == kButtonSelect) key = "X";
      if (m.block.buttonStatus == kButtonLeave) key = " ";
      return;
    }
    if (key == "X" || key == "x") {
      key = "X";
      return;
    }
    if (key == " ") return;
    const unsigned char scan = ScanCodeOf(key);
    if (scan == kScanLeft || scan == kScanRight) {
      m.block.tabletX = ToInt16(scan == kScanLeft ? -horizontalStep : horizontalStep);
      hooks.applyMotion(m);
      return;
    }
    if (member == PointerMember::ListPicker && (scan == kScanUp || scan == kScanDown)) {
      // Pick positions grow upward: with 20 items in the first column, going from 155 to 163 moves
      // the mark from item 2 to item 1.
      m.block.tabletY = ToInt16(scan == kScanUp ? 8 : -8);
      hooks.applyMotion(m);
      return;
    }
    if (key[0] == kCarriageReturn) {
      // The blank means different things to the callers: the digit bar's loop accepts the number,
      // the list picker's cancels.
      key = member == PointerMember::OptionSelector ? "X" : " ";
      return;
    }
    if (member == PointerMember::DigitBar && key.size() == 1) {
      if (key[0] >= '0' && key[0] <= '9') {
        // Moving the box first matters, since the "X" makes the entry loop append whatever cell is
        // current: typing 7 selects cell 7 and appends a 7.
        hooks.makeCurrent(m, key[0] - '0');
        key = "X";
        return;
      }
      if (key[0] == 'C' || key[0] == 'c') {
        hooks.makeCurrent(m, 10);
        key = "X";
        return;
      }
    }
    if (member == PointerMember::OptionSelector) {
      if (const int option = OptionWithInitial(m, key)) {
        hooks.makeCurrent(m, option);
        key = "X";
        return;
      }
    }
    key.clear();
  }
}

}  // namespace xq
