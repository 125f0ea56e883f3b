/*
 * Writes timestamped log lines to standard error, a file or a test sink, with one mutex guarding
 * the destination, the sink and the hook; Fatal runs the hook, logs and exits without unwinding.
 */
#include "platform/log/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace platform::log {

namespace {
std::mutex mu;
std::string prefix;
int fd = STDERR_FILENO;
std::function<void(std::string_view)> sink;
void (*fatalHook)() = nullptr;

std::string stamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S ", &local);
  return buf;
}
}  // namespace

void Print(std::string_view line) {
  std::string out = prefix + stamp();
  out.append(line);
  // A missing final newline is added, so each call writes at least one whole line.
  if (out.empty() || out.back() != '\n') out.push_back('\n');
  std::lock_guard lock(mu);
  if (sink) {
    sink(out);
    return;
  }
  std::string_view rest = out;
  while (!rest.empty()) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    // Interrupted writes are retried; a failed or zero-byte write drops the rest of the line.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

void Fatal(std::string_view line) {
  if (fatalHook != nullptr) fatalHook();
  Print(line);
  // _Exit skips destructors and atexit handlers, so no other cleanup runs.
  std::_Exit(1);
}

void SetFatalHook(void (*hook)()) {
  std::lock_guard lock(mu);
  fatalHook = hook;
}

void SetPrefix(std::string p) {
  std::lock_guard lock(mu);
  prefix = std::move(p);
}

std::string SetOutputFile(const std::string& path) {
  int f = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (f < 0) return "cannot open " + path + " to append the log to it: " + std::strerror(errno);
  std::lock_guard lock(mu);
  // Standard error is never closed; a log file opened earlier is.
  if (fd != STDERR_FILENO) ::close(fd);
  fd = f;
  return {};
}

void SetSink(std::function<void(std::string_view)> s) {
  std::lock_guard lock(mu);
  sink = std::move(s);
}

}  // namespace platform::log
