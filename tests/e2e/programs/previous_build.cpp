// Makes the client an earlier version for the update scenarios: linked beside the client's own
// main.cpp, its definitions take the place of the library's (src/internal/updater/version.cpp,
// src/internal/config/weburl.cpp and src/internal/updater/rename.cpp), and the web site is the fake
// server the scenario names. KESTRUNE_E2E_SWAP_DELAY_MS holds the swap that many milliseconds before it
// moves the running executable aside, so that a scenario can quit or kill the client right then.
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

std::optional<std::string> detail::RenameFile(const std::string& from, const std::string& to) {
  const char* delay = std::getenv("KESTRUNE_E2E_SWAP_DELAY_MS");
  if (delay != nullptr && to.ends_with(".old"))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
  if (std::rename(from.c_str(), to.c_str()) != 0) return "rename " + from + " " + to + ": " + std::strerror(errno);
  return std::nullopt;
}
}  // namespace internal::updater

namespace internal::config {
std::string WebURL = webURL();
}  // namespace internal::config
