// The file operations of the swap, alone in their file: a test build of the client links its own in
// their place to slow the swap down.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "internal/updater/updater.h"

namespace internal::updater {

std::optional<std::string> detail::DoSwapStep(const SwapStep& step) {
  int rc = 0;
  if (step.Op == SwapOp::Unlink) {
    rc = ::unlink(step.From.c_str());
  } else if (step.Op == SwapOp::Link) {
    rc = ::link(step.From.c_str(), step.To.c_str());
  } else {
    rc = std::rename(step.From.c_str(), step.To.c_str());
  }
  if (rc != 0) return step.Text() + ": " + std::strerror(errno);
  return std::nullopt;
}

}  // namespace internal::updater
