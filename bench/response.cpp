/*
 * Sends input to a program in the pseudo-terminal and turns what comes back into byte counts,
 * times and CPU shares. An answer is measured against the session's last send: the transcript's
 * length is noted, the input goes out, a condition on the screen is awaited, and the new bytes are
 * cut from the transcript. EndOfAnswer carries on from the same send until the program exits.
 * Waits that run out and CPU times that cannot be read where a share is computed end in
 * exceptions, so no figure comes from a half-finished step.
 */
#include "response.h"

#include <array>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "support/process_stats.h"

namespace xq::bench {

namespace {

using namespace std::chrono_literals;

// Every answer measured here comes within milliseconds; these bounds only catch a stuck program.
constexpr std::chrono::milliseconds kAnswerBound = 5s;
// An answer's last bytes may arrive in a read of their own just after the screen shows it.
constexpr std::chrono::milliseconds kTrailingQuiet = 30ms;

// The count and times run from the last send, but the text starts at the given offset, so the
// caller must pass the transcript's length at that same send.
Response Taken(const PtySession& session, size_t transcriptBefore) {
  const e2e::ResponseTiming timing = session.SinceLastSend();
  return Response{timing.bytes, Milliseconds(timing.untilFirstByte), Milliseconds(timing.untilLastByte),
                  session.Transcript().substr(transcriptBefore)};
}

std::string Visible(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    // Where char is signed, a UTF-8 byte such as 0xe2 would be negative and pass for a control
    // below 0x20. As unsigned it is copied unchanged, while a newline becomes \x0a.
    const auto code = static_cast<unsigned char>(byte);
    if (code == 0x1b) {
      text += "\\e";
    } else if (code < 0x20 || code == 0x7f) {
      std::array<char, 8> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\x%02x", code);
      text += escaped.data();
    } else {
      text += byte;
    }
  }
  return text;
}

}  // namespace

// An AssertionResult does nothing by itself outside a test's assertion, so a failed one is thrown
// as the step's name and its message.
void Require(const testing::AssertionResult& result, std::string_view step) {
  if (result) return;
  throw std::runtime_error(std::string(step) + ": " + result.message());
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

Response Answer(PtySession& session, std::string_view input, const std::function<bool(const PtySession&)>& done,
                std::string_view step, AnswerEnd end) {
  return Answer(session, [&session, input] { session.Send(input); }, done, step, end);
}

// `done` must not hold before the input, or the wait proves nothing. The mark is set before `send`
// runs, which also starts the clock for input that does not pass through the session.
Response Answer(PtySession& session, const std::function<void()>& send,
                const std::function<bool(const PtySession&)>& done, std::string_view step, AnswerEnd end) {
  const size_t before = session.BytesReceived();
  session.MarkSend();
  send();
  Require(session.WaitFor(done, kAnswerBound, step), step);
  if (end == AnswerEnd::AfterTrailingBytes) Require(session.WaitForQuiet(kTrailingQuiet, kAnswerBound), step);
  return Taken(session, before);
}

Response EndOfAnswer(PtySession& session, int expectedStatus, std::string_view step) {
  // Counts back to the last input, so bytes an earlier Answer already took for it are included:
  // with 1000 received and 40 of them since the send, the text starts at 960.
  const size_t before = session.BytesReceived() - session.SinceLastSend().bytes;
  const int status = session.WaitExit(kAnswerBound);
  if (status != expectedStatus) {
    throw std::runtime_error(std::string(step) + ": the program ended with status " + std::to_string(status) +
                             " instead of " + std::to_string(expectedStatus) + "\n" + session.Picture());
  }
  return Taken(session, before);
}

double IdleCpuPercent(PtySession& session, std::chrono::milliseconds idle) {
  const std::optional<long long> ticksBefore = test::CpuTicks(session.Pid());
  const Clock::time_point start = Clock::now();
  Require(session.WaitForQuiet(idle, idle + kAnswerBound), "waiting for a key");
  const Clock::time_point end = Clock::now();
  const std::optional<long long> ticksAfter = test::CpuTicks(session.Pid());
  if (!ticksBefore || !ticksAfter) throw std::runtime_error("cannot read the program's CPU time");
  const double cpuSeconds =
      static_cast<double>(*ticksAfter - *ticksBefore) / static_cast<double>(test::TicksPerSecond());
  // Divides by the time that really passed, since the wait may last longer than `idle`. At 100
  // ticks a second, 2 ticks over 5 s are 0.02 s of CPU, or 0.4 percent.
  return 100.0 * cpuSeconds / std::chrono::duration<double>(end - start).count();
}

// Call this while the program still runs, as an ended process has no memory figures left to read.
// Without a value the figure stays unset.
void SetPeakMemory(RunFigures& figures, const PtySession& session) {
  if (const std::optional<long long> peak = test::MemoryKiB(session.Pid(), "VmHWM")) {
    figures.Set(Figure::PeakMemoryKiB, static_cast<double>(*peak));
  }
}

double CpuPercentUnderMouseStream(PtySession& session, const std::array<std::string, 2>& reports) {
  constexpr int kReports = 600;
  constexpr auto kInterval = std::chrono::milliseconds(5);
  const std::optional<double> cpuBefore = test::CpuMilliseconds(session.Pid());
  const Clock::time_point start = Clock::now();
  for (int report = 0; report < kReports; ++report) {
    // Due times count from the start, not from the previous report, so a late one does not push
    // back the rest: report 100 is due at 500 ms.
    session.PumpUntil(start + report * kInterval);
    session.Send(reports[report % 2]);
  }
  // The last report goes out at 2995 ms; this gives it its full interval and makes the span 3 s.
  session.PumpUntil(start + kReports * kInterval);
  const Clock::time_point end = Clock::now();
  const std::optional<double> cpuAfter = test::CpuMilliseconds(session.Pid());
  if (!cpuBefore || !cpuAfter) throw std::runtime_error("cannot read the program's CPU time");
  return 100.0 * (*cpuAfter - *cpuBefore) / Milliseconds(end - start);
}

// The CPU time counts from the program's start, so this has to come before any further input is
// sent.
void SetFirstScreen(RunFigures& figures, const PtySession& session, Clock::time_point start) {
  figures.Set(Figure::FirstScreenMs, Milliseconds(session.LastByteTime() - start));
  if (const std::optional<double> cpu = test::CpuMilliseconds(session.Pid())) {
    figures.Set(Figure::FirstScreenCpuMs, *cpu);
  }
}

void PrintFirstScreen(std::string_view program, const PtySession& session, Clock::time_point start) {
  std::cout << program << ", first screen: " << session.BytesReceived() << " bytes, complete after "
            << Milliseconds(session.LastByteTime() - start) << " ms, "
            << test::CpuMilliseconds(session.Pid()).value_or(0) << " ms of it on the CPU\n";
}

void PrintAnswer(std::string_view program, std::string_view step, const Response& response) {
  std::cout << program << ", " << step << ": " << response.bytes << " bytes, the first after " << response.firstByteMs
            << " ms, the last after " << response.lastByteMs << " ms\n  " << Visible(response.written) << "\n";
}

}  // namespace xq::bench
