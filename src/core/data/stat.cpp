/*
 * Builds a StatMap keyed by each server stat's Code.
 */
#include "core/data/stat.h"

namespace core::data {

StatMap NewStatMap(const std::vector<api::CharacterStatResponse>& stats) {
  StatMap m;
  for (const auto& s : stats) m[s.Code] = Stat{s.Name, s.Value, s.MaxValue};
  return m;
}

}  // namespace core::data
