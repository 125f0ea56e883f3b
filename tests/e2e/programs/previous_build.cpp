// Makes the client an earlier version for the update scenarios: linked beside the client's own
// main.cpp, its definitions take the place of the library's (src/internal/updater/version.cpp,
// src/internal/config/weburl.cpp and src/internal/updater/swapstep.cpp), and the web site is the fake
// server the scenario names. KESTRUNE_E2E_SWAP_DELAY_MS holds the swap that many milliseconds before it
// links the running executable to the backup name, so that a scenario can quit or kill the client right
// then. KESTRUNE_E2E_SWAP_NO_LINK makes every link fail as on a file system without hard links.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "internal/config/config.h"
#include "internal/updater/updater.h"

namespace {

std::string webURL() {
  const char* url = std::getenv("KESTRUNE_E2E_WEB_URL");
  return url != nullptr && *url != '\0' ? url : "https://www.kestrune.example";
}

}  // namespace

namespace internal::updater {
constinit const std::string_view ClientVersion = "1.2.2";

std::optional<std::string> detail::DoSwapStep(const SwapStep& step) {
  const char* delay = std::getenv("KESTRUNE_E2E_SWAP_DELAY_MS");
  if (delay != nullptr && step.Op == SwapOp::Link)
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
  if (std::getenv("KESTRUNE_E2E_SWAP_NO_LINK") != nullptr && step.Op == SwapOp::Link)
    return step.Text() + ": " + std::strerror(EXDEV);
  return RunSwapStep(step);
}
}  // namespace internal::updater

namespace internal::config {
std::string WebURL = webURL();
}  // namespace internal::config
