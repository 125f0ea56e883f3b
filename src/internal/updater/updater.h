#pragma once
// What start-up needs of the self-updater: removing the previous version's backup, the update
// check against the release manifest, and starting the newly installed version afterwards.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace internal::updater {

// The running client's version: shown under the login banner and compared in the update check.
inline constexpr std::string_view ClientVersion = "1.2.3";

using Mode = int;
inline constexpr Mode ModeNone = 0;
inline constexpr Mode ModeOptional = 1;
inline constexpr Mode ModeRequired = 2;

// The manifest's download entry for this platform.
struct FileInfo {
  std::string Filename;
  std::int64_t SizeBytes = 0;
  std::string SHA256;
  std::string URL;
};

struct Result {
  Mode Mode_ = ModeNone;
  std::string Current;
  std::string Latest;
  std::string ServerCompat;
  FileInfo File;
  std::string Err;  // empty: none

  [[nodiscard]] bool HasFile() const { return !File.URL.empty() && !File.SHA256.empty(); }
};

struct Manifest {
  std::string Version;
  std::optional<FileInfo> File;  // this platform's entry
};

// "linux-amd64" and the like: the build's operating system and architecture.
std::string PlatformKey();

struct Version {
  std::int64_t Major = 0, Minor = 0, Patch = 0;
};
std::optional<Version> parseVersion(std::string_view text);
// Same major and minor number.
bool Compatible(std::string_view a, std::string_view b);
bool Newer(std::string_view a, std::string_view b);

// The check against the build's web address.
Result Check(const std::string& current, const std::string& serverVersion, const std::string& lang);
Result checkAt(const std::string& webURL, const std::string& current, const std::string& serverVersion,
               const std::string& lang);
// The manifest, or the error text.
std::optional<Manifest> fetchManifest(const std::string& webURL, const std::string& lang, std::string& err);

// No value when the address may carry update traffic (https, or plain http to this machine).
std::optional<std::string> requireSecureURL(std::string_view url);
bool isLoopbackHost(std::string_view host);

// Deletes the backup of the previous version beside the running executable; ignores every failure.
void CleanupOld();

// Replaces this process with the installed executable (or the running one), same arguments. Returns
// only on failure, with the error text. Call it after the terminal has been restored.
std::optional<std::string> Restart(int argc, char** argv);

// Set by the update screen before it quits the runtime after an installation.
inline bool RestartRequested = false;
// The start-up check's outcome, for the update screen.
inline Result StartupResult;

}  // namespace internal::updater
