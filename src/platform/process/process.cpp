/*
 * Finds the running executable through the proc filesystem and replaces the process image with
 * execv.
 */
#include "platform/process/process.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace platform::process {

std::expected<std::string, std::string> ExecutablePath() {
  char buf[PATH_MAX];
  // readlink adds no terminating null, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::unexpected(std::string("readlink /proc/self/exe: ") + std::strerror(errno));
  std::string path(buf, static_cast<std::size_t>(n));
  // The kernel marks the link of an executable whose file is gone.
  constexpr std::string_view deleted = " (deleted)";
  if (path.ends_with(deleted)) return std::unexpected("executable was removed: " + path);
  return path;
}

std::string Exec(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // execv takes non-const pointers, and its argument list must end with a null pointer.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(path.c_str(), argv.data());
  // Reached only when execv failed, so errno still holds its cause.
  return "execv " + path + ": " + std::strerror(errno);
}

}  // namespace platform::process
