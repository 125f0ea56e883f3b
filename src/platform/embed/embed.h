#pragma once
// Files compiled into the program, looked up by their path under src/ ("translations/en.json").
// A module embeds files with kestrune_embed(TARGET <module> FUNCTION <name> FILES ...), which
// generates `const platform::embed::FS& <name>()` into that module; the module declares and calls it.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace platform::embed {

struct File {
  std::string Path;       // "translations/en.json"
  std::string_view Data;  // bytes that outlive the FS (static arrays, or the test's own strings)
};

class FS {
 public:
  FS() = default;
  explicit FS(std::vector<File> files);

  // The file's bytes, or an error text when there is no such file.
  [[nodiscard]] std::expected<std::string_view, std::string> ReadFile(std::string_view path) const;
  // The names of the files and directories right under dir, sorted; an error when dir holds nothing.
  [[nodiscard]] std::expected<std::vector<std::string>, std::string> ReadDir(std::string_view dir) const;

 private:
  std::vector<File> files_;  // sorted by path
};

}  // namespace platform::embed
