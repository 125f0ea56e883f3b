#pragma once
// The self-updater: the update check against the release manifest, the download and installation of
// a published build beside the running executable, the removal of the previous version's backup, the
// restart into the new version, and the drawing of the release notes.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace internal::updater {

// The running client's version: shown under the login banner and compared in the update check.
// Defined in version.cpp; a test build of the client links a definition of its own instead.
extern const std::string_view ClientVersion;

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

// Release notes: blocks of styled runs of text.
struct Span {
  std::string Text;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strike = false;
  std::string Href;
};

struct Item {
  std::int64_t Indent = 0;
  std::vector<Span> Spans;
};

struct Block {
  std::string Type;
  std::vector<Span> Spans;
  bool Ordered = false;
  std::vector<Item> Items;
  std::vector<std::string> Lines;
};

struct Result {
  Mode Mode_ = ModeNone;
  std::string Current;
  std::string Latest;
  std::string ServerCompat;
  std::vector<Block> Notes;
  FileInfo File;
  std::string Err;  // empty: none

  [[nodiscard]] bool HasFile() const { return !File.URL.empty() && !File.SHA256.empty(); }
};

struct Manifest {
  std::string Version;
  std::vector<Block> NotesBlocks;
  std::optional<FileInfo> File;  // this platform's entry
};

// "linux-amd64" and the like: the build's operating system and architecture.
std::string PlatformKey();

struct Version {
  std::int64_t Major = 0, Minor = 0, Patch = 0;
};
// Same major and minor number.
bool Compatible(std::string_view a, std::string_view b);
bool Newer(std::string_view a, std::string_view b);

// The check against the build's web address.
Result Check(const std::string& current, const std::string& serverVersion, const std::string& lang);

// --- Download and installation ---

// An update whose undoing failed too: the previous executable was left at OldPath.
struct RollbackFailedError {
  std::string OldPath;
  std::string Err;
  [[nodiscard]] std::string Text() const;
};

// A failed installation: its text, and the rollback failure when it was one.
struct ApplyError {
  std::string Text;
  std::optional<RollbackFailedError> Rollback;
};

inline constexpr std::int64_t MaxDownloadBytes = 268435456;

// The resolved path of the running executable; refuses a saved backup.
std::expected<std::string, std::string> ExecutablePath();
// No value when a file can be created in the executable's directory.
std::optional<std::string> PreflightWritable();

// Downloads the build that file describes from the web address, checks its digest and puts it in
// place of the running executable, keeping the previous one as the backup. Every body byte read is
// added to counter.
std::optional<ApplyError> Apply(const std::string& webURL, const FileInfo& file,
                                const std::shared_ptr<std::atomic<std::int64_t>>& counter);

// One file operation of the swap: removing From, linking From to To, copying From to a new file To
// (synced and closed), renaming From over To, or syncing the directory From.
enum class SwapOp { Unlink, Link, Copy, Rename, SyncDir };
struct SwapStep {
  SwapOp Op = SwapOp::Rename;
  std::string From;
  std::string To;
  // "link a b", "copy a b", "rename a b", "unlink a", "sync a": the start of its error text.
  [[nodiscard]] std::string Text() const;
};
// Carries out a step; the error text on failure. Tests replace it to make a step fail or stop there.
using SwapFunc = std::function<std::optional<std::string>(const SwapStep& step)>;

// The path the last installation replaced, or the running executable's.
std::expected<std::string, std::string> SwappedExecutablePath();

// Deletes the backup of the previous version beside the running executable; ignores every failure.
void CleanupOld();
// Deletes the staging copies that killed clients left beside the running executable: regular files of
// this user named like ours and held by no installation under way, never through a link. Returns the
// paths removed.
std::vector<std::string> CleanupStaging();

// Replaces this process with the installed executable (or the running one), same arguments. Returns
// only on failure, with the error text. Call it after the terminal has been restored.
std::optional<std::string> Restart(int argc, char** argv);

// --- Release notes ---

// The notes as styled terminal lines at the given width (raised to 20).
std::vector<std::string> RenderNotes(const std::vector<Block>& blocks, int width);

// Set by the update screen before it quits the runtime after an installation.
inline bool RestartRequested = false;
// The start-up check's outcome, for the update screen.
inline Result StartupResult;

namespace detail {

// What the module's files share and its tests reach; not for callers of the updater.
std::optional<Version> ParseVersion(std::string_view text);
Result CheckAt(const std::string& webURL, const std::string& current, const std::string& serverVersion,
               const std::string& lang);
// The manifest, or the error text.
std::optional<Manifest> FetchManifest(const std::string& webURL, const std::string& lang, std::string& err);
// A manifest from its JSON text; texts from outside lose their control characters.
std::expected<Manifest, std::string> DecodeManifest(std::string_view text);
// No value when the address may carry update traffic (https, or plain http to this machine).
std::optional<std::string> RequireSecureURL(std::string_view url);
bool IsLoopbackHost(std::string_view host);
// The address with path appended as path segments: whatever path holds ("//", "?", "#", "..", a whole
// address) stays inside the address's own path, so the result keeps its scheme and host.
std::expected<std::string, std::string> JoinURLPath(std::string_view address, std::string_view path);
std::string OldBinaryPath(const std::string& exe);
bool IsOldBackupName(std::string_view base);
// Apply onto the executable at exe.
std::optional<ApplyError> ApplyTo(const std::string& exe, const std::string& webURL, const FileInfo& file,
                                  const std::shared_ptr<std::atomic<std::int64_t>>& counter);
// The swap's steps go through DoSwapStep (swapstep.cpp, which a test build replaces); it carries them
// out with RunSwapStep.
std::optional<std::string> DoSwapStep(const SwapStep& step);
std::optional<std::string> RunSwapStep(const SwapStep& step);
// Writes data to a staging copy beside exe (a fresh name, created exclusively, synced and closed before
// the swap, mode rwxr-xr-x) and swaps it in, the previous build staying under backup: a second name of
// it, or a copy where the file system cannot link. At every step exe names a whole build that starts,
// the old or the new. The staging copy is removed on failure.
std::optional<ApplyError> Install(std::string_view data, const std::string& exe, const std::string& backup,
                                  const SwapFunc& step = DoSwapStep);
void RememberSwappedPath(const std::string& path);
std::vector<std::string> RenderList(int width, const Block& block);
std::string RenderSpans(const std::vector<Span>& spans);
std::vector<std::string> WrapStyled(const std::string& text, int width);
std::string SpansText(const std::vector<Span>& spans);
int ClampIndent(std::int64_t indent);

std::vector<std::string> CleanupStagingBeside(const std::string& exe);
bool IsStagingName(std::string_view name, std::string_view base);

}  // namespace detail

}  // namespace internal::updater
