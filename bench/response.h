#pragma once
// Timing a program's answers in the pseudo-terminal: how many bytes it writes for one input
// and how long after the input its last byte arrives, and what it costs while it waits.

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "figures.h"
#include "pty_session.h"

namespace xq::bench {

using e2e::Clock;
using e2e::PtySession;

struct BenchOptions {
  int runs = 20;
  std::chrono::milliseconds idle{5000};
  bool withDialog = true;
  // Only the scenario of this name, or all when empty.
  std::string scenario;
  // Prints the bytes of every answer of the first run.
  bool dump = false;
  // Another build of the module to measure instead of the one built beside the benchmark.
  std::filesystem::path module;
};

// A wait that ran out ends the benchmark with what the screen showed.
void Require(const testing::AssertionResult& result, std::string_view step);

double Milliseconds(Clock::duration duration);

struct Response {
  size_t bytes = 0;
  double firstByteMs = 0;
  double lastByteMs = 0;
  std::string written;
};

// Whether an answer ends when the screen shows it, or takes the bytes that follow at once too.
enum class AnswerEnd { AfterTrailingBytes, AtCondition };

// Sends the input and waits until `done` holds; latency is to the last byte read by then.
Response Answer(PtySession& session, std::string_view input, const std::function<bool(const PtySession&)>& done,
                std::string_view step, AnswerEnd end = AnswerEnd::AfterTrailingBytes);
// The same for input that `send` gives the program another way (a tablet's pipe).
Response Answer(PtySession& session, const std::function<void()>& send,
                const std::function<bool(const PtySession&)>& done, std::string_view step,
                AnswerEnd end = AnswerEnd::AfterTrailingBytes);
// Waits until the program has ended with the expected status: the answer to the last input,
// from that input to the program's last byte.
Response EndOfAnswer(PtySession& session, int expectedStatus, std::string_view step);

// The share of one core the program used while it waited for input for `idle`.
double IdleCpuPercent(PtySession& session, std::chrono::milliseconds idle);
// The program's peak memory so far into figures, when the kernel tells it.
void SetPeakMemory(RunFigures& figures, const PtySession& session);

// 200 mouse reports a second for three seconds, the two reports taking turns, the program's
// answers taken as they come: the share of one core it used meanwhile.
double CpuPercentUnderMouseStream(PtySession& session, const std::array<std::string, 2>& reports);

// The first screen is complete: how long it took from `start`, and how much of that the program
// spent on the CPU, which a busy machine does not stretch.
void SetFirstScreen(RunFigures& figures, const PtySession& session, Clock::time_point start);
// How long the first screen took, how much of that the program spent on the CPU, and how many
// bytes it wrote, for --dump.
void PrintFirstScreen(std::string_view program, const PtySession& session, Clock::time_point start);
// The answer's bytes with escapes and controls made visible, for --dump.
void PrintAnswer(std::string_view program, std::string_view step, const Response& response);

}  // namespace xq::bench
