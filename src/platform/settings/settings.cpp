/*
 * Keeps defaults and set values in two maps and serves typed reads from the set value first, then
 * the default. Read merges a TOML file's strings, booleans and integers into the set values, and
 * Write merges defaults and set values and hands the text to WriteFileAtomic. WriteFileAtomic
 * follows a chain of symbolic links with writeTarget, writes a temporary file beside the final
 * one, flushes it and renames it over. SetFile must come before Read or Write, since Path is built
 * from its two parts.
 */
#include "platform/settings/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <toml++/toml.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <expected>
#include <random>
#include <sstream>

namespace platform::settings {

namespace {

// Gives "what: reason", e.g. "cannot read /x.toml: Permission denied".
std::string failure(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

// "a" gives ".", "/a" gives "/", and "x/y/z" gives "x/y".
std::string parentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write of path lands in: path itself, or, where path is a symbolic link (a settings file
// kept with other dotfiles), the file its chain of links ends at, which need not exist yet. Replacing
// the link itself would cut it off from the file it stands for.
std::expected<std::string, std::string> writeTarget(const std::string& path) {
  std::string at = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) {
      // A missing file at any hop is the target: a dangling link is saved by creating the file it
      // names.
      if (errno == ENOENT) return at;
      const std::string through = at == path ? "" : " through its link to " + at;
      return std::unexpected(failure("cannot save " + path + through, errno));
    }
    if (!S_ISLNK(st.st_mode)) return at;
    // After 40 links the chain is given up with ELOOP, which also ends a loop of links.
    if (hops == 40) return std::unexpected(failure("cannot save " + path + " through its links", ELOOP));
    std::string target(PATH_MAX, '\0');
    // readlink does not terminate its output, so the length it returns sizes the string.
    const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
    if (n < 0) return std::unexpected(failure("cannot read the link " + at + " to save " + path, errno));
    target.resize(static_cast<std::size_t>(n));
    // A relative target is taken from the link's directory: the link /h/.config/a.toml pointing to
    // ../dots/a.toml leads to /h/.config/../dots/a.toml.
    at = !target.empty() && target.front() == '/' ? target : parentOf(at) + "/" + target;
  }
}

}  // namespace

void Store::SetFile(std::string dir, std::string name) {
  dir_ = std::move(dir);
  name_ = std::move(name);
}

std::string Store::Path() const {
  return dir_ + "/" + name_ + ".toml";
}

void Store::SetDefault(const std::string& key, Value value) {
  defaults_[key] = std::move(value);
}

void Store::Set(const std::string& key, Value value) {
  values_[key] = std::move(value);
}

// The returned pointer points into a map and stays valid only until that map changes.
const Value* Store::find(const std::string& key) const {
  if (auto it = values_.find(key); it != values_.end()) return &it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
  return nullptr;
}

// When the set value is not a string, a string default is used instead: a key set to true with the
// default "x" reads "x"; with no string anywhere it reads "".
std::string Store::GetString(const std::string& key) const {
  const Value* v = find(key);
  if (v == nullptr) return {};
  if (const auto* s = std::get_if<std::string>(v)) return *s;
  if (auto it = defaults_.find(key); it != defaults_.end())
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return {};
}

// Same fallback as GetString: a value of another type yields a boolean default, else false.
bool Store::GetBool(const std::string& key) const {
  const Value* v = find(key);
  if (v == nullptr) return false;
  if (const auto* b = std::get_if<bool>(v)) return *b;
  if (auto it = defaults_.find(key); it != defaults_.end())
    if (const auto* b = std::get_if<bool>(&it->second)) return *b;
  return false;
}

// Same fallback: a value of another type yields an integer default, else 0.
std::int64_t Store::GetInt(const std::string& key) const {
  const Value* v = find(key);
  if (v == nullptr) return 0;
  if (const auto* i = std::get_if<std::int64_t>(v)) return *i;
  if (auto it = defaults_.find(key); it != defaults_.end())
    if (const auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  return 0;
}

// A missing file is the only case with NotFound set. File values overwrite set values of the same
// key, keys absent from the file keep theirs, and floats, arrays, tables and dates are skipped.
std::optional<ReadError> Store::Read() {
  const std::string path = Path();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return ReadError{true, "config file not found"};
    return ReadError{false, failure("cannot read " + path, errno)};
  }
  if (S_ISDIR(st.st_mode)) return ReadError{false, failure("cannot read " + path, EISDIR)};
  // Opened here, so that a file the client may not read says so rather than what the parser makes of it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadError{false, failure("cannot read " + path, errno)};
  ::close(fd);
  toml::table table;
  try {
    // Syntax errors are thrown as parse_error and reported with their description and starting
    // position; the maps are left as they were.
    table = toml::parse_file(path);
  } catch (const toml::parse_error& e) {
    std::ostringstream os;
    os << path << ": " << e.description() << " (" << e.source().begin << ")";
    return ReadError{false, os.str()};
  }
  for (const auto& [k, node] : table) {
    std::string key(k.str());
    if (auto s = node.value<std::string>(); s && node.is_string()) {
      values_[key] = *s;
    } else if (auto b = node.is_boolean() ? node.value<bool>() : std::nullopt) {
      values_[key] = *b;
    } else if (auto i = node.is_integer() ? node.value<std::int64_t>() : std::nullopt) {
      values_[key] = *i;
    }
  }
  return std::nullopt;
}

// Set values overlay defaults, so every known key is written; a value set with another type than
// its default is written with the set type.
std::optional<std::string> Store::Write() const {
  toml::table table;
  std::map<std::string, Value> all = defaults_;
  for (const auto& [k, v] : values_) all[k] = v;
  for (const auto& [k, v] : all) {
    std::visit([&table, &k](const auto& x) { table.insert_or_assign(k, x); }, v);
  }
  std::ostringstream os;
  os << table << '\n';
  return WriteFileAtomic(Path(), os.str());
}

std::optional<std::string> Store::WriteIfMissing() const {
  // A link to a file not made yet counts as missing: the write makes its target.
  struct stat st {};
  // stat follows links, so an existing target counts as present; any stat failure, not only
  // ENOENT, lets the write go ahead.
  if (::stat(Path().c_str(), &st) == 0) return std::string("config file already exists");
  return Write();
}

void Store::Clear() {
  defaults_.clear();
  values_.clear();
}

// The temporary file sits beside the final one, so the rename stays within one filesystem and
// readers see either the old content or the new.
std::optional<std::string> WriteFileAtomic(const std::string& path, const std::string& data) {
  const auto target = writeTarget(path);
  if (!target) return target.error();
  const std::string& file = *target;
  std::random_device rd;
  // The random suffix, together with O_EXCL, makes a name already taken fail instead of being
  // reused.
  std::string tmp = file + ".tmp-" + std::to_string(rd());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // The messages name the file alone: the temporary one is gone when they are read, and a player reads them
  // on one status line.
  if (fd < 0) return failure("cannot create a file beside " + file, errno);
  std::string_view rest = data;
  while (!rest.empty()) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    // An interrupted write is retried; a write of zero bytes is reported as EIO.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string err = failure("cannot write " + file, n == 0 ? EIO : errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return err;
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
  std::string err;
  // The first of the fsync and close errors is reported, and the temporary file is removed.
  if (::fsync(fd) != 0) err = failure("cannot write " + file, errno);
  if (::close(fd) != 0 && err.empty()) err = failure("cannot write " + file, errno);
  if (!err.empty()) {
    ::unlink(tmp.c_str());
    return err;
  }
  // rename replaces the target, and the new file carries mode 0600 whatever mode the old one had.
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    err = failure("cannot replace " + file, errno);
    ::unlink(tmp.c_str());
    return err;
  }
  return std::nullopt;
}

}  // namespace platform::settings
