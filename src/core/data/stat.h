#pragma once
// A character's stats by code.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/data/api/account.h"

namespace core::data {

struct Stat {
  std::string Name;
  std::int64_t Value = 0;
  std::int64_t MaxValue = 0;
};

using StatCode = std::string;
using StatMap = std::map<StatCode, Stat>;

// One entry per code; a later stat of the same code replaces an earlier one.
StatMap NewStatMap(const std::vector<api::CharacterStatResponse>& stats);

}  // namespace core::data
