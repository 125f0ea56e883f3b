#pragma once
// The client's process-wide state as the client sets it up, for benchmarks that drive real screens against the
// fake game server: settings in a temporary directory pointing at the server, English, the dark theme, key
// bindings and help.
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): mkdtemp and setenv are POSIX, not in <cstdlib>

#include <filesystem>
#include <string>

#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/keybind/keybind.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "platform/secret/secret.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"

namespace bench {

// Sets the client up against the server at baseUrl with its settings under a new temporary directory, which it
// returns (empty when the settings could not be made).
inline std::filesystem::path StartClient(const std::string& baseUrl) {
  char tmpl[] = "/tmp/kestrune-bench-XXXXXX";
  const std::filesystem::path root = ::mkdtemp(tmpl);
  ::setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  platform::secret::SetBackend(platform::secret::Backend::KeyFile);
  if (!internal::config::TryInit()) return {};
  internal::config::Settings().Set(internal::config::KeyBaseURL, baseUrl);
  quaro::Init();
  quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations");
  quaro::SetLanguage("en");
  internal::context::Init();
  core::request::Init(internal::context::APIClient);
  platform::style::SetColorProfile(platform::style::Profile::TrueColor);
  velko::Init();
  velko::SetTheme(internal::theme::NewKestruneDarkTheme());
  internal::keybind::Init();
  internal::style::InitHelpStyle();
  internal::keybind::InitContexts();
  return root;
}

}  // namespace bench
