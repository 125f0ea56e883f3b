#pragma once
// The three targets of a combat-script rule with their translated names.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/data/api/common.h"

namespace core::data {

struct Target : api::ScriptTarget {
  // "Self", "Allies" or "Enemies" in the current language; "" for any other value.
  [[nodiscard]] std::string RenderValue() const;
};

// Fills the target names in the current language; they keep it after a change of language.
void InitTargets();

// The names in the order self, allies, enemies (empty before InitTargets).
const std::vector<std::string>& TargetNames();

// The target of that value; a value other than 0, 1 or 2 comes back as it is.
Target GetTarget(api::ScriptTarget target);

// The allowed names in the order self, allies, enemies, and the target of each.
std::pair<std::vector<std::string>, std::map<std::string, Target>> GetFilteredTargets(bool self, bool allies,
                                                                                      bool enemies);

}  // namespace core::data
