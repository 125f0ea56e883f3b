#pragma once
// The player's persistent choices: one TOML file in the user's configuration directory, read once
// at start-up and written back whole by whoever saves a change. The debug log lives beside it.
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings/settings.h"

namespace internal::config {

// Fixed when the client is built.
extern const std::string BaseURL;
// The web site of the update manifest and the builds. Defined in weburl.cpp alone, so that a test build
// of the client can link its own; tests that drive the updater point it at their own server.
extern std::string WebURL;
inline constexpr std::string_view ConfigFileName = "kestrune";
inline constexpr std::string_view ConfigDirName = "kestrune_tui";

inline const std::string KeyBaseURL = "baseurl";
inline const std::string KeyLanguage = "language";
inline const std::string KeyLastUsedEmail = "lastusedemail";
inline const std::string KeyLoginToken = "logintoken";
inline const std::string KeyDateTimeFormat = "datetimeformat";
inline const std::string KeyTheme = "theme";
inline const std::string KeyScriptAllAbilities = "scriptallabilities";

// strftime notation: day.month.year hours:minutes.
inline constexpr std::string_view DefaultDateTimeFormat = "%d.%m.%Y %H:%M";

// Set by Init.
inline std::string ConfigDir;

// The store behind the keys above; typed get and set in memory, Write saves every key.
platform::settings::Store& Settings();

// Prepares the directory and the store and reads the file, writing the defaults when there is none.
// The error is the whole line start-up writes to standard error before ending with status 2.
std::expected<void, std::string> TryInit();
// TryInit, ending the process with status 2 on failure.
void Init();

// The settings file as a whole; the error text on failure.
std::optional<std::string> Write();

// Sets and saves "language", applies it to the translations and rebuilds whatever follows the
// language (see SetLanguageRebuildHook). A failed write is logged and its error returned; the language
// is applied anyway.
std::optional<std::string> ChangeLanguage(const std::string& code);
// What the player reads when a save failed, in the current language; the error names the file.
std::string SaveFailedText(const std::string& err);
// Start-up points this at the rebuild of the key bindings and help contexts.
void SetLanguageRebuildHook(std::function<void()> hook);

// The saved login token in plain form; a value that cannot be unprotected counts as none ("").
std::string LoginToken();
// Stores the token protected (in memory; Write saves it). An empty token clears it.
std::optional<std::string> SetLoginToken(std::string_view token);

// Where a logout's write of the settings file failed: the write's error, and the error of dropping the
// key that protects the token left in the file (none: that token no longer unprotects).
struct ForgetFailure {
  std::string WriteError;
  std::optional<std::string> KeyError;
};
// Clears the saved token and writes the file. A file that cannot be written would let the next start in
// with the old token, so then the key that protects it is dropped (platform::secret::DropKey).
std::optional<ForgetFailure> ForgetLoginToken();

// A time in local time, laid out by the "datetimeformat" setting; any year from 0001 to 9999. Server
// times pass their seconds (core::data::api::Time::Seconds).
std::string FormatDateTime(std::chrono::sys_seconds t);

// Moves the file at path aside (path + ".old") when it holds at least limit bytes.
std::optional<std::string> RotateLogIfTooLarge(const std::string& path, std::int64_t limit);

// The debug log's path inside ConfigDir.
std::string DebugLogPath();

// Forgets the store, the directory and the hook (tests).
void Reset();

}  // namespace internal::config
