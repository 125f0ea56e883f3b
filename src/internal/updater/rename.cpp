// The rename of the swap, alone in its file: a test build of the client links its own in its place to
// slow the swap down.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "internal/updater/updater.h"

namespace internal::updater {

std::optional<std::string> detail::RenameFile(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return "rename " + from + " " + to + ": " + std::strerror(errno);
  return std::nullopt;
}

}  // namespace internal::updater
