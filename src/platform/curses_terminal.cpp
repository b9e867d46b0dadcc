#define NCURSES_WIDECHAR 1
#include "platform/curses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/frame_fill.h"
#include "platform/key_translation.h"
#include "platform/mouse_reports.h"
#include "platform/palette_map.h"
#include "platform/screen_writer.h"
#include "platform/signals.h"
#include "platform/size_message.h"
#include "platform/tablet_mouse.h"
#include "platform/terminfo_controls.h"

namespace xq {

namespace {

// Long enough for the rest of a sequence that arrived split, short enough not to be felt.
constexpr int kRestOfSequenceMs = 25;

// curses asks the terminal for button reports only; the tablet follows the mouse without a button too.
constexpr std::string_view kAllMotionOn = "\033[?1003h";
constexpr std::string_view kAllMotionOff = "\033[?1003l";

// Straight to the terminal: putp() would leave it in the stdio buffer, behind what curses writes
// itself. curses has flushed its mouse set-up by the time this is called; the order matters,
// because a later button-only request would switch all-motion tracking off again.
void WriteToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

struct KeySequence {
  const char* bytes;
  int code;
};

// Forms of the keys that terminals send but their terminfo entries do not list.
const std::array<KeySequence, 35> kAlternativeKeySequences = {{
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},    {"\033[C", KEY_RIGHT},   {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},    {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},
    {"\033[H", KEY_HOME},   {"\033[F", KEY_END},     {"\033OH", KEY_HOME},    {"\033OF", KEY_END},
    {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},    {"\033[7~", KEY_HOME},   {"\033[8~", KEY_END},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},     {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},
    {"\033OM", KEY_ENTER},  {"\033OP", KEY_F(1)},    {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},
    {"\033OS", KEY_F(4)},   {"\033[15~", KEY_F(5)},  {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)},
    {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)},  {"\033[21~", KEY_F(10)}, {"\033[11~", KEY_F(1)},
    {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},  {"\033[14~", KEY_F(4)},
}};

// curses only draws wide characters right when the locale's character set is UTF-8. Only the
// character classes change: numbers keep being read and written the C way. Whether the user's
// own locale, and so the terminal, speaks UTF-8.
bool SelectUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return true;
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return false;
}

}  // namespace

class CursesTerminal::Session {
 public:
  explicit Session(std::function<void()> afterFirstFrame);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void Show(const CellGrid& grid, int cursorRow, int cursorColumn, bool cursorVisible);
  bool NextEvent(InputEvent& event);
  void WaitForInput();
  void Rest(std::chrono::microseconds duration);
  void UseTabletCountsPerCell(int counts) { tabletMouse_.UseCountsPerCell(counts); }

 private:
  void SetUpColours();
  // Keys and mouse: what the first frame need not wait for.
  void StartInput();
  void SetUpMouse();
  void RunAfterFirstFrame();

  // Sends what changed since the last frame, with the cursor hidden while cells are drawn.
  void Present();
  void ShowCursor(bool visible);

  bool TooSmall() const { return LINES < kScreenRows || COLS < kScreenColumns; }
  void CatchUpWithResize();
  void WaitUntilLargeEnough();
  void DrawSizeMessage();

  // Drains curses' input into the pending events and brings the screen back after a resize.
  void TakeInput();
  void ReadAvailableInput();
  // Hands the codes that are no mouse report to the key decoder, the reports to the tablet mouse.
  void PassOn(std::vector<int>& codes, std::vector<MouseReport>& reports);
  void TakeKeys(std::vector<std::string>& keys);
  static bool InputWaiting();
  void WaitOnce();
  // Job control first: a stop gives the terminal back and takes it again once continued; then a
  // terminating signal ends the run.
  void TakeSignals();
  // The terminal as it was before the run, for a stop and at the end.
  void GiveBack();
  void TakeBack();

  // Before curses starts: it must find the terminating signals taken.
  TerminalSignals signals_{STDIN_FILENO};
  SCREEN* screen_ = nullptr;
  WINDOW* pad_ = nullptr;
  bool mouseMotionOn_ = false;
  std::function<void()> afterFirstFrame_;
  PaletteDepth depth_ = PaletteDepth::None;
  // The terminal is not in UTF-8: only bytes below 0x80 are drawn (see narrow_glyphs.h).
  bool narrow_ = false;

  // curses reads the input; the grid is drawn by the writer, straight to the terminal in one
  // write a frame, since curses would reset the attributes after every update and rewrite
  // unchanged cells between two changes.
  std::optional<ScreenWriter> writer_;
  std::optional<Frame> frame_;
  CursorPlace cursor_;
  std::optional<bool> cursorShown_;
  bool resized_ = false;

  MouseReportReader mouseReader_;
  KeyDecoder keyDecoder_;
  TabletMouse tabletMouse_;
  std::deque<InputEvent> pending_;
};

CursesTerminal::Session::Session(std::function<void()> afterFirstFrame) : afterFirstFrame_(std::move(afterFirstFrame)) {
  narrow_ = !SelectUtf8Characters();
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') throw std::runtime_error("the terminal type is not set (TERM is empty)");
  // The size the terminal reports wins over LINES and COLUMNS left in the environment.
  use_tioctl(TRUE);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    throw std::runtime_error(std::string("the terminal type \"") + type +
                             "\" is unknown here (set TERM to a known one, e.g. xterm-256color)");
  }
  signals_.WrapResizeHandler();
  raw();
  noecho();
  nonl();
  // Escape arrives on its own after this long; real sequences come faster.
  set_escdelay(kRestOfSequenceMs);

  SetUpColours();
  TerminalControls controls = ControlsOf(LoadedTerminfo(), depth_);
  if (!controls.moveTo) {
    endwin();
    throw std::runtime_error(std::string("the terminal type \"") + type + "\" cannot place the cursor");
  }
  if (narrow_) WriteToTerminal(controls.lineDrawingEnable);
  writer_.emplace(std::move(controls));
  // Also sends what curses has kept of its start (the alternate screen first), before any frame.
  ShowCursor(false);
  // The keys and the mouse are set up when the first frame is out, or when input is read first.
}

void CursesTerminal::Session::StartInput() {
  if (pad_ != nullptr) return;
  // Input is read through a pad: curses refreshes any other window it reads from, and that would
  // draw over the frame.
  pad_ = newpad(kScreenRows, kScreenColumns);
  keypad(pad_, TRUE);
  nodelay(pad_, TRUE);
  for (const KeySequence& sequence : kAlternativeKeySequences) define_key(sequence.bytes, sequence.code);
  SetUpMouse();
}

CursesTerminal::Session::~Session() {
  GiveBack();
  if (pad_ != nullptr) delwin(pad_);
  delscreen(screen_);
}

void CursesTerminal::Session::SetUpColours() {
  // The writer sets colours by number; curses' colour pairs are not needed.
  if (has_colors()) depth_ = PaletteDepthOf(LoadedTerminfo());
}

void CursesTerminal::Session::SetUpMouse() {
  // Press and release come apart at once instead of being held back to make a click.
  mouseinterval(0);
  if (mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr) == 0) return;
  // curses switches the terminal's reports on, but its reading of them is the module's own.
  keyok(KEY_MOUSE, FALSE);
  WriteToTerminal(kAllMotionOn);
  mouseMotionOn_ = true;
}

void CursesTerminal::Session::Show(const CellGrid& grid, int cursorRow, int cursorColumn, bool cursorVisible) {
  TakeSignals();
  if (!frame_) frame_.emplace();
  FillFrame(grid, depth_, narrow_, *writer_, *frame_);
  cursor_ = CursorPlace{cursorRow, cursorColumn, cursorVisible};
  CatchUpWithResize();
  Present();
}

void CursesTerminal::Session::Present() {
  if (!frame_) return;
  // The cursor would be seen jumping from cell to cell while they are drawn.
  if (!cursor_.visible) ShowCursor(false);
  WriteToTerminal(writer_->Update(*frame_, cursor_));
  ShowCursor(cursor_.visible);
  StartInput();
  RunAfterFirstFrame();
}

void CursesTerminal::Session::RunAfterFirstFrame() {
  if (!afterFirstFrame_) return;
  const std::function<void()> job = std::exchange(afterFirstFrame_, nullptr);
  job();
}

void CursesTerminal::Session::ShowCursor(bool visible) {
  if (cursorShown_ == visible) return;
  curs_set(visible ? 1 : 0);
  cursorShown_ = visible;
}

void CursesTerminal::Session::CatchUpWithResize() {
  if (!resized_ && !TooSmall()) return;
  resized_ = false;
  if (TooSmall()) WaitUntilLargeEnough();
  // What the terminal shows after a resize is anyone's guess: clear it and draw it all again.
  writer_->Forget();
}

void CursesTerminal::Session::WaitUntilLargeEnough() {
  ShowCursor(false);
  // No frame goes out until the terminal is large enough; the input need not wait for that.
  StartInput();
  RunAfterFirstFrame();
  // What the user types or clicks meanwhile goes: they could not see what it would do.
  const size_t pendingBefore = pending_.size();
  while (TooSmall()) {
    DrawSizeMessage();
    resized_ = false;
    for (;;) {
      ReadAvailableInput();
      if (resized_) break;
      WaitOnce();
    }
  }
  pending_.resize(pendingBefore);
  resized_ = false;
}

void CursesTerminal::Session::DrawSizeMessage() {
  // curses draws the message on a screen it knows nothing of: from a clear one, in its own pen.
  WriteToTerminal(writer_->Release());
  writer_->Forget();
  clearok(curscr, TRUE);
  werase(stdscr);
  leaveok(stdscr, TRUE);
  for (const MessageLine& line : SizeMessageLayout(COLS, LINES)) {
    mvwaddstr(stdscr, line.row0, line.column0, line.text.c_str());
  }
  wnoutrefresh(stdscr);
  doupdate();
}

bool CursesTerminal::Session::NextEvent(InputEvent& event) {
  TakeSignals();
  if (pending_.empty()) TakeInput();
  if (pending_.empty()) return false;
  event = std::move(pending_.front());
  pending_.pop_front();
  return true;
}

void CursesTerminal::Session::WaitForInput() {
  TakeSignals();
  if (!pending_.empty()) return;
  // poll(2) sees only the file: what curses has already read must be taken first.
  TakeInput();
  if (!pending_.empty()) return;
  WaitOnce();
}

void CursesTerminal::Session::Rest(std::chrono::microseconds duration) {
  const auto until = std::chrono::steady_clock::now() + duration;
  for (;;) {
    TakeSignals();
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const timespec timeout{static_cast<time_t>(seconds.count()),
                           static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
    // Only the signals wake it: the input waits for its turn.
    pollfd wake{signals_.WakeFd(), POLLIN, 0};
    ppoll(&wake, 1, &timeout, nullptr);
    signals_.Acknowledge();
  }
}

void CursesTerminal::Session::TakeInput() {
  ReadAvailableInput();
  if (!resized_) return;
  CatchUpWithResize();
  Present();
}

void CursesTerminal::Session::ReadAvailableInput() {
  // The module looks for keys before its first frame too; while none has come, the keys and the
  // mouse need not be set up for that.
  if (pad_ == nullptr && !InputWaiting()) return;
  StartInput();
  std::vector<int> codes;
  std::vector<MouseReport> reports;
  for (;;) {
    int code = wgetch(pad_);
    if (code == ERR && (keyDecoder_.AwaitingRest() || mouseReader_.AwaitingRest())) {
      wtimeout(pad_, kRestOfSequenceMs);
      code = wgetch(pad_);
      nodelay(pad_, TRUE);
    }
    if (code == ERR) break;
    if (code == KEY_RESIZE) {
      resized_ = true;
      continue;
    }
    mouseReader_.Feed(code, codes, reports);
    PassOn(codes, reports);
  }
  mouseReader_.Flush(codes);
  PassOn(codes, reports);
  std::vector<std::string> keys;
  keyDecoder_.Flush(keys);
  TakeKeys(keys);
}

void CursesTerminal::Session::PassOn(std::vector<int>& codes, std::vector<MouseReport>& reports) {
  std::vector<std::string> keys;
  for (const int code : codes) keyDecoder_.Feed(code, keys);
  codes.clear();
  // An Escape held back came before the mouse report.
  if (!reports.empty()) keyDecoder_.Flush(keys);
  TakeKeys(keys);
  std::vector<InputEvent> events;
  for (const MouseReport& report : reports) {
    tabletMouse_.Translate(report.column0, report.row0, report.buttonState, events);
  }
  reports.clear();
  pending_.insert(pending_.end(), events.begin(), events.end());
}

void CursesTerminal::Session::TakeKeys(std::vector<std::string>& keys) {
  for (std::string& key : keys) pending_.push_back(InputEvent::Key(std::move(key)));
  keys.clear();
}

bool CursesTerminal::Session::InputWaiting() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) != 0;
}

void CursesTerminal::Session::WaitOnce() {
  std::array<pollfd, 2> watched{{{STDIN_FILENO, POLLIN, 0}, {signals_.WakeFd(), POLLIN, 0}}};
  // Interrupted by a signal or not, the caller looks at what came.
  poll(watched.data(), watched.size(), -1);
  signals_.Acknowledge();
  TakeSignals();
  // A terminal that went away would wake every wait at once from now on.
  if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw Terminated{SIGHUP};
}

void CursesTerminal::Session::TakeSignals() {
  if (TerminalSignals::TakeSuspendRequest() && TerminalSignals::CanStop()) {
    GiveBack();
    TerminalSignals::StopUntilContinued();
    TakeBack();
  }
  // Continued after someone else stopped it: the terminal may have been used meanwhile.
  if (TerminalSignals::TakeContinued()) TakeBack();
  if (const int signo = TerminalSignals::TakeTerminationSignal(); signo != 0) throw Terminated{signo};
}

void CursesTerminal::Session::GiveBack() {
  std::string leaving(mouseMotionOn_ ? kAllMotionOff : std::string_view());
  // curses leaves with an absolute move to the last row, whatever it believes of the cursor,
  // but with the attributes it believes in.
  if (writer_) leaving += writer_->Release();
  WriteToTerminal(leaving);
  curs_set(1);
  cursorShown_.reset();
  endwin();
}

void CursesTerminal::Session::TakeBack() {
  TerminalSignals::TakeContinued();
  // curses takes the terminal again at its next update: modes, keypad, the alternate screen.
  doupdate();
  if (mouseMotionOn_) {
    mousemask(0, nullptr);
    SetUpMouse();
  }
  // A screen taken again is cleared: draw it all.
  resized_ = true;
  CatchUpWithResize();
  Present();
}

CursesTerminal::CursesTerminal(std::function<void()> afterFirstFrame)
    : session_(std::make_unique<Session>(std::move(afterFirstFrame))) {}

CursesTerminal::~CursesTerminal() { Close(); }

void CursesTerminal::Close() {
  if (!session_) return;
  session_.reset();
  if (const int signo = TerminalSignals::TakeTerminationSignal(); signo != 0) RaiseDefault(signo);
}

void CursesTerminal::Show(const CellGrid& grid, int cursorRow, int cursorColumn, bool cursorVisible) {
  assert(session_ && "the terminal is used after Close");
  session_->Show(grid, cursorRow, cursorColumn, cursorVisible);
}

bool CursesTerminal::NextEvent(InputEvent& event) {
  assert(session_ && "the terminal is used after Close");
  return session_->NextEvent(event);
}

void CursesTerminal::WaitForInput() {
  assert(session_ && "the terminal is used after Close");
  session_->WaitForInput();
}

void CursesTerminal::Rest(std::chrono::microseconds duration) {
  assert(session_ && "the terminal is used after Close");
  session_->Rest(duration);
}

void CursesTerminal::UseTabletCountsPerCell(int counts) {
  assert(session_ && "the terminal is used after Close");
  session_->UseTabletCountsPerCell(counts);
}

}  // namespace xq
