// The bare program key latency is compared with: raw mode, and each byte read is written straight
// back. It ends on ctrl+c.
#include <termios.h>
#include <unistd.h>

int main() {
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
  termios raw = saved;
  ::cfmakeraw(&raw);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char buf[256];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) break;
    if (::write(STDOUT_FILENO, buf, static_cast<size_t>(n)) != n) break;
    if (buf[0] == 3) break;
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
