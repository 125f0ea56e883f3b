// Makes the client an earlier version for the update scenarios: linked beside the client's own
// main.cpp, its definitions take the place of the library's (src/internal/updater/version.cpp and
// src/internal/config/weburl.cpp), and the web site is the fake server the scenario names.
#include <cstdlib>
#include <string>
#include <string_view>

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
}  // namespace internal::updater

namespace internal::config {
std::string WebURL = webURL();
}  // namespace internal::config
