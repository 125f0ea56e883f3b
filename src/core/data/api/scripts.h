#pragma once
// Combat scripts, their rules, rule types and abilities.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/common.h"

namespace core::data::api {

struct AbilityResponse {
  std::uint64_t ID = 0;
  std::string Code;
  std::string Name;
  std::string Description;
  std::string SkillName;
  std::int64_t SkillLevelMin = 0;
  std::int64_t SkillLevelMax = 0;
  std::string Dice;
  std::int64_t Cooldown = 0;
  std::int64_t ManaCost = 0;
  bool TargetGroup = false;  // the ability acts on a group
  bool CanTargetEnemies = false;
  bool CanTargetAllies = false;
  bool CanTargetSelf = false;
  std::vector<std::string> Conditions;
};

// A script summary.
struct ScriptBasicResponse {
  Bytes ID;
  std::string Name;
  std::string Description;
  std::string AuthorName;
  bool IsPrivate = false;
  bool IsEditable = false;
  bool IsDuplicated = false;
};

// One parameter value of a rule.
struct ScriptRuleTypeParam {
  std::string Identifier;
  std::string Value;
};

// One rule, sent and received.
struct ScriptRuleBody {
  std::int64_t Order = 0;  // from 1
  std::string RuleTypeCode;
  std::optional<ScriptTarget> RuleTypeTarget;  // absent when the rule type takes no target
  std::string AbilityCode;
  ScriptTarget AbilityTarget;
  std::vector<ScriptRuleTypeParam> Parameters;
};

// A script in full.
struct ScriptResponse : ScriptBasicResponse {
  std::vector<ScriptRuleBody> Rules;
};

// A script to save; an empty ID saves a new script.
struct ScriptBody {
  Bytes ID;
  std::string Name;
  std::string Description;
  bool IsPrivate = false;
  std::vector<ScriptRuleBody> Rules;
};

struct ScriptRuleTypeResponse {
  std::string Code;
  std::string Name;
  std::string Description;
};

struct ScriptRuleTypePossibleValue {
  std::string Key;    // what a rule stores and sends as the parameter's Value
  std::string Value;  // what the player sees
};

// The description of one parameter of a rule type.
struct ScriptRuleTypeStructParam {
  std::string Name;
  std::string Identifier;
  std::uint64_t Type = 0;                                   // not interpreted by the client
  std::vector<ScriptRuleTypePossibleValue> PossibleValues;  // empty for free text
};

struct ScriptCountResponse {
  std::int64_t Current = 0;  // the player's own scripts
  std::int64_t Max = 0;
};

struct ScriptSetActiveResponse {
  bool ScriptActivated = false;
  std::string WarningMessage;
};

std::optional<std::string> FromJson(const nlohmann::json& j, AbilityResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ScriptBasicResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ScriptRuleTypeParam& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ScriptRuleBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ScriptResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ScriptBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ScriptRuleTypeResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ScriptRuleTypePossibleValue& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ScriptRuleTypeStructParam& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ScriptCountResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ScriptSetActiveResponse& out);

nlohmann::json ToJson(const AbilityResponse& in);
nlohmann::json ToJson(const ScriptBasicResponse& in);
nlohmann::json ToJson(const ScriptRuleTypeParam& in);
nlohmann::json ToJson(const ScriptRuleBody& in);
nlohmann::json ToJson(const ScriptResponse& in);
nlohmann::json ToJson(const ScriptBody& in);
nlohmann::json ToJson(const ScriptRuleTypeResponse& in);
nlohmann::json ToJson(const ScriptRuleTypePossibleValue& in);
nlohmann::json ToJson(const ScriptRuleTypeStructParam& in);
nlohmann::json ToJson(const ScriptCountResponse& in);
nlohmann::json ToJson(const ScriptSetActiveResponse& in);

}  // namespace core::data::api
