// xq_floor: the least a program can do to show a screen. It puts the terminal in raw mode,
// writes the bytes of the file it is given in one write, and waits for a key. The benchmark
// gives it the first frame the module wrote in the same run, so that the module's start can be
// measured against what the machine and the pseudo-terminal cost by themselves.
//
//   xq_floor FRAME-FILE
//
// Only the C library, linked statically: no loader, no locale, no terminfo, only the work itself.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace {

constexpr size_t kFrameLimit = 1 << 16;
char frame[kFrameLimit];

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int file = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (file < 0) return 2;
  size_t size = 0;
  for (;;) {
    const ssize_t got = read(file, frame + size, kFrameLimit - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return 2;
    if (got == 0) break;
    size += static_cast<size_t>(got);
    // A frame this large is not a frame.
    if (size == kFrameLimit) return 2;
  }
  close(file);

  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return 3;
  termios raw = saved;
  cfmakeraw(&raw);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return 3;

  size_t sent = 0;
  while (sent < size) {
    const ssize_t written = write(STDOUT_FILENO, frame + sent, size - sent);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    sent += static_cast<size_t>(written);
  }

  char key = 0;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return sent == size ? 0 : 3;
}
