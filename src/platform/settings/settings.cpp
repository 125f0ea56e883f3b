#include "platform/settings/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <toml++/toml.h>
#include <cerrno>
#include <cstring>
#include <random>
#include <sstream>

namespace platform::settings {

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

const Value* Store::find(const std::string& key) const {
  if (auto it = values_.find(key); it != values_.end()) return &it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
  return nullptr;
}

std::string Store::GetString(const std::string& key) const {
  const Value* v = find(key);
  if (v == nullptr) return {};
  if (const auto* s = std::get_if<std::string>(v)) return *s;
  if (auto it = defaults_.find(key); it != defaults_.end())
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return {};
}

bool Store::GetBool(const std::string& key) const {
  const Value* v = find(key);
  if (v == nullptr) return false;
  if (const auto* b = std::get_if<bool>(v)) return *b;
  if (auto it = defaults_.find(key); it != defaults_.end())
    if (const auto* b = std::get_if<bool>(&it->second)) return *b;
  return false;
}

std::int64_t Store::GetInt(const std::string& key) const {
  const Value* v = find(key);
  if (v == nullptr) return 0;
  if (const auto* i = std::get_if<std::int64_t>(v)) return *i;
  if (auto it = defaults_.find(key); it != defaults_.end())
    if (const auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  return 0;
}

std::optional<ReadError> Store::Read() {
  struct stat st {};
  if (::stat(Path().c_str(), &st) != 0) {
    if (errno == ENOENT) return ReadError{true, "config file not found"};
    return ReadError{false, std::strerror(errno)};
  }
  toml::table table;
  try {
    table = toml::parse_file(Path());
  } catch (const toml::parse_error& e) {
    std::ostringstream os;
    os << e.description() << " (" << e.source().begin << ")";
    return ReadError{false, os.str()};
  }
  for (const auto& [k, node] : table) {
    std::string key(k.str());
    if (auto s = node.value<std::string>(); s && node.is_string()) {
      values_[key] = *s;
    } else if (node.is_boolean()) {
      values_[key] = *node.value<bool>();
    } else if (node.is_integer()) {
      values_[key] = *node.value<std::int64_t>();
    }
  }
  return std::nullopt;
}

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
  struct stat st {};
  if (::lstat(Path().c_str(), &st) == 0) return std::string("config file already exists");
  return Write();
}

void Store::Clear() {
  defaults_.clear();
  values_.clear();
}

std::optional<std::string> WriteFileAtomic(const std::string& path, const std::string& data) {
  std::random_device rd;
  std::string tmp = path + ".tmp-" + std::to_string(rd());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::string(std::strerror(errno));
  std::string_view rest = data;
  while (!rest.empty()) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string err = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return err;
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
  std::string err;
  if (::fsync(fd) != 0) err = std::strerror(errno);
  if (::close(fd) != 0 && err.empty()) err = std::strerror(errno);
  if (!err.empty()) {
    ::unlink(tmp.c_str());
    return err;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    err = std::strerror(errno);
    ::unlink(tmp.c_str());
    return err;
  }
  return std::nullopt;
}

}  // namespace platform::settings
