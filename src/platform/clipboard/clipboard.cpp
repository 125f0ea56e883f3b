/*
 * Runs desktop clipboard tools as child processes and collects their standard output within a byte
 * limit and a time limit. Read tries each known tool in turn, FindTool locates it in a fixed list
 * of directories, and RunTool spawns it with its standard output on a pipe, reads until end of
 * file, then waits for it to exit. All of these share one deadline, which Read passes down. A
 * timeout, a read error or too much output kills and reaps the child.
 */
#include "platform/clipboard/clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/log/log.h"

extern char** environ;

namespace platform::clipboard {
namespace {

using Steady = std::chrono::steady_clock;

// Owns one descriptor and closes it when destroyed, so each early return in RunTool releases both
// pipe ends. Copying is deleted so that a descriptor is closed only once.
struct Fd {
  int fd = -1;
  explicit Fd(int f = -1) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Reset(); }
  void Reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// Sends SIGKILL, then blocks in waitpid, retrying when it is interrupted, until the child is
// reaped and leaves no zombie behind.
void KillAndReap(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::optional<std::string> FindTool(std::string_view name) {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    std::string path = std::string(dir) + "/" + std::string(name);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0) return path;
  }
  return std::nullopt;
}

std::optional<std::string> RunTool(const std::string& path, const std::vector<std::string>& args,
                                   const Limits& limits) {
  std::array<int, 2> pipefd{};
  // With O_CLOEXEC the child inherits neither pipe end; it gets only the copy that dup2 places on
  // its standard output.
  if (::pipe2(pipefd.data(), O_CLOEXEC) != 0) return std::nullopt;
  Fd readEnd(pipefd[0]);
  Fd writeEnd(pipefd[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  std::vector<std::string> argvStore;
  argvStore.push_back(path);
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  int rc = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its write end before reading. While that end is open, the pipe never
  // reports end of file, even after the child has exited.
  writeEnd.Reset();
  if (rc != 0) {
    log::Printf("clipboard: cannot run {}: error {}", path, rc);
    return std::nullopt;
  }

  const auto deadline = Steady::now() + limits.Timeout;
  std::string out;
  std::array<char, 16384> buf{};
  while (true) {
    // The remaining time is worked out again on each pass, so all the waiting fits within one
    // timeout. For example, with 2000 ms and 1500 ms already spent, poll waits at most 500 ms.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    if (left <= 0) {
      log::Printf("clipboard: {} timed out", path);
      KillAndReap(pid);
      return std::nullopt;
    }
    pollfd p{readEnd.fd, POLLIN, 0};
    int n = ::poll(&p, 1, static_cast<int>(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      KillAndReap(pid);
      return std::nullopt;
    }
    if (n == 0) continue;
    auto got = ::read(readEnd.fd, buf.data(), buf.size());
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      KillAndReap(pid);
      return std::nullopt;
    }
    if (got == 0) break;
    // The size is checked before the chunk is appended, so the output never grows past MaxBytes.
    // With a 1 MiB limit, a read that would bring the total to 1 MiB plus one byte fails the whole
    // run.
    if (out.size() + static_cast<std::size_t>(got) > limits.MaxBytes) {
      log::Printf("clipboard: {} gave more than {} bytes", path, limits.MaxBytes);
      KillAndReap(pid);
      return std::nullopt;
    }
    out.append(buf.data(), static_cast<std::size_t>(got));
  }

  // Output is complete; still bound the wait for the exit.
  int status = 0;
  while (true) {
    // Polls every 2 ms with WNOHANG instead of blocking, so the wait for the exit still ends at
    // the same deadline as the reads.
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) return std::nullopt;
    if (Steady::now() >= deadline) {
      KillAndReap(pid);
      return std::nullopt;
    }
    ::usleep(2000);
  }
  // A child killed by a signal or exiting nonzero yields nothing, even when its output was read in
  // full.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

std::optional<std::string> Read(const Limits& limits) {
  struct Tool {
    const char* name;
    std::vector<std::string> args;
  };
  const std::array<Tool, 3> tools = {{
      {"wl-paste", {"--no-newline"}},
      {"xclip", {"-o", "-selection", "clipboard"}},
      {"xsel", {"-ob"}},
  }};
  const auto deadline = Steady::now() + limits.Timeout;
  for (const auto& t : tools) {
    auto path = FindTool(t.name);
    if (!path) continue;
    // Each tool gets only what is left of the one deadline, so a failing first tool shortens the
    // time for the next. A tool that is not installed costs no time.
    Limits left = limits;
    left.Timeout = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
    if (left.Timeout.count() <= 0) break;
    if (auto text = RunTool(*path, t.args, left)) return text;
  }
  return std::nullopt;
}

}  // namespace platform::clipboard
