/*
 * Serves read-only files held in memory. The constructor sorts them by path once, so ReadFile can
 * use a binary search and ReadDir can collect entry names in one scan. Both functions normalize a
 * path by trimming its leading and trailing slashes.
 */
#include "platform/embed/embed.h"

#include <algorithm>
#include <utility>

namespace platform::embed {

namespace {

std::string_view trimSlashes(std::string_view p) {
  while (!p.empty() && p.front() == '/') p.remove_prefix(1);
  while (!p.empty() && p.back() == '/') p.remove_suffix(1);
  // Both "." and "/" trim to the empty path, which means the root, so ReadDir lists the top level
  // for either.
  if (p == ".") return {};
  return p;
}

}  // namespace

FS::FS(std::vector<File> files) : files_(std::move(files)) {
  std::ranges::sort(files_, {}, &File::Path);
}

std::expected<std::string_view, std::string> FS::ReadFile(std::string_view path) const {
  const std::string_view want = trimSlashes(path);
  // lower_bound returns the first path not less than want, so the exact comparison below is still
  // needed to confirm a match.
  auto it = std::ranges::lower_bound(files_, want, {}, [](const File& f) { return std::string_view(f.Path); });
  if (it == files_.end() || it->Path != want) {
    return std::unexpected("open " + std::string(path) + ": file does not exist");
  }
  return it->Data;
}

std::expected<std::vector<std::string>, std::string> FS::ReadDir(std::string_view dir) const {
  const std::string_view d = trimSlashes(dir);
  const std::string prefix = d.empty() ? std::string() : std::string(d) + "/";
  std::vector<std::string> names;
  for (const File& f : files_) {
    std::string_view p = f.Path;
    if (!p.starts_with(prefix)) continue;
    p.remove_prefix(prefix.size());
    // Keeps only the first segment after the prefix. For example, "a/b/c" under "a" gives "b", so
    // a directory shows up once per file inside it until the repeats are dropped.
    std::string name(p.substr(0, p.find('/')));
    if (names.empty() || names.back() != name) names.push_back(std::move(name));
  }
  if (names.empty()) return std::unexpected("open " + std::string(dir) + ": file does not exist");
  // Paths are sorted, but "a/x" sorts after "a.json", so directories need a sort of their own.
  std::ranges::sort(names);
  // Sorting can reorder the collected names; unique then drops any repeats that are left next to
  // each other.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace platform::embed
