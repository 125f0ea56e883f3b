/*
 * Declares the records exchanged with the game server for sign-in, sign-up, account settings,
 * feedback, languages, races and characters, with a FromJson and a ToJson overload for each. The
 * schemas in account.cpp use the member names as the JSON keys. body.h turns the request bodies
 * among these records into text. Numbers and flags default to zero and false, so a record that is
 * only partly filled still has set values.
 */
#pragma once
// The player's account and characters.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/common.h"
#include "core/data/api/items.h"
#include "core/data/api/world.h"

namespace core::data::api {

// Sent as text by BodyText, and can also be read back through its FromJson overload.
struct AuthLoginBody {
  std::string Email;
  std::string Password;
};

struct AuthSuccessResponse {
  std::string Data;  // the login token of the new session
};

// PasswordConfirm is sent together with Password; nothing in this record checks that the two
// match.
struct AuthSignUpBody {
  std::string Username;
  std::string Email;
  std::string Password;
  std::string PasswordConfirm;
};

// The player's account.
struct UserResponse {
  std::uint64_t ID = 0;
  std::string Username;
  std::string Email;
  std::string FirstName;
  std::string LastName;
  std::string LanguageCode;
  bool WantsNewsletter = false;
  bool IsAdmin = false;
  Time CreatedAt;
  Time UpdatedAt;
  // Optional, unlike CreatedAt and UpdatedAt.
  std::optional<Time> LastLoginAt;
  std::int64_t AllowedCharacterCount = 0;
};

// Carries only the two settings that the settings request changes.
struct UserSettingsBody {
  bool WantsNewsletter = false;
  std::string LanguageCode;
};

struct SendFeedbackBody {
  std::string Subject;
  std::string Message;
  FeedbackKind Kind;
  PlatformName Platform;
};

// A language the server offers.
struct LanguageResponse {
  std::uint64_t ID = 0;
  std::string Name;
  std::string Code;
};

// A character summary.
struct CharacterBasicResponse {
  std::uint64_t ID = 0;
  std::string RaceName;
  std::string FirstName;
  std::string LastName;
  std::string LocationName;
  std::string Gender;  // display text from the server
};

// Adds the title of the current activity after the summary fields.
struct CharacterBasicWithActivityResponse : CharacterBasicResponse {
  std::string CurrentActivityTitle;
};

struct CharacterStatResponse {
  std::string Code;
  std::string Name;
  std::int64_t Value = 0;
  std::int64_t MaxValue = 0;
};

struct CharacterSkillResponse {
  std::string Code;
  std::string Name;
  bool IsFightingSkill = false;
  std::int64_t Level = 0;
  std::int64_t CurrentXp = 0;
  std::int64_t NextLevelXp = 0;
};

// The active character in full.
struct CharacterInfoResponse {
  std::uint64_t ID = 0;
  std::string FirstName;
  std::string LastName;
  std::string RaceName;
  std::string Gender;
  std::int64_t Power = 0;
  Bytes ScriptID;  // the active combat script
  std::vector<CharacterStatResponse> Stats;
  std::vector<CharacterSkillResponse> Skills;
  std::vector<ItemResponse> Equipments;  // the equipped items
  LocationResponse Location;
  LocationResponse RespawnLocation;
};

// Another character's sheet.
struct CharacterInspectResponse : CharacterBasicResponse {
  // Has the sheet's lists but, unlike CharacterInfoResponse, no Power, ScriptID or locations.
  std::vector<CharacterStatResponse> Stats;
  std::vector<CharacterSkillResponse> Skills;
  std::vector<ItemResponse> Equipments;
};

struct CharacterCreateBody {
  std::string FirstName;
  std::string LastName;
  std::uint64_t RaceID = 0;
  std::int64_t Gender = 0;  // 1 male, 2 female, 0 for a race without genders
};

struct RaceResponse {
  std::uint64_t ID = 0;
  std::string Name;
  std::string Description;
  // A full LocationResponse from world.h, like a character's Location and RespawnLocation.
  LocationResponse StartingLocation;
  // When false, CharacterCreateBody::Gender is sent as 0.
  bool HasGender = false;
};

// The form of the equipment slots list.
struct BasicInfoResponse {
  std::uint64_t ID = 0;
  std::string Code;
  std::string Name;
};

struct CurrencyResponse {
  // A CurrencyCode from common.h rather than a plain string.
  CurrencyCode Code;
  std::int64_t Amount = 0;
};

// One overload per record. nlohmann::json is only forward-declared here, so code that builds or
// reads the json needs the full library header.
std::optional<std::string> FromJson(const nlohmann::json& j, AuthLoginBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, AuthSuccessResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, AuthSignUpBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, UserResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, UserSettingsBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, SendFeedbackBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, LanguageResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, CharacterBasicResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, CharacterBasicWithActivityResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, CharacterStatResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, CharacterSkillResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, CharacterInfoResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, CharacterInspectResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, CharacterCreateBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, RaceResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, BasicInfoResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, CurrencyResponse& out);

// The write side of the same schemas; for each record it covers the same fields as FromJson.
nlohmann::json ToJson(const AuthLoginBody& in);
nlohmann::json ToJson(const AuthSuccessResponse& in);
nlohmann::json ToJson(const AuthSignUpBody& in);
nlohmann::json ToJson(const UserResponse& in);
nlohmann::json ToJson(const UserSettingsBody& in);
nlohmann::json ToJson(const SendFeedbackBody& in);
nlohmann::json ToJson(const LanguageResponse& in);
nlohmann::json ToJson(const CharacterBasicResponse& in);
nlohmann::json ToJson(const CharacterBasicWithActivityResponse& in);
nlohmann::json ToJson(const CharacterStatResponse& in);
nlohmann::json ToJson(const CharacterSkillResponse& in);
nlohmann::json ToJson(const CharacterInfoResponse& in);
nlohmann::json ToJson(const CharacterInspectResponse& in);
nlohmann::json ToJson(const CharacterCreateBody& in);
nlohmann::json ToJson(const RaceResponse& in);
nlohmann::json ToJson(const BasicInfoResponse& in);
nlohmann::json ToJson(const CurrencyResponse& in);

}  // namespace core::data::api
