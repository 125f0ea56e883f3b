#pragma once
// A settings store over one TOML file: defaults, typed get and set in memory, read, write all,
// write only when missing. Writes are atomic (temporary file + rename) with mode 0600.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace platform::settings {

using Value = std::variant<std::string, bool, std::int64_t>;

struct ReadError {
  bool NotFound = false;  // the file does not exist; anything else is a read or parse failure
  std::string Message;
};

class Store {
 public:
  // The file is dir + "/" + name + ".toml".
  void SetFile(std::string dir, std::string name);
  [[nodiscard]] std::string Path() const;

  void SetDefault(const std::string& key, Value value);
  void Set(const std::string& key, Value value);

  // Typed reads: the set value, else the file's, else the default; a value of another type
  // counts as absent.
  [[nodiscard]] std::string GetString(const std::string& key) const;
  [[nodiscard]] bool GetBool(const std::string& key) const;
  [[nodiscard]] std::int64_t GetInt(const std::string& key) const;

  std::optional<ReadError> Read();
  // Writes every known key (defaults included); error text on failure.
  std::optional<std::string> Write() const;
  // Writes only when no file exists yet.
  std::optional<std::string> WriteIfMissing() const;

  // Forgets every value and default (tests).
  void Clear();

 private:
  [[nodiscard]] const Value* find(const std::string& key) const;

  std::string dir_, name_;
  std::map<std::string, Value> defaults_, values_;
};

// Writes data to path atomically: a temporary file in the same directory, mode 0600, flushed,
// then renamed over the target. Where path is a symbolic link, the file it leads to is written the
// same way (the temporary file beside it) and the link stays. An error names the file (or the link
// or directory on its way) and what could not be done with it.
std::optional<std::string> WriteFileAtomic(const std::string& path, const std::string& data);

}  // namespace platform::settings
