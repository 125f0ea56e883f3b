/*
 * Keeps the translated names of the three targets in file-level state filled by InitTargets, where
 * index i stands for ScriptTarget value i, and answers lookups from that state. Before InitTargets
 * the name list is empty, so GetTarget returns its input unchanged and GetFilteredTargets returns
 * nothing.
 */
#include "core/data/target.h"

#include "quaro/quaro.h"

namespace core::data {

namespace {

std::vector<std::string> targetNames;
std::map<std::string, Target> targetsByName;

}  // namespace

std::string Target::RenderValue() const {
  switch (Value) {
    case 0:
      return quaro::L("Self");
    case 1:
      return quaro::L("Allies");
    case 2:
      return quaro::L("Enemies");
    default:
      return "";
  }
}

void InitTargets() {
  targetNames = {quaro::L("Self"), quaro::L("Allies"), quaro::L("Enemies")};
  targetsByName.clear();
  for (std::size_t i = 0; i < targetNames.size(); ++i) {
    // If two translations came out equal, emplace keeps the first, and the later value gets no
    // entry of its own.
    targetsByName.emplace(targetNames[i], Target{api::ScriptTarget{static_cast<std::int64_t>(i)}});
  }
}

const std::vector<std::string>& TargetNames() {
  return targetNames;
}

Target GetTarget(api::ScriptTarget target) {
  if (target.Value < 0 || static_cast<std::size_t>(target.Value) >= targetNames.size()) return Target{target};
  auto it = targetsByName.find(targetNames[static_cast<std::size_t>(target.Value)]);
  return it != targetsByName.end() ? it->second : Target{target};
}

std::pair<std::vector<std::string>, std::map<std::string, Target>> GetFilteredTargets(bool self, bool allies,
                                                                                      bool enemies) {
  std::vector<std::string> names;
  std::map<std::string, Target> byName;
  const bool allowed[] = {self, allies, enemies};
  // The i < 3 test keeps the index inside allowed whatever the length of the name list.
  for (std::size_t i = 0; i < targetNames.size() && i < 3; ++i) {
    if (!allowed[i]) continue;
    auto it = targetsByName.find(targetNames[i]);
    if (it == targetsByName.end()) continue;
    names.push_back(targetNames[i]);
    byName.emplace(targetNames[i], it->second);
  }
  return {std::move(names), std::move(byName)};
}

}  // namespace core::data
