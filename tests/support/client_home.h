#pragma once

// The client's settings and session context for a test against the fake game server: a settings
// directory of the test's own, the API client on the server and no session. Header only: a test links
// internal_config, internal_context, internal_session, core_request and platform_secret.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/session/session.h"
#include "platform/secret/secret.h"
#include "support/fakeserver_process.h"

namespace testsupport {

// A new directory /tmp/kestrune-<name>-* for the settings and data (through XDG_CONFIG_HOME and
// XDG_DATA_HOME), keys kept in a file there, and the settings loaded with baseUrl as the server
// address. root is set as soon as the directory exists, so RemoveClientHome cleans up after a failure.
[[nodiscard]] inline bool MakeClientHome(const std::string& name, const std::string& baseUrl,
                                         std::filesystem::path& root) {
  std::string tmpl = "/tmp/kestrune-" + name + "-XXXXXX";
  if (::mkdtemp(tmpl.data()) == nullptr) return false;
  root = tmpl;
  ::setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  platform::secret::SetBackend(platform::secret::Backend::KeyFile);
  platform::secret::ResetCache();
  internal::config::Reset();
  if (!internal::config::TryInit().has_value()) return false;
  internal::config::Settings().Set(internal::config::KeyBaseURL, baseUrl);
  return true;
}

// Forgets the settings and stored keys and removes the directory of MakeClientHome.
inline void RemoveClientHome(const std::filesystem::path& root) {
  internal::config::Reset();
  platform::secret::ResetCache();
  platform::secret::SetBackend(platform::secret::Backend::Auto);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

// A fresh session context on the settings' server address, requests sent through its API client,
// nobody logged in.
inline void ConnectClient() {
  internal::context::Init();
  internal::context::Reset();
  internal::context::LastTerminalTitle.clear();
  core::request::Init(internal::context::APIClient);
  internal::session::Clear();
}

// Logs in on the server directly and puts the session cookie on the API client, as the login screen
// does; false when the server refuses.
[[nodiscard]] inline bool LogInDirectly(FakeServerProcess& server, const std::string& email,
                                        const std::string& password) {
  auto res = server.Post("/auth/login", nlohmann::json{{"Email", email}, {"Password", password}}.dump());
  if (!res || res->status != 200) return false;
  internal::context::APIClient->SetCookies({{"jwt", nlohmann::json::parse(res->body)["Data"].get<std::string>()}});
  return true;
}

}  // namespace testsupport
