/*
 * Declares the fight records: offered compositions with their opponents, the body that starts a
 * fight, and a finished fight that carries its full composition and the time it was resolved. Each
 * record gets a FromJson and a ToJson overload.
 */
#pragma once
// Fights on offer and finished fights.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/activities.h"
#include "core/data/api/common.h"

namespace core::data::api {

// One opponent.
struct FightActorResponse {
  std::string Name;
  std::string RaceName;
  std::string Description;
  std::int64_t Power = 0;
  bool SpecialDescription = false;
};

// A fight on offer.
struct FightCompositionResponse {
  std::uint64_t ID = 0;
  // The elaborated "struct" names the type Duration that the includes provide; inside this struct,
  // the member of the same name hides that type.
  struct Duration Duration;
  bool Simple = false;
  std::vector<FightActorResponse> Actors;
};

struct FightStartBody {
  std::uint64_t ID = 0;  // the composition's ID
  std::int64_t Amount = 0;
};

// A finished fight.
struct FightResponse {
  std::uint64_t ID = 0;
  Time ResolvedTimestamp;
  FightCompositionResponse Composition;
  std::int64_t Amount = 0;
};

std::optional<std::string> FromJson(const nlohmann::json& j, FightActorResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, FightCompositionResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, FightStartBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, FightResponse& out);

nlohmann::json ToJson(const FightActorResponse& in);
nlohmann::json ToJson(const FightCompositionResponse& in);
nlohmann::json ToJson(const FightStartBody& in);
nlohmann::json ToJson(const FightResponse& in);

}  // namespace core::data::api
