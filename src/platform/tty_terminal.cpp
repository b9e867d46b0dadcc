#include "platform/tty_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/frame_fill.h"
#include "platform/input_source.h"
#include "platform/key_sequences.h"
#include "platform/key_translation.h"
#include "platform/mouse_reports.h"
#include "platform/palette_map.h"
#include "platform/screen_writer.h"
#include "platform/signals.h"
#include "platform/size_message.h"
#include "platform/tablet_mouse.h"
#include "platform/terminfo_controls.h"
#include "platform/terminfo_entry.h"
#include "platform/user_locale.h"

namespace xq {

namespace {

// Long enough for the rest of a sequence that arrived split, short enough not to be felt.
constexpr int kRestOfSequenceMs = 25;

// The mouse's reports of motion without a button too, after the terminal's own form of switching
// its reports on (which may switch this off again).
constexpr std::string_view kAllMotionOn = "\033[?1003h";
constexpr std::string_view kAllMotionOff = "\033[?1003l";
// How a terminal of the xterm kind switches its button reports on (parameter 1) and off (0),
// where its entry does not say (XM).
constexpr const char* kButtonReports = "\033[?1000%?%p1%{1}%=%th%el%;";

void WriteToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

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
  return entry;
}

// NO_COLOR set and not empty asks for the forms of a terminal without colours.
bool ColoursRefused() {
  const char* refusal = std::getenv("NO_COLOR");
  return refusal != nullptr && *refusal != '\0';
}

// The modes the terminal had before the run.
void RestoreModes() {
  if (const termios* saved = TerminalSignals::SavedModes()) tcsetattr(STDIN_FILENO, TCSADRAIN, saved);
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
  void UseTabletCountsPerCell(int counts) { tabletMouse_.UseCountsPerCell(counts); }
  void Watch(InputSource& source) { source_ = &source; }

 private:
  // The terminal in the module's modes, on its own screen; out collects what to send.
  void TakeOver(std::string& out);
  // Keys and mouse: what the first frame need not wait for.
  // The mouse's reports, where the terminal has them: how to switch them on and off.
  void SetUpMouseReports();
  // The table of the keys' sequences, once input is to be read: what the first frame need not
  // wait for.
  void StartInput();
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

  // Reads what the terminal sent into the pending events and brings the screen back after a resize.
  void TakeInput();
  void ReadAvailableInput();
  void DecodeAvailableInput();
  // Reads what is there now, or what comes within timeoutMs; false when nothing came.
  bool ReadBytes(int timeoutMs, std::string& bytes);
  // Hands the codes that are no mouse report to the key decoder, the reports to the tablet mouse.
  void PassOn(std::vector<int>& codes, std::vector<MouseReport>& reports);
  void TakeKeys(std::vector<std::string>& keys);
  void WaitOnce();
  // The descriptors of one wait: the terminal, the signals and the source (-1 when there is none).
  std::array<pollfd, 3> Watched() const;
  // Reads the source when its descriptor woke the wait.
  void ReadSource(const pollfd& watched);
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
  bool taken_ = false;
  bool inputStarted_ = false;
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

  std::optional<KeySequences> keySequences_;
  MouseReportReader mouseReader_;
  KeyDecoder keyDecoder_;
  TabletMouse tabletMouse_;
  std::deque<InputEvent> pending_;
  InputSource* source_ = nullptr;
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
  if (const termios* saved = TerminalSignals::SavedModes()) {
    const termios raw = RawModes(*saved);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
  }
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

void TtyTerminal::Session::StartInput() {
  if (inputStarted_) return;
  inputStarted_ = true;
  keySequences_.emplace(*entry_);
}

void TtyTerminal::Session::Send(std::string_view out) {
  pendingOutput_ += out;
  WriteToTerminal(pendingOutput_);
  pendingOutput_.clear();
}

std::string TtyTerminal::Session::InputOn() const {
  // The keypad's keys in the form the entry lists them.
  std::string out = Plain("smkx");
  if (!buttonReportsOn_.empty()) out += buttonReportsOn_ + std::string(kAllMotionOn);
  return out;
}

TtyTerminal::Session::~Session() { GiveBack(); }

void TtyTerminal::Session::Show(const CellGrid& grid, int cursorRow, int cursorColumn, bool cursorVisible) {
  // No frame goes out after a signal that ends the run, whenever it came.
  signals_.Collect();
  TakeSignals();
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
  if (pending_.empty()) TakeInput();
  if (pending_.empty()) return false;
  event = std::move(pending_.front());
  pending_.pop_front();
  return true;
}

void TtyTerminal::Session::WaitForInput() {
  StartInput();
  TakeSignals();
  if (!pending_.empty()) return;
  // What was already read and decoded must be taken first.
  TakeInput();
  if (!pending_.empty()) return;
  WaitOnce();
}

void TtyTerminal::Session::Rest(std::chrono::microseconds duration) {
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
    if (ppoll(&wake, 1, &timeout, nullptr) > 0) signals_.Collect();
  }
}

void TtyTerminal::Session::TakeInput() {
  ReadAvailableInput();
  if (!resized_) return;
  CatchUpWithResize();
  Present();
}

void TtyTerminal::Session::ReadAvailableInput() {
  // Input is read from the first frame on (or a wait for it): what was typed ahead is taken then,
  // in its order, and the first frame need not wait for a look at the input.
  if (inputStarted_) DecodeAvailableInput();
  // After the input, whose reading may have read the resize's signal too.
  if (TerminalSignals::TakeResized()) {
    size_ = TerminalSize(*entry_);
    resized_ = true;
  }
}

void TtyTerminal::Session::DecodeAvailableInput() {
  std::vector<int> sequenceCodes;
  std::vector<int> codes;
  std::vector<MouseReport> reports;
  std::string bytes;
  for (;;) {
    const bool awaitingRest =
        keySequences_->AwaitingRest() || keyDecoder_.AwaitingRest() || mouseReader_.AwaitingRest();
    if (!ReadBytes(awaitingRest ? kRestOfSequenceMs : 0, bytes)) break;
    for (const char byte : bytes) {
      keySequences_->Feed(static_cast<unsigned char>(byte), sequenceCodes);
      for (const int code : sequenceCodes) mouseReader_.Feed(code, codes, reports);
      sequenceCodes.clear();
      PassOn(codes, reports);
    }
  }
  keySequences_->Flush(sequenceCodes);
  for (const int code : sequenceCodes) mouseReader_.Feed(code, codes, reports);
  mouseReader_.Flush(codes);
  PassOn(codes, reports);
  std::vector<std::string> keys;
  keyDecoder_.Flush(keys);
  TakeKeys(keys);
}

bool TtyTerminal::Session::ReadBytes(int timeoutMs, std::string& bytes) {
  bytes.clear();
  // The signals too, in the same call: a run that input keeps busy sees them, and the wait for the
  // rest of a sequence ends on one.
  std::array<pollfd, 3> watched = Watched();
  if (poll(watched.data(), watched.size(), timeoutMs) <= 0) return false;
  if ((watched[1].revents & POLLIN) != 0) signals_.Collect();
  ReadSource(watched[2]);
  if ((watched[0].revents & POLLIN) == 0) return false;
  std::array<char, 4096> buffer;
  const ssize_t length = read(STDIN_FILENO, buffer.data(), buffer.size());
  // A terminal that went away: the next wait says so.
  if (length <= 0) return false;
  bytes.assign(buffer.data(), static_cast<size_t>(length));
  return true;
}

void TtyTerminal::Session::PassOn(std::vector<int>& codes, std::vector<MouseReport>& reports) {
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

void TtyTerminal::Session::TakeKeys(std::vector<std::string>& keys) {
  for (std::string& key : keys) pending_.push_back(InputEvent::Key(std::move(key)));
  keys.clear();
}

void TtyTerminal::Session::WaitOnce() {
  // A signal read with the last input is taken before waiting for the next one.
  TakeSignals();
  std::array<pollfd, 3> watched = Watched();
  // Woken by input or a signal, the caller looks at what came.
  poll(watched.data(), watched.size(), -1);
  if ((watched[1].revents & POLLIN) != 0) signals_.Collect();
  ReadSource(watched[2]);
  TakeSignals();
  // A terminal that went away would wake every wait at once from now on.
  if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw Terminated{SIGHUP};
}

std::array<pollfd, 3> TtyTerminal::Session::Watched() const {
  // A descriptor of -1 is passed over by poll.
  const int sourceFd = source_ != nullptr && taken_ ? source_->WaitFd() : -1;
  return {{{STDIN_FILENO, POLLIN, 0}, {signals_.WakeFd(), POLLIN, 0}, {sourceFd, POLLIN, 0}}};
}

void TtyTerminal::Session::ReadSource(const pollfd& watched) {
  if (watched.fd < 0 || watched.revents == 0) return;
  std::vector<InputEvent> events;
  source_->ReadReady(events);
  pending_.insert(pending_.end(), events.begin(), events.end());
}

void TtyTerminal::Session::TakeSignals() {
  if (TerminalSignals::TakeSuspendRequest() && TerminalSignals::CanStop()) {
    GiveBack();
    signals_.StopUntilContinued();
    TakeBack();
  }
  // Continued after someone else stopped it: the terminal may have been used meanwhile.
  if (TerminalSignals::TakeContinued()) TakeBack();
  if (const int signo = TerminalSignals::TakeTerminationSignal(); signo != 0) throw Terminated{signo};
}

void TtyTerminal::Session::GiveBack() {
  if (!taken_) return;
  taken_ = false;
  if (source_ != nullptr) source_->Release();
  // Taken over in the modes alone: nothing was sent yet that must be undone.
  const bool sent = pendingOutput_.empty();
  pendingOutput_.clear();
  if (!sent) {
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
  WriteToTerminal(leaving);
  RestoreModes();
}

void TtyTerminal::Session::TakeBack() {
  TerminalSignals::TakeContinued();
  // Given back for a stop, the shell may have changed the modes it is to get back; continued
  // after someone else stopped it, the terminal is still in the module's modes, which are not
  // the ones to give back. The size may have changed meanwhile.
  const bool givenBack = !taken_;
  if (givenBack) signals_.SaveModes();
  size_ = TerminalSize(*entry_);
  TakeOver(pendingOutput_);
  if (givenBack && source_ != nullptr) source_->Take();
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
  session_.reset();
  if (const int signo = TerminalSignals::TakeTerminationSignal(); signo != 0) RaiseDefault(signo);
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
