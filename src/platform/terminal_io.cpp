#include "platform/terminal_io.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <span>

namespace xq {

namespace {

// What one wake reads at most; more waits in the terminal for the next wake, when the screens
// have taken what came.
constexpr size_t kReadSize = 4096;
// How long giving the terminal back waits for room to write.
constexpr auto kLeavingWait = std::chrono::milliseconds(300);
// Empty answers of the queue between two looks at the terminal that do not wait.
constexpr int kEmptyAnswersPerLook = 64;
constexpr auto kDefaultEscapeDelay = std::chrono::milliseconds(25);

std::chrono::milliseconds EscapeDelay() {
  // As curses reads it: a whole decimal number of milliseconds.
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kDefaultEscapeDelay;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > INT_MAX) return kDefaultEscapeDelay;
  return std::chrono::milliseconds(value);
}

// The timeout of a wait until then; nothing to wait without an end.
std::optional<timespec> TimeoutUntil(std::optional<TerminalIo::Clock::time_point> until) {
  if (!until) return std::nullopt;
  const auto left = std::max(*until - TerminalIo::Clock::now(), TerminalIo::Clock::duration::zero());
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds);
  return timespec{static_cast<time_t>(seconds.count()), static_cast<long>(nanoseconds.count())};
}

int PollUntil(std::span<pollfd> watched, std::optional<TerminalIo::Clock::time_point> until) {
  const std::optional<timespec> timeout = TimeoutUntil(until);
  return ppoll(watched.data(), watched.size(), timeout ? &*timeout : nullptr, nullptr);
}

}  // namespace

TerminalIo::TerminalIo(TerminalSignals& signals) : signals_(signals), escapeDelay_(EscapeDelay()) {}

void TerminalIo::StartInput(const TerminfoEntry& entry) {
  if (decoder_) return;
  decoder_.emplace(entry);
  decoder_->UseTabletCountsPerCell(countsPerCell_);
}

void TerminalIo::UseTabletCountsPerCell(int counts) {
  countsPerCell_ = counts;
  if (decoder_) decoder_->UseTabletCountsPerCell(counts);
}

void TerminalIo::Hold() {
  signals_.HoldNonBlocking(true);
  if (held_) return;
  held_ = true;
  if (source_ != nullptr) source_->Take();
}

void TerminalIo::LetGo() {
  signals_.HoldNonBlocking(false);
  if (!held_) return;
  held_ = false;
  if (source_ != nullptr) source_->Release();
}

TerminalIo::Woken TerminalIo::Wait(std::optional<Clock::time_point> deadline, bool takeInput) {
  Woken woken;
  woken.queuedBefore = Queued();
  emptyAnswers_ = 0;
  const bool input = takeInput && decoder_;
  // The start of a sequence waits for its rest only as long as the escape delay.
  if (input && decoder_->Holding()) {
    const Clock::time_point due = holdingSince_ + escapeDelay_;
    if (!deadline || due < *deadline) deadline = due;
  }
  // A descriptor of -1 is passed over.
  const int sourceFd = input && source_ != nullptr ? source_->WaitFd() : -1;
  std::array<pollfd, 3> watched{
      {{signals_.WakeFd(), POLLIN, 0}, {input ? STDIN_FILENO : -1, POLLIN, 0}, {sourceFd, POLLIN, 0}}};
  if (PollUntil(watched, deadline) > 0) {
    if (watched[0].revents != 0) signals_.Collect();
    // Nothing tells the order of what one wake finds: the device's events go first.
    if (watched[2].revents != 0) source_->ReadReady(events_);
    if ((watched[1].revents & POLLIN) != 0) {
      ReadTerminal(woken);
    } else if (watched[1].revents != 0) {
      woken.hungUp = true;
    }
  }
  if (input) ExpireIfDue();
  return woken;
}

void TerminalIo::ReadTerminal(Woken& woken) {
  std::array<char, kReadSize> buffer;
  const ssize_t length = read(STDIN_FILENO, buffer.data(), buffer.size());
  if (length < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (length <= 0) {
    woken.hungUp = true;
    return;
  }
  decoder_->Decode(std::string_view(buffer.data(), static_cast<size_t>(length)), events_);
  if (decoder_->Holding()) holdingSince_ = Clock::now();
}

void TerminalIo::ExpireIfDue() {
  if (!decoder_ || !decoder_->Holding() || Clock::now() - holdingSince_ < escapeDelay_) return;
  decoder_->Expire(events_);
}

bool TerminalIo::Next(InputEvent& event) {
  if (next_ == events_.size()) ExpireIfDue();
  if (next_ == events_.size()) {
    events_.clear();
    next_ = 0;
    return false;
  }
  event = std::move(events_[next_++]);
  return true;
}

bool TerminalIo::WorthALook() { return ++emptyAnswers_ >= kEmptyAnswersPerLook; }

void TerminalIo::DropAfter(size_t count) {
  events_.resize(next_ + std::min(count, Queued()));
  if (decoder_) decoder_->Forget();
}

void TerminalIo::Write(std::string_view bytes) {
  if (WriteUntil(bytes, std::nullopt)) return;
  if (const int signo = signals_.TakeTerminationSignal(); signo != 0) throw Terminated{signo};
}

bool TerminalIo::WriteLeaving(std::string_view bytes) { return WriteUntil(bytes, Clock::now() + kLeavingWait); }

bool TerminalIo::WriteUntil(std::string_view bytes, std::optional<Clock::time_point> deadline) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    // A terminal that went away: the next wait says so.
    if (written == 0 || errno != EAGAIN) return true;
    if (!WaitForRoom(deadline)) return false;
  }
  return true;
}

bool TerminalIo::WaitForRoom(std::optional<Clock::time_point> deadline) {
  for (;;) {
    if (signals_.TerminationArrived()) return false;
    std::array<pollfd, 2> watched{{{STDOUT_FILENO, POLLOUT, 0}, {signals_.WakeFd(), POLLIN, 0}}};
    const int ready = PollUntil(watched, deadline);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    if (watched[1].revents != 0) signals_.Collect();
    if (signals_.TerminationArrived()) return false;
    // Room, or a fault the write will find.
    if (watched[0].revents != 0) return true;
  }
}

}  // namespace xq
