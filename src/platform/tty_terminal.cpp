#include "platform/tty_terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cassert>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/frame_fill.h"
#include "platform/input_source.h"
#include "platform/palette_map.h"
#include "platform/screen_writer.h"
#include "platform/signals.h"
#include "platform/size_message.h"
#include "platform/terminal_io.h"
#include "platform/terminfo_controls.h"
#include "platform/terminfo_entry.h"
#include "platform/user_locale.h"

namespace xq {

namespace {

// The mouse's reports of motion without a button too, after the terminal's own form of switching
// its reports on (which may switch this off again).
constexpr std::string_view kAllMotionOn = "\033[?1003h";
constexpr std::string_view kAllMotionOff = "\033[?1003l";
// How a terminal of the xterm kind switches its button reports on (parameter 1) and off (0),
// where its entry does not say (XM).
constexpr const char* kButtonReports = "\033[?1000%?%p1%{1}%=%th%el%;";

struct Size {
  int rows = 0;
  int columns = 0;
};

// The size standard output's terminal reports; false when it is no terminal.
bool ReadWindowSize(winsize& window) { return ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0; }

// The size the terminal reports wins over LINES and COLUMNS left in the environment, which win
// over the entry's, and that over the size of old terminals.
Size TerminalSize(const TerminfoEntry& entry, const winsize& window) {
  if (window.ws_row > 0 && window.ws_col > 0) return {window.ws_row, window.ws_col};
  const auto fromEnvironment = [&entry](const char* name, const char* capability, int fallback) {
    const char* text = std::getenv(name);
    const int value = text != nullptr ? std::atoi(text) : 0;
    if (value > 0) return value;
    const int own = entry.Number(capability);
    return own > 0 ? own : fallback;
  };
  return {fromEnvironment("LINES", "lines", 24), fromEnvironment("COLUMNS", "cols", 80)};
}

Size TerminalSize(const TerminfoEntry& entry) {
  winsize window{};
  ReadWindowSize(window);
  return TerminalSize(entry, window);
}

// Bytes as they come, no echo, no signals from keys (Ctrl-C and Ctrl-Z are keys of the module),
// no flow control, CR read as CR; output exactly as written (the module writes no line ends),
// which the terminal driver then passes on without looking at each byte.
termios RawModes(termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}


// The terminal type's entry. Loaded before the terminating signals are blocked: the library opens
// the entry's file as it finds it, and should that never answer (a FIFO), a signal still ends the
// process, which has changed nothing yet.
std::unique_ptr<SystemTerminfo> LoadEntry() {
  // Standard input is a terminal when its modes can be read, standard output when it reports a
  // size.
  termios modes{};
  winsize window{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0 || !ReadWindowSize(window)) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') throw std::runtime_error("the terminal type is not set (TERM is empty)");
  std::unique_ptr<SystemTerminfo> entry = SystemTerminfo::Load(type);
  if (!entry) {
    throw std::runtime_error(std::string("the terminal type \"") + type +
                             "\" is unknown here (set TERM to a known one, e.g. xterm-256color)");
  }
  if (!entry->Whole()) {
    throw std::runtime_error(std::string("the terminfo entry of the terminal type \"") + type + "\" is damaged");
  }
  return entry;
}

// NO_COLOR set and not empty asks for the forms of a terminal without colours.
bool ColoursRefused() {
  const char* refusal = std::getenv("NO_COLOR");
  return refusal != nullptr && *refusal != '\0';
}

}  // namespace

class TtyTerminal::Session {
 public:
  explicit Session(std::function<void()> afterFirstFrame);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void Show(const CellGrid& grid, int cursorRow, int cursorColumn, bool cursorVisible);
  bool NextEvent(InputEvent& event);
  void WaitForInput();
  void Rest(std::chrono::microseconds duration);
  void UseTabletCountsPerCell(int counts) { io_.UseTabletCountsPerCell(counts); }
  void Watch(InputSource& source) { io_.Watch(source); }
  // Gives the terminal back; the terminating signal that arrived and was not taken, or 0.
  int Finish();

 private:
  // The terminal in the module's modes, on its own screen; out collects what to send.
  void TakeOver(std::string& out);
  // The mouse's reports, where the terminal has them: how to switch them on and off.
  void SetUpMouseReports();
  // The table of the keys' sequences, once input is to be read: what the first frame need not
  // wait for.
  void StartInput() { io_.StartInput(*entry_); }
  std::string InputOn() const;
  void RunAfterFirstFrame();
  std::string Plain(const char* capability) const { return WithoutDelays(entry_->String(capability)); }
  // Writes what is pending of the terminal's taking over, then out, in one write.
  void Send(std::string_view out);

  // Sends what changed since the last frame, with the cursor hidden while cells are drawn.
  void Present();
  void ShowCursor(bool visible, std::string& out);

  bool TooSmall() const { return size_.rows < kScreenRows || size_.columns < kScreenColumns; }
  void CatchUpWithResize();
  void WaitUntilLargeEnough();
  void DrawSizeMessage();

  // Looks at what a wake of the wait brought: the signals first (a stop, the end, a resize),
  // a terminal gone, then the screen after a resize.
  void Settle(const TerminalIo::Woken& woken);
  // What every wake is looked at for before the screen: the signals, a terminal gone, a resize.
  void TakeWake(const TerminalIo::Woken& woken);
  void NoteResize();
  // The modes the terminal had before the run.
  void RestoreModes() const;
  // Job control first: a stop gives the terminal back and takes it again once continued; then a
  // terminating signal ends the run.
  void TakeSignals();
  // The terminal as it was before the run, for a stop and at the end.
  void GiveBack();
  void TakeBack();

  std::unique_ptr<SystemTerminfo> entry_ = LoadEntry();
  // The terminal is not in UTF-8: only bytes below 0x80 are drawn (see narrow_glyphs.h). Read
  // before the signals are blocked too: the C library opens the locale's files as it finds them.
  const bool narrow_ = !UserLocaleIsUtf8();
  TerminalSignals signals_{STDIN_FILENO};
  TerminalIo io_{signals_};
  bool taken_ = false;
  // Where the terminal has a mouse: what switches its button reports on and off.
  std::string buttonReportsOn_;
  std::string buttonReportsOff_;
  std::string pendingOutput_;
  std::function<void()> afterFirstFrame_;
  PaletteDepth depth_ = PaletteDepth::None;
  Size size_;

  // Looked up once: screens show and hide the cursor as they go.
  std::string showCursor_;
  std::string hideCursor_;
  // The grid is drawn by the writer, into its own frame, straight to the terminal in one write
  // a frame.
  std::optional<ScreenWriter> writer_;
  CursorPlace cursor_;
  std::optional<bool> cursorShown_;
  bool resized_ = false;
};

TtyTerminal::Session::Session(std::function<void()> afterFirstFrame) : afterFirstFrame_(std::move(afterFirstFrame)) {
  winsize window{};
  ReadWindowSize(window);
  // The writer sets colours by number; a terminal that cannot pair them has none to set.
  if (entry_->Number("pairs") >= 0 && !ColoursRefused()) depth_ = PaletteDepthOf(*entry_);
  TerminalControls controls = ControlsOf(*entry_, depth_);
  if (!controls.moveTo) {
    throw std::runtime_error(std::string("the terminal type \"") + std::getenv("TERM") + "\" cannot place the cursor");
  }
  showCursor_ = Plain("cnorm");
  hideCursor_ = Plain("civis");
  std::string lineDrawingEnable = narrow_ ? controls.lineDrawingEnable : std::string();
  writer_.emplace(std::move(controls));
  size_ = TerminalSize(*entry_, window);
  SetUpMouseReports();
  // Sent with the first frame, in the one write.
  TakeOver(pendingOutput_);
  pendingOutput_ += lineDrawingEnable;
}

void TtyTerminal::Session::SetUpMouseReports() {
  // The terminals of the xterm kind report the mouse; their entries name the key of its reports.
  if (entry_->String("kmous").empty() && entry_->Names().find("xterm") == std::string::npos) return;
  const std::string ownForm = entry_->String("XM");
  const bool usable = ownForm.find("[?") != std::string::npos && !FilledIn(ownForm, 1).empty();
  const std::string pattern = usable ? ownForm : kButtonReports;
  buttonReportsOn_ = FilledIn(pattern, 1);
  buttonReportsOff_ = FilledIn(pattern, 0);
}

void TtyTerminal::Session::TakeOver(std::string& out) {
  // At once: a terminal that reads nothing would never drain what waits to go out.
  if (const termios* saved = signals_.SavedModes()) {
    const termios raw = RawModes(*saved);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  io_.Hold();
  // Its own screen, the whole of it scrolling, no insert mode left from before.
  out += Plain("smcup");
  out += FilledIn(entry_->String("csr"), 0, size_.rows - 1);
  out += Plain("rmir");
  if (entry_->Flag("am")) out += Plain("smam");
  ShowCursor(false, out);
  // The keys and the mouse are read only once their table is made, but the terminal is told at
  // once: one write for all of it.
  out += InputOn();
  taken_ = true;
}

void TtyTerminal::Session::Send(std::string_view out) {
  // Counted as sent before the write, which a terminating signal may cut short.
  std::string bytes = std::exchange(pendingOutput_, {});
  bytes += out;
  io_.Write(bytes);
}

std::string TtyTerminal::Session::InputOn() const {
  // The keypad's keys in the form the entry lists them.
  std::string out = Plain("smkx");
  if (!buttonReportsOn_.empty()) out += buttonReportsOn_ + std::string(kAllMotionOn);
  return out;
}

TtyTerminal::Session::~Session() { GiveBack(); }

void TtyTerminal::Session::Show(const CellGrid& grid, int cursorRow, int cursorColumn, bool cursorVisible) {
  // No frame goes out after a signal the last wait read that ends the run.
  TakeSignals();
  NoteResize();
  FillFrame(grid, depth_, narrow_, *writer_, writer_->FrameToFill());
  cursor_ = CursorPlace{cursorRow, cursorColumn, cursorVisible};
  CatchUpWithResize();
  Present();
}

void TtyTerminal::Session::Present() {
  if (!writer_->HasFrame()) return;
  // Behind what is pending of the take-over, in the one write.
  std::string& out = pendingOutput_;
  // The cursor would be seen jumping from cell to cell while they are drawn.
  if (!cursor_.visible) ShowCursor(false, out);
  out += writer_->Update(cursor_);
  ShowCursor(cursor_.visible, out);
  Send({});
  StartInput();
  RunAfterFirstFrame();
}

void TtyTerminal::Session::RunAfterFirstFrame() {
  if (!afterFirstFrame_) return;
  const std::function<void()> job = std::exchange(afterFirstFrame_, nullptr);
  job();
}

void TtyTerminal::Session::ShowCursor(bool visible, std::string& out) {
  if (cursorShown_ == visible) return;
  out += visible ? showCursor_ : hideCursor_;
  cursorShown_ = visible;
}

void TtyTerminal::Session::CatchUpWithResize() {
  if (!resized_ && !TooSmall()) return;
  resized_ = false;
  if (TooSmall()) WaitUntilLargeEnough();
  // What the terminal shows after a resize is anyone's guess: clear it and draw it all again.
  writer_->Forget();
}

void TtyTerminal::Session::WaitUntilLargeEnough() {
  // No frame goes out until the terminal is large enough; the input need not wait for that.
  StartInput();
  RunAfterFirstFrame();
  // What the user types or clicks meanwhile goes: they could not see what it would do.
  const size_t kept = io_.Queued();
  while (TooSmall()) {
    DrawSizeMessage();
    resized_ = false;
    // A stop and its continuation may have seen the terminal grow meanwhile.
    while (!resized_ && TooSmall()) {
      const TerminalIo::Woken woken = io_.Wait(std::nullopt, true);
      io_.DropAfter(kept);
      TakeWake(woken);
    }
  }
  io_.DropAfter(kept);
  resized_ = false;
}

void TtyTerminal::Session::DrawSizeMessage() {
  // From a clear screen, in the terminal's normal pen, the cursor out of the way.
  std::string out = writer_->Release();
  writer_->Forget();
  ShowCursor(false, out);
  out += writer_->Controls().clearScreen;
  for (const MessageLine& line : SizeMessageLayout(size_.columns, size_.rows)) {
    out += writer_->Controls().moveTo(line.row0, line.column0) + line.text;
  }
  Send(out);
}

bool TtyTerminal::Session::NextEvent(InputEvent& event) {
  TakeSignals();
  if (io_.Next(event)) return true;
  if (!io_.InputStarted() || !io_.WorthALook()) return false;
  Settle(io_.Wait(TerminalIo::Clock::now(), true));
  return io_.Next(event);
}

void TtyTerminal::Session::WaitForInput() {
  StartInput();
  TakeSignals();
  if (io_.Queued() > 0) return;
  Settle(io_.Wait(std::nullopt, true));
}

void TtyTerminal::Session::Rest(std::chrono::microseconds duration) {
  const auto until = TerminalIo::Clock::now() + duration;
  for (;;) {
    TakeSignals();
    if (TerminalIo::Clock::now() >= until) return;
    // Only the signals wake it: the input waits for its turn.
    Settle(io_.Wait(until, false));
  }
}

void TtyTerminal::Session::Settle(const TerminalIo::Woken& woken) {
  TakeWake(woken);
  if (!resized_) return;
  // What came with a resize that left the terminal too small was typed where it could not be seen.
  if (TooSmall()) io_.DropAfter(woken.queuedBefore);
  CatchUpWithResize();
  Present();
}

void TtyTerminal::Session::TakeWake(const TerminalIo::Woken& woken) {
  TakeSignals();
  // A terminal that went away would wake every wait at once from now on.
  if (woken.hungUp) throw Terminated{SIGHUP};
  NoteResize();
}

void TtyTerminal::Session::NoteResize() {
  if (!signals_.TakeResized()) return;
  size_ = TerminalSize(*entry_);
  resized_ = true;
}

void TtyTerminal::Session::TakeSignals() {
  if (signals_.TakeSuspendRequest() && TerminalSignals::CanStop()) {
    GiveBack();
    signals_.StopUntilContinued();
    TakeBack();
  }
  // Continued after someone else stopped it: the terminal may have been used meanwhile.
  if (signals_.TakeContinued()) TakeBack();
  if (const int signo = signals_.TakeTerminationSignal(); signo != 0) throw Terminated{signo};
}

void TtyTerminal::Session::GiveBack() {
  if (!taken_) return;
  taken_ = false;
  // Taken over in the modes alone: nothing was sent yet that must be undone.
  const bool sent = pendingOutput_.empty();
  pendingOutput_.clear();
  if (!sent) {
    io_.LetGo();
    RestoreModes();
    return;
  }
  std::string leaving;
  if (!buttonReportsOff_.empty()) leaving += std::string(kAllMotionOff) + buttonReportsOff_;
  leaving += writer_->Release();
  // The shell goes on below whatever is left on the screen.
  leaving += writer_->Controls().moveTo(size_.rows - 1, 0);
  leaving += showCursor_;
  cursorShown_.reset();
  leaving += Plain("rmkx");
  leaving += Plain("rmcup");
  io_.WriteLeaving(leaving);
  io_.LetGo();
  RestoreModes();
}

void TtyTerminal::Session::RestoreModes() const {
  // At once, as they were taken.
  if (const termios* saved = signals_.SavedModes()) tcsetattr(STDIN_FILENO, TCSANOW, saved);
}

int TtyTerminal::Session::Finish() {
  GiveBack();
  return signals_.Stop();
}

void TtyTerminal::Session::TakeBack() {
  signals_.TakeContinued();
  // Given back for a stop, the shell may have changed the modes it is to get back; continued
  // after someone else stopped it, the terminal is still in the module's modes, which are not
  // the ones to give back. The size may have changed meanwhile.
  const bool givenBack = !taken_;
  if (givenBack) signals_.SaveModes();
  size_ = TerminalSize(*entry_);
  TakeOver(pendingOutput_);
  // A screen taken again is cleared: draw it all.
  resized_ = true;
  CatchUpWithResize();
  Present();
}

TtyTerminal::TtyTerminal(std::function<void()> afterFirstFrame)
    : session_(std::make_unique<Session>(std::move(afterFirstFrame))) {}

TtyTerminal::~TtyTerminal() { Close(); }

void TtyTerminal::Close() {
  if (!session_) return;
  const int signo = session_->Finish();
  session_.reset();
  if (signo != 0) RaiseDefault(signo);
}

void TtyTerminal::Show(const CellGrid& grid, int cursorRow, int cursorColumn, bool cursorVisible) {
  assert(session_ && "the terminal is used after Close");
  session_->Show(grid, cursorRow, cursorColumn, cursorVisible);
}

bool TtyTerminal::NextEvent(InputEvent& event) {
  assert(session_ && "the terminal is used after Close");
  return session_->NextEvent(event);
}

void TtyTerminal::WaitForInput() {
  assert(session_ && "the terminal is used after Close");
  session_->WaitForInput();
}

void TtyTerminal::Rest(std::chrono::microseconds duration) {
  assert(session_ && "the terminal is used after Close");
  session_->Rest(duration);
}

void TtyTerminal::UseTabletCountsPerCell(int counts) {
  assert(session_ && "the terminal is used after Close");
  session_->UseTabletCountsPerCell(counts);
}

void TtyTerminal::Watch(InputSource& source) {
  assert(session_ && "the terminal is used after Close");
  session_->Watch(source);
}

}  // namespace xq
