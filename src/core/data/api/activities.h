/*
 * Declares the records for skills, activities with their offered durations, and crafting recipes,
 * with a FromJson and a ToJson overload for each. An activity carries a template of durations. The
 * player starts an activity by sending its ID plus the ID of one DurationResponse. A craft is
 * started with a recipe ID and a repeat count.
 */
#pragma once
// Activities and crafting.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/items.h"

namespace core::data::api {

struct SkillResponse {
  std::uint64_t ID = 0;
  std::string Code;
  std::string Name;
  std::string Description;
  bool IsFightingSkill = false;
  std::int64_t MaxLevel = 0;
};

// One duration on offer.
struct DurationResponse {
  std::uint64_t ID = 0;
  double Duration = 0;  // hours
};

// The named set of durations an activity offers.
struct DurationTemplateResponse {
  std::uint64_t ID = 0;
  std::string Name;
  // The choices offered; a start request sends back the ID of one of these elements.
  std::vector<DurationResponse> Durations;
};

struct ActivityResponse {
  std::uint64_t ID = 0;
  std::string Name;
  std::string Description;
  SkillResponse Skill;
  std::int64_t Price = 0;
  DurationTemplateResponse Duration;
};

struct ActivityStartBody {
  std::uint64_t ActivityID = 0;
  std::uint64_t DurationID = 0;  // the ID of the chosen DurationResponse
};

// The length of a craft or of a fight.
struct Duration {
  std::uint64_t ID = 0;
  double Duration = 0;  // hours
};

struct IngredientResponse {
  ItemResponse Item;
  std::int64_t Amount = 0;
};

struct RecipeResponse {
  std::uint64_t ID = 0;
  std::string Name;
  std::string Description;
  std::vector<IngredientResponse> Ingredients;
  SkillResponse Skill;
  // The struct keyword is needed: a plain Duration here names the type while a member of the same
  // name is declared, which changes what the name means inside the class.
  struct Duration Duration;
  std::int64_t Amount = 0;
  ItemResponse Item;  // the product
};

struct CraftStartBody {
  std::uint64_t RecipeID = 0;
  std::int64_t Amount = 0;  // how many times to craft
};

struct MaxCraftableAmount {
  std::uint64_t RecipeID = 0;
  std::int64_t Amount = 0;  // the largest amount that can be crafted now
};

// As in the other record headers, each record gets one overload pair, and the json type is only
// forward-declared.
std::optional<std::string> FromJson(const nlohmann::json& j, SkillResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, DurationResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, DurationTemplateResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ActivityResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ActivityStartBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, Duration& out);
std::optional<std::string> FromJson(const nlohmann::json& j, IngredientResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, RecipeResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, CraftStartBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, MaxCraftableAmount& out);

nlohmann::json ToJson(const SkillResponse& in);
nlohmann::json ToJson(const DurationResponse& in);
nlohmann::json ToJson(const DurationTemplateResponse& in);
nlohmann::json ToJson(const ActivityResponse& in);
nlohmann::json ToJson(const ActivityStartBody& in);
nlohmann::json ToJson(const Duration& in);
nlohmann::json ToJson(const IngredientResponse& in);
nlohmann::json ToJson(const RecipeResponse& in);
nlohmann::json ToJson(const CraftStartBody& in);
nlohmann::json ToJson(const MaxCraftableAmount& in);

}  // namespace core::data::api
