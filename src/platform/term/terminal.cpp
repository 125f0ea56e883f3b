#include "platform/term/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/log/log.h"

namespace platform::term {

namespace {

// Everything RestoreTerminal reads is prepared at setup, so the restore path only calls write()
// and tcsetattr(), both safe inside a signal handler.
std::atomic<bool> active{false};
int inputFd = -1;
int outputFd = -1;
bool haveTermios = false;
struct termios savedTermios {};
struct termios rawTermios {};
char restoreSeq[128];
size_t restoreLen = 0;
char enterSeq[64];
size_t enterLen = 0;

int resizePipe[2] = {-1, -1};

// Every signal whose default action ends the process, so that none leaves the terminal raw.
constexpr int TerminateSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
                                    SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL};
constexpr int CrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
struct sigaction savedTerminate[std::size(TerminateSignals)];
struct sigaction savedCrash[std::size(CrashSignals)];
struct sigaction savedWinch;
struct sigaction savedStop;
struct sigaction savedPipe;
bool handlersInstalled = false;

static_assert(std::atomic<bool>::is_always_lock_free);

void writeAll(int fd, const char* data, size_t len) {
  while (len > 0) {
    ssize_t n = ::write(fd, data, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    len -= static_cast<size_t>(n);
  }
}

void onTerminate(int sig) {
  RestoreTerminal();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);
}

void onCrash(int sig) {
  RestoreTerminal();
  // Hand the signal to whoever had it before us (the default action, or a sanitizer's report).
  for (size_t i = 0; i < std::size(CrashSignals); ++i) {
    if (CrashSignals[i] == sig) sigaction(sig, &savedCrash[i], nullptr);
  }
  raise(sig);
}

void noticeResize() {
  if (resizePipe[1] >= 0) {
    char b = 1;
    [[maybe_unused]] ssize_t n = ::write(resizePipe[1], &b, 1);
  }
}

void onResize(int) {
  int saved = errno;
  noticeResize();
  errno = saved;
}

// A stop gives the shell its terminal back; the continue takes it again and asks for a full redraw
// (through the resize notice, which repaints everything).
void onStop(int) {
  int saved = errno;
  const bool wasActive = active.load();
  RestoreTerminal();
  // SIGSTOP rather than the default action of SIGTSTP, which the kernel discards in an orphaned
  // process group (a program started straight from a terminal multiplexer's pane) and would leave us
  // running with the terminal restored.
  raise(SIGSTOP);
  // Execution resumes here after SIGCONT.
  if (wasActive) {
    if (haveTermios) tcsetattr(inputFd, TCSANOW, &rawTermios);
    writeAll(outputFd, enterSeq, enterLen);
    active.store(true);
    noticeResize();
  }
  errno = saved;
}

void install(int sig, void (*handler)(int), int flags, struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, old);
}

void installHandlers() {
  for (size_t i = 0; i < std::size(TerminateSignals); ++i) {
    sigaction(TerminateSignals[i], nullptr, &savedTerminate[i]);
    // Someone who started us with the signal ignored (nohup) meant it.
    if (savedTerminate[i].sa_handler == SIG_IGN) continue;
    install(TerminateSignals[i], onTerminate, SA_RESETHAND | SA_NODEFER, nullptr);
  }
  for (size_t i = 0; i < std::size(CrashSignals); ++i) {
    install(CrashSignals[i], onCrash, SA_RESETHAND | SA_NODEFER, &savedCrash[i]);
  }
  install(SIGWINCH, onResize, SA_RESTART, &savedWinch);
  sigaction(SIGTSTP, nullptr, &savedStop);
  if (savedStop.sa_handler != SIG_IGN) install(SIGTSTP, onStop, SA_RESTART, nullptr);
  // A peer closing its socket must never end the client; the write fails with EPIPE instead.
  install(SIGPIPE, SIG_IGN, 0, &savedPipe);
  handlersInstalled = true;
}

void uninstallHandlers() {
  if (!handlersInstalled) return;
  for (size_t i = 0; i < std::size(TerminateSignals); ++i) sigaction(TerminateSignals[i], &savedTerminate[i], nullptr);
  for (size_t i = 0; i < std::size(CrashSignals); ++i) sigaction(CrashSignals[i], &savedCrash[i], nullptr);
  sigaction(SIGWINCH, &savedWinch, nullptr);
  sigaction(SIGTSTP, &savedStop, nullptr);
  sigaction(SIGPIPE, &savedPipe, nullptr);
  handlersInstalled = false;
}

void closeResizePipe() {
  for (int& fd : resizePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void appendSeq(const char* s) {
  size_t n = std::strlen(s);
  if (restoreLen + n > sizeof restoreSeq) return;
  // A byte buffer with its own length, written whole on restore: no terminating zero wanted.
  std::copy_n(s, n, restoreSeq + restoreLen);
  restoreLen += n;
}

}  // namespace

void RestoreTerminal() {
  if (!active.exchange(false)) return;
  writeAll(outputFd, restoreSeq, restoreLen);
  if (haveTermios) tcsetattr(inputFd, TCSANOW, &savedTermios);
}

std::expected<void, std::string> SetupTerminal(const Setup& setup) {
  if (active.load()) return std::unexpected("the terminal is already set up");
  inputFd = setup.InputFd;
  outputFd = setup.OutputFd;

  haveTermios = false;
  if (isatty(inputFd) != 0) {
    if (tcgetattr(inputFd, &savedTermios) != 0) return std::unexpected(std::string("tcgetattr: ") + strerror(errno));
    struct termios raw = savedTermios;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(inputFd, TCSANOW, &raw) != 0) return std::unexpected(std::string("tcsetattr: ") + strerror(errno));
    rawTermios = raw;
    haveTermios = true;
  }

  restoreLen = 0;
  appendSeq(SyncEnd);
  appendSeq("\x1b[0m\x1b[?2004l");
  appendSeq(ShowCursor);
  if (setup.AltScreen) appendSeq("\x1b[?1049l");

  closeResizePipe();
  if (pipe2(resizePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    if (haveTermios) tcsetattr(inputFd, TCSANOW, &savedTermios);
    return std::unexpected(std::string("pipe: ") + strerror(errno));
  }

  std::string enter;
  if (setup.AltScreen) enter += "\x1b[?1049h";
  enter += "\x1b[?2004h";
  enter += HideCursor;
  enterLen = std::min(enter.size(), sizeof enterSeq);
  std::memcpy(enterSeq, enter.data(), enterLen);
  active.store(true);
  installHandlers();
  platform::log::SetFatalHook(RestoreTerminal);
  writeAll(outputFd, enter.data(), enter.size());
  return {};
}

void TeardownTerminal() {
  RestoreTerminal();
  uninstallHandlers();
  closeResizePipe();
}

int ResizeNoticeFd() {
  return resizePipe[0];
}

void DrainResizeNotices() {
  if (resizePipe[0] < 0) return;
  char buf[64];
  while (::read(resizePipe[0], buf, sizeof buf) > 0) {
  }
}

std::optional<Size> WindowSize(int fd) {
  struct winsize ws {};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return std::nullopt;
  return Size{ws.ws_col, ws.ws_row};
}

}  // namespace platform::term
