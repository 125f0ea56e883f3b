// The seam of the swap's file operations, alone in its file: a test build of the client links its own in
// its place to slow the swap down.
#include "internal/updater/updater.h"

namespace internal::updater {

std::optional<std::string> detail::DoSwapStep(const SwapStep& step) {
  return RunSwapStep(step);
}

}  // namespace internal::updater
