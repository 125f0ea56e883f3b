#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include <fmt/core.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "core/request/request.h"
#include "internal/updater/updater.h"
#include "platform/http/http.h"
#include "platform/process/process.h"
#include "platform/text/ascii.h"
#include "platform/text/text.h"

namespace internal::updater {

namespace {

constexpr int MaxRedirects = 5;
constexpr auto DownloadTime = std::chrono::seconds(600);

std::mutex swappedMu;
std::string swappedPath;

std::string dirOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string errnoText(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Exactly 32 bytes as 64 hexadecimal digits of either case.
std::expected<std::vector<unsigned char>, std::string> decodeDigest(std::string_view hex) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return std::unexpected(std::string("encoding/hex: odd length hex string"));
  std::vector<unsigned char> out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) {
      const char bad = hi < 0 ? hex[i] : hex[i + 1];
      return std::unexpected(fmt::format("encoding/hex: invalid byte: U+{:04X}", static_cast<unsigned char>(bad)));
    }
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  if (out.size() != 32)
    return std::unexpected(fmt::format("a SHA-256 digest has 64 hexadecimal digits, not {}", hex.size()));
  return out;
}

std::string toHex(const unsigned char* bytes, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += fmt::format("{:02x}", bytes[i]);
  return out;
}

// "scheme://host:port" in lower case, the part a redirect may not change.
std::string originOf(std::string_view url) {
  const auto sep = url.find("://");
  if (sep == std::string_view::npos) return {};
  const auto end = url.find_first_of("/?#", sep + 3);
  return platform::text::AsciiLower(url.substr(0, end));
}

// A Location value against the address it was answered for.
std::string resolveLocation(const std::string& from, const std::string& location) {
  if (location.find("://") != std::string::npos) return location;
  if (location.starts_with("//")) return from.substr(0, from.find("://") + 1) + location;
  const std::string origin = from.substr(0, from.find_first_of("/?#", from.find("://") + 3));
  if (location.starts_with("/")) return origin + location;
  std::string path = from.substr(origin.size());
  path = path.substr(0, path.find_first_of("?#"));
  return origin + path.substr(0, path.rfind('/') + 1) + location;
}

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool sameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The new build beside the executable under a fresh name of its own (".kestrune.new-" and a random
// part), created exclusively: nothing already there, a link or another process's copy, is ever written
// through or replaced. It stays locked until the swap is over, so that a client starting meanwhile
// (which removes the copies killed clients left behind) leaves it alone. The lock is held through a
// read-only descriptor: the one that wrote the build is closed before the swap, since a file still open
// for writing cannot be started ("Text file busy").
class StagingFile {
 public:
  explicit StagingFile(std::string prefix) : path_(std::move(prefix) + "-XXXXXX") {}
  StagingFile(const StagingFile&) = delete;
  StagingFile& operator=(const StagingFile&) = delete;
  ~StagingFile() {
    // Removed while still locked, and only while the name leads to our copy: a starting client may have
    // removed it meanwhile.
    if (created_ && !kept_ && At(path_)) ::unlink(path_.c_str());
    if (writer_ >= 0) ::close(writer_);
    if (holder_ >= 0) ::close(holder_);
  }

  // Writes, syncs and closes the copy; it stays locked.
  std::optional<std::string> Write(std::string_view data) {
    writer_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (writer_ < 0) return errnoText("create " + path_);
    created_ = true;
    if (::fstat(writer_, &made_) != 0) return errnoText("stat " + path_);
    holder_ = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (holder_ < 0) return errnoText("open " + path_);
    struct stat held {};
    if (::fstat(holder_, &held) != 0) return errnoText("stat " + path_);
    if (!sameInode(held, made_)) return path_ + ": replaced while it was being written";
    (void)::flock(holder_, LOCK_EX | LOCK_NB);
    if (!writeAll(writer_, data)) return errnoText("write " + path_);
    if (::fchmod(writer_, 0755) != 0) return errnoText("chmod " + path_);
    if (::fsync(writer_) != 0) return errnoText("sync " + path_);
    if (::close(std::exchange(writer_, -1)) != 0) return errnoText("close " + path_);
    return std::nullopt;
  }
  void Keep() { kept_ = true; }
  [[nodiscard]] const std::string& Path() const { return path_; }
  // Whether path names this copy.
  [[nodiscard]] bool At(const std::string& path) const {
    struct stat st {};
    return created_ && ::lstat(path.c_str(), &st) == 0 && sameInode(st, made_);
  }

 private:
  std::string path_;
  int writer_ = -1;
  int holder_ = -1;
  struct stat made_ {};
  bool created_ = false;
  bool kept_ = false;
};

// One installation at a time in this process: a second would swap the executables under the first.
std::atomic<bool> installing{false};

// Keeps errno across the clean-up of a failed operation.
int failWith(int err) {
  errno = err;
  return -1;
}

// Copies the file from into a new file to, with its permission bits, synced and closed: 0, or -1 with errno
// set. A copy that fails half way is removed.
int copyFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return -1;
  struct stat st {};
  if (::fstat(in, &st) != 0) {
    const int err = errno;
    ::close(in);
    return failWith(err);
  }
  // Created exclusively and never through a link, like the staging copy.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    return failWith(err);
  }
  std::vector<char> buf(std::size_t{1} << 16);
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!writeAll(out, {buf.data(), static_cast<std::size_t>(n)})) {
      ok = false;
      break;
    }
  }
  ok = ok && ::fchmod(out, st.st_mode & 0777) == 0 && ::fsync(out) == 0;
  int err = errno;
  if (::close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  ::close(in);
  if (ok) return 0;
  ::unlink(to.c_str());
  return failWith(err);
}

int syncDir(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int rc = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  return rc == 0 ? 0 : failWith(err);
}

}  // namespace

std::string RollbackFailedError::Text() const {
  return "update failed and the previous binary could not be restored automatically: " + Err;
}

bool detail::IsOldBackupName(std::string_view base) {
  return base.size() > 5 && base.starts_with(".") && base.ends_with(".old");
}

// A staging copy's name for the executable's base name: "." + base + ".new-" and the six letters or
// digits the temporary-file facility chose.
bool detail::IsStagingName(std::string_view name, std::string_view base) {
  const std::string prefix = std::string(".").append(base).append(".new-");
  if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::expected<std::string, std::string> ExecutablePath() {
  auto exe = platform::process::ExecutablePath();
  if (!exe) return exe;
  if (detail::IsOldBackupName(baseOf(*exe)))
    return std::unexpected(
        fmt::format("resolved executable \"{}\" is a saved pre-update backup, not the current binary", *exe));
  return exe;
}

std::string detail::OldBinaryPath(const std::string& exe) {
  return dirOf(exe) + "/." + baseOf(exe) + ".old";
}

std::optional<std::string> PreflightWritable() {
  auto exe = ExecutablePath();
  if (!exe) return exe.error();
  const std::string dir = dirOf(*exe);
  std::string tmpl = dir + "/.kestrune-update-XXXXXX";
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return dir + ": " + std::strerror(errno);
  ::close(fd);
  if (::unlink(tmpl.c_str()) != 0) return errnoText("remove " + tmpl);
  return std::nullopt;
}

std::string SwapStep::Text() const {
  switch (Op) {
    case SwapOp::Unlink:
      return "unlink " + From;
    case SwapOp::Link:
      return "link " + From + " " + To;
    case SwapOp::Copy:
      return "copy " + From + " " + To;
    case SwapOp::SyncDir:
      return "sync " + From;
    case SwapOp::Rename:
      break;
  }
  return "rename " + From + " " + To;
}

std::optional<std::string> detail::RunSwapStep(const SwapStep& step) {
  int rc = 0;
  switch (step.Op) {
    case SwapOp::Unlink:
      rc = ::unlink(step.From.c_str());
      break;
    case SwapOp::Link:
      rc = ::link(step.From.c_str(), step.To.c_str());
      break;
    case SwapOp::Copy:
      rc = copyFile(step.From, step.To);
      break;
    case SwapOp::Rename:
      rc = std::rename(step.From.c_str(), step.To.c_str());
      break;
    case SwapOp::SyncDir:
      rc = syncDir(step.From);
      break;
  }
  if (rc != 0) return step.Text() + ": " + std::strerror(errno);
  return std::nullopt;
}

std::optional<ApplyError> detail::Install(std::string_view data, const std::string& exe, const std::string& backup,
                                          const SwapFunc& step) {
  StagingFile staging(dirOf(exe) + "/." + baseOf(exe) + ".new");
  if (auto err = staging.Write(data)) return ApplyError{*err, std::nullopt};
  // The old build keeps the executable's name until the new one replaces it in a single rename, so a kill
  // at any moment leaves a build under that name. Its backup is a second name of it, or a copy where the
  // file system cannot link (another device, no hard links, too many links).
  (void)step({SwapOp::Unlink, backup, {}});
  if (auto linkErr = step({SwapOp::Link, exe, backup})) {
    if (auto copyErr = step({SwapOp::Copy, exe, backup})) return ApplyError{*linkErr + "; " + *copyErr, std::nullopt};
  }
  if (auto err = step({SwapOp::Rename, staging.Path(), exe})) {
    struct stat st {};
    if (::lstat(exe.c_str(), &st) == 0 && !staging.At(exe)) {
      // The old build never left: only its backup goes.
      (void)step({SwapOp::Unlink, backup, {}});
      return ApplyError{*err, std::nullopt};
    }
    if (auto back = step({SwapOp::Rename, backup, exe})) {
      RollbackFailedError rollback{backup, *err};
      return ApplyError{rollback.Text(), rollback};
    }
    return ApplyError{*err, std::nullopt};
  }
  staging.Keep();
  // The swap is over: a directory that cannot be synced is left to the file system's own flushing.
  (void)step({SwapOp::SyncDir, dirOf(exe), {}});
  return std::nullopt;
}

std::optional<ApplyError> detail::ApplyTo(const std::string& exe, const std::string& webURL, const FileInfo& file,
                                          const std::shared_ptr<std::atomic<std::int64_t>>& counter) {
  auto fail = [](std::string text) { return std::optional<ApplyError>(ApplyError{std::move(text), std::nullopt}); };
  if (file.SizeBytes <= 0) return fail(fmt::format("manifest advertises a non-positive size: {}", file.SizeBytes));
  if (file.SizeBytes > MaxDownloadBytes)
    return fail(fmt::format("manifest advertises {} bytes, over the {} byte limit", file.SizeBytes, MaxDownloadBytes));
  if (auto err = detail::RequireSecureURL(webURL)) return fail(*err);
  auto digest = decodeDigest(file.SHA256);
  if (!digest) return fail("invalid checksum in manifest: " + digest.error());
  std::string base = webURL;
  if (!base.empty() && base.back() == '/') base.pop_back();
  auto address = detail::JoinURLPath(base, file.URL);
  if (!address) return fail(address.error());
  auto client = core::request::WebClient();
  if (!client) return fail("no web client");
  if (installing.exchange(true)) return fail("an update is already being installed");
  struct Release {
    ~Release() { installing.store(false); }
  } release;

  const auto deadline = std::chrono::steady_clock::now() + DownloadTime;
  const std::string origin = originOf(*address);
  const auto size = static_cast<std::size_t>(file.SizeBytes);
  std::string body;
  std::string url = *address;
  for (int redirects = 0;; ++redirects) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return fail("download timed out");
    body.clear();
    bool full = false;
    std::int64_t counted = 0;
    core::request::Request req = core::request::FileDownloadGet(url);
    req.Timeout = left;
    // The body is cut after the announced size: bytes beyond it are never read.
    req.Sink = [&](std::string_view chunk) {
      const std::size_t take = std::min(chunk.size(), size - body.size());
      body.append(chunk.substr(0, take));
      counted += static_cast<std::int64_t>(take);
      if (counter) counter->fetch_add(static_cast<std::int64_t>(take));
      if (body.size() < size) return true;
      full = true;
      return take == chunk.size() ? true : false;
    };
    auto answer = client->Do(std::move(req));
    int status = 0;
    std::optional<std::string> location;
    if (answer) {
      status = answer->StatusCode;
      location = answer->Get("Location");
    } else if (full && answer.error().StatusCode != 0) {
      status = answer.error().StatusCode;
    } else {
      return fail(answer.error().Message);
    }
    if (isRedirect(status) && location) {
      // What a redirect carried is not part of the download.
      if (counter) counter->fetch_sub(counted);
      if (redirects >= MaxRedirects) return fail(fmt::format("stopped after {} redirects", MaxRedirects));
      // The address comes from the web site and may end up on the screen.
      const std::string next = platform::text::Clean(resolveLocation(url, *location));
      if (auto err = detail::RequireSecureURL(next)) return fail("refusing redirect: " + *err);
      if (originOf(next) != origin)
        return fail(fmt::format("refusing redirect from \"{}\" to another host: \"{}\"", url, next));
      url = next;
      continue;
    }
    if (status != 200) return fail(fmt::format("download failed with status {}", status));
    break;
  }

  unsigned char got[EVP_MAX_MD_SIZE];
  unsigned int gotLen = 0;
  if (EVP_Digest(body.data(), body.size(), got, &gotLen, EVP_sha256(), nullptr) != 1 || gotLen != 32)
    return fail("cannot compute the SHA-256 digest");
  if (CRYPTO_memcmp(got, digest->data(), 32) != 0)
    return fail(fmt::format("Updated file has wrong checksum. Expected: {}, got: {}", toHex(digest->data(), 32),
                            toHex(got, gotLen)));
  if (auto err = detail::Install(body, exe, detail::OldBinaryPath(exe))) return err;
  detail::RememberSwappedPath(exe);
  return std::nullopt;
}

std::optional<ApplyError> Apply(const std::string& webURL, const FileInfo& file,
                                const std::shared_ptr<std::atomic<std::int64_t>>& counter) {
  auto exe = ExecutablePath();
  if (!exe) return ApplyError{exe.error(), std::nullopt};
  return detail::ApplyTo(*exe, webURL, file, counter);
}

void detail::RememberSwappedPath(const std::string& path) {
  std::lock_guard lock(swappedMu);
  swappedPath = path;
}

std::expected<std::string, std::string> SwappedExecutablePath() {
  {
    std::lock_guard lock(swappedMu);
    if (!swappedPath.empty()) return swappedPath;
  }
  return ExecutablePath();
}

void CleanupOld() {
  auto exe = ExecutablePath();
  if (!exe) return;
  (void)::unlink(detail::OldBinaryPath(*exe).c_str());
}

std::vector<std::string> CleanupStaging() {
  auto exe = ExecutablePath();
  if (!exe) return {};
  return detail::CleanupStagingBeside(*exe);
}

std::vector<std::string> detail::CleanupStagingBeside(const std::string& exe) {
  std::vector<std::string> removed;
  const std::string dir = dirOf(exe);
  const std::string base = baseOf(exe);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return removed;
  const int dfd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    if (!detail::IsStagingName(e->d_name, base)) continue;
    // Never through a link, and only a regular file of this user that no installation holds.
    const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    struct stat now {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dfd, e->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_dev == st.st_dev && now.st_ino == st.st_ino && ::unlinkat(dfd, e->d_name, 0) == 0)
      removed.push_back(dir + "/" + e->d_name);
    ::close(fd);
  }
  ::closedir(d);
  return removed;
}

std::optional<std::string> Restart(int argc, char** argv) {
  auto exe = SwappedExecutablePath();
  if (!exe) return exe.error();
  std::vector<std::string> args{*exe};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return platform::process::Exec(*exe, args);
}

}  // namespace internal::updater
