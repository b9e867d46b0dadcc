// xq_floor: the least a program can do to show a screen and answer its input. It puts the
// terminal in raw mode, writes the bytes of the file it is given in one write, and then reads
// its input: each read that holds no "q" it answers by writing the answer file's bytes once
// (nothing when there is none); a "q" ends it. The benchmark gives it the first frame the
// module wrote in the same run, and the module's answer to a mouse report, so that the module
// can be measured against what the machine and the pseudo-terminal cost by themselves.
//
//   xq_floor FRAME-FILE [ANSWER-FILE]
//
// Only the C library, linked statically: no loader, no locale, no terminfo, only the work itself.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

constexpr size_t kFrameLimit = 1 << 16;
constexpr size_t kAnswerLimit = 1 << 12;

// The whole file into buffer; -1 when it cannot be read or does not fit.
ssize_t ReadFile(const char* path, char* buffer, size_t limit) {
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return -1;
  size_t size = 0;
  for (;;) {
    const ssize_t got = read(file, buffer + size, limit - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    size += static_cast<size_t>(got);
    if (size == limit) return -1;
  }
  close(file);
  return static_cast<ssize_t>(size);
}

bool WriteAll(const char* bytes, size_t size) {
  size_t sent = 0;
  while (sent < size) {
    const ssize_t written = write(STDOUT_FILENO, bytes + sent, size - sent);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    sent += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return 2;
  // Static: the frame's 64 KiB stay off the stack.
  static char frame[kFrameLimit];
  static char answer[kAnswerLimit];
  const ssize_t frameSize = ReadFile(argv[1], frame, kFrameLimit);
  const ssize_t answerSize = argc == 3 ? ReadFile(argv[2], answer, kAnswerLimit) : 0;
  if (frameSize < 0 || answerSize < 0) return 2;

  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return 3;
  termios raw = saved;
  cfmakeraw(&raw);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return 3;

  bool written = WriteAll(frame, static_cast<size_t>(frameSize));
  char input[256];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, input, sizeof input);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || memchr(input, 'q', static_cast<size_t>(got)) != nullptr) break;
    written = WriteAll(answer, static_cast<size_t>(answerSize)) && written;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return written ? 0 : 3;
}
