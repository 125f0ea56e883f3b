/*
 * Locates the settings directory (XDG_CONFIG_HOME, else HOME/.config), creates it with owner-only
 * modes, then binds one shared store to the file inside it and reads it. Defaults are registered
 * before the read, so keys the file lacks still answer. A missing file is written out from those
 * defaults. The login token passes through platform::secret on its way into and out of the store.
 * DebugLogPath depends on ConfigDir, so Init must run before it.
 */
#include "internal/config/config.h"

#include <fmt/format.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/log/log.h"
#include "platform/secret/secret.h"
#include "quaro/quaro.h"

#ifndef KESTRUNE_BASE_URL
#define KESTRUNE_BASE_URL "https://api.kestrune.example"
#endif

namespace internal::config {

const std::string BaseURL = KESTRUNE_BASE_URL;

namespace {

// Shared by every function here; it holds nothing until TryInit registers defaults and reads the
// file.
platform::settings::Store store;
// Empty until SetLanguageRebuildHook; ChangeLanguage skips it while empty.
std::function<void()> rebuildHook;

// A set but empty XDG_CONFIG_HOME falls through to HOME, as if it were unset; with HOME=/home/a
// the result is /home/a/.config.
std::optional<std::string> userConfigDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && *xdg != '\0') {
    // A relative value would put the settings wherever the client happens to be started.
    if (xdg[0] != '/') return std::nullopt;
    return std::string(xdg);
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return std::nullopt;
  return std::string(home) + "/.config";
}

// mkdir -p with owner-only modes for whatever it creates.
std::optional<std::string> makeDirs(const std::string& path) {
  std::string partial;
  std::size_t pos = 0;
  // Walks each slash-ended prefix: "/a/b" yields "", "/a", "/a/b". The empty one from the leading
  // slash is skipped. Using <= lets the last component through; pos then passes size and the loop
  // ends.
  while (pos <= path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    partial = path.substr(0, next);
    pos = next + 1;
    if (partial.empty()) continue;
    // An existing prefix gives EEXIST and is accepted; the stat below makes sure the final path
    // really is a directory.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      return "cannot create the directory " + partial + ": " + std::strerror(errno);
    }
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "cannot open the directory " + path + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "cannot use " + path + " as the settings directory: " + std::strerror(ENOTDIR);
  return std::nullopt;
}

// Must run before store.Read so that keys absent from the file fall back to these values.
void registerDefaults() {
  store.SetDefault(KeyBaseURL, BaseURL);
  store.SetDefault(KeyLanguage, std::string("en"));
  store.SetDefault(KeyLastUsedEmail, std::string());
  store.SetDefault(KeyLoginToken, std::string());
  store.SetDefault(KeyDateTimeFormat, std::string(DefaultDateTimeFormat));
  store.SetDefault(KeyTheme, std::string("dark"));
  store.SetDefault(KeyScriptAllAbilities, false);
}

}  // namespace

platform::settings::Store& Settings() {
  return store;
}

std::expected<void, std::string> TryInit() {
  auto base = userConfigDir();
  if (!base) return std::unexpected(std::string("Failed to get user config dir"));
  const std::string dir = *base + "/" + std::string(ConfigDirName);
  if (auto err = makeDirs(dir)) return std::unexpected("Failed to create the config directory : " + *err);
  ConfigDir = dir;

  registerDefaults();
  store.SetFile(ConfigDir, std::string(ConfigFileName));
  auto readErr = store.Read();
  if (!readErr) return {};
  // Only a missing file counts as a first start; any other read error ends TryInit.
  if (readErr->NotFound) {
    if (auto err = store.WriteIfMissing()) return std::unexpected("error while writing the config file : " + *err);
    return {};
  }
  return std::unexpected("error while reading the config file : " + readErr->Message);
}

void Init() {
  if (auto ok = TryInit(); !ok) {
    std::fprintf(stderr, "%s\n", ok.error().c_str());
    std::exit(2);
  }
}

std::optional<std::string> Write() {
  return store.Write();
}

std::optional<std::string> ChangeLanguage(const std::string& code) {
  store.Set(KeyLanguage, code);
  auto err = Write();
  if (err) platform::log::Print(quaro::L("could not save config : ") + " " + *err);
  // Applied even when the write failed, and before the hook, so the rebuild already sees the new
  // language.
  quaro::SetLanguage(code);
  if (rebuildHook) rebuildHook();
  return err;
}

std::string SaveFailedText(const std::string& err) {
  return quaro::L("could not save config : ") + err;
}

void SetLanguageRebuildHook(std::function<void()> hook) {
  rebuildHook = std::move(hook);
}

std::string LoginToken() {
  const std::string stored = store.GetString(KeyLoginToken);
  if (stored.empty()) return {};
  auto plain = platform::secret::Unprotect(stored);
  // A token that cannot be unprotected reads as "", the same as no token.
  if (!plain.Ok()) return {};
  return plain.Value;
}

std::optional<std::string> SetLoginToken(std::string_view token) {
  // An empty token skips Protect, since LoginToken already treats a stored "" as none.
  if (token.empty()) {
    store.Set(KeyLoginToken, std::string());
    return std::nullopt;
  }
  auto sealed = platform::secret::Protect(token);
  if (!sealed.Ok()) return sealed.Error;
  store.Set(KeyLoginToken, sealed.Value);
  return std::nullopt;
}

std::optional<ForgetFailure> ForgetLoginToken() {
  store.Set(KeyLoginToken, std::string());
  auto err = Write();
  if (!err) return std::nullopt;
  // KeyError stays empty when DropKey succeeds.
  return ForgetFailure{*err, platform::secret::DropKey()};
}

std::string FormatDateTime(std::chrono::sys_seconds t) {
  // Whole seconds in 64 bits hold any year the server can send; a nanosecond clock would overflow
  // before 1677 and after 2262.
  const auto secs = static_cast<std::time_t>(t.time_since_epoch().count());
  std::tm local{};
  if (localtime_r(&secs, &local) == nullptr) return {};
  std::string layout = store.GetString(KeyDateTimeFormat);
  if (layout.empty()) return {};
  // strftime writes years below 1000 without leading zeros ("1.01.1"); the year is always four digits.
  const std::string year = fmt::format("{:04}", static_cast<long long>(local.tm_year) + 1900);
  // Stopping at i + 1 < size leaves a lone trailing '%' to strftime. For year 987 "%Y" becomes
  // "0987". i then moves to the year's last digit, and the loop's ++i steps past it.
  for (std::size_t i = 0; i + 1 < layout.size(); ++i) {
    if (layout[i] != '%') continue;
    if (layout[i + 1] == 'Y') {
      layout.replace(i, 2, year);
      i += year.size() - 1;
    } else {
      ++i;  // "%%" and every other conversion stay as they are
    }
  }
  char buf[256];
  // strftime returns 0 when the result needs more than 256 bytes, which gives an empty string.
  const std::size_t n = std::strftime(buf, sizeof buf, layout.c_str(), &local);
  return std::string(buf, n);
}

std::optional<std::string> RotateLogIfTooLarge(const std::string& path, std::int64_t limit) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return "cannot look at the debug log " + path + ": " + std::strerror(errno);
  }
  // Equal counts as too large: a limit of 1000 rotates a 1000-byte file.
  if (static_cast<std::int64_t>(st.st_size) < limit) return std::nullopt;
  const std::string old = path + ".old";
  // On POSIX rename replaces an existing ".old", so only one earlier log is kept.
  if (::rename(path.c_str(), old.c_str()) != 0) {
    return "cannot move the debug log " + path + " aside to " + old + ": " + std::strerror(errno);
  }
  return std::nullopt;
}

std::string DebugLogPath() {
  // Meaningful only after Init has set ConfigDir.
  return ConfigDir + "/debug_kestrune.log";
}

// After this, TryInit must run again before the store or DebugLogPath is used.
void Reset() {
  store.Clear();
  ConfigDir.clear();
  rebuildHook = nullptr;
}

}  // namespace internal::config
