#pragma once

// Helpers the route handlers share: answers, reading requests, time, and the world's common records.

#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fakeserver/game.h"

namespace fakeserver::util {

using json = nlohmann::ordered_json;
using U64 = unsigned long long;
using I64 = long long;

// ---- answers ----

Answer Bare(int status);
Answer Ok();
Answer Created();
Answer None();
Answer Js(const json& j, int status = 200);
Answer Fail(std::initializer_list<std::string> messages);
Answer Fail(const std::vector<std::string>& messages);
// Not found, with the reason: the client shows it (a bare 404 is kept for the answers that mean "none").
Answer NotFound(const std::string& message);

// ---- reading bodies and queries ----

// Member of a world object, or null when absent.
const json& Get(const json& obj, const char* key);
// Keys match without regard to letter case, as the client's own decoder does.
const json* Field(const json& obj, const std::string& key);
std::optional<I64> GetInt(const json& obj, const std::string& key);
I64 IntOr0(const json& obj, const std::string& key);
std::string Str(const json& obj, const std::string& key);
bool Flag(const json& obj, const std::string& key);
std::optional<std::string> Param(Ctx& c, const std::string& key);
std::optional<U64> UintParam(Ctx& c, const std::string& key);

// ---- time ----

std::time_t Now();
std::string Rfc3339(std::time_t t);
// Reads "YYYY-MM-DDTHH:MM:SS..." (RFC 3339, taken as UTC) or the query form "YYYY-MM-DD HH:MM:SS".
std::optional<std::time_t> ParseTime(const std::string& s);

// ---- world lookups ----

json* ById(json& list, U64 id, const char* key = "ID");
U64 NewId(json& world);
I64 Setting(const json& world, const char* key, I64 fallback);
json ItemResponse(json& world, U64 id);
json LocationResponse(json& world, U64 id);
std::string RaceName(json& world, U64 raceID);
std::string FullName(const json& ch);
json CharacterBasic(json& world, json& ch);
json EquippedItems(json& world, json& ch);
bool HasFeature(json& world, json& ch, const std::string& code);

// ---- money, checked ----

bool MulChecked(I64 a, I64 b, I64& out);
bool Pay(json& ch, I64 amount);
void Earn(json& ch, I64 amount);

// ---- inventories: {"MaxStacks", "Stacks": [{"ID","ItemID","Count"}]} ----

I64 Held(const json& inv, U64 itemID);
void Take(json& inv, U64 itemID, I64 count);
// Adds `count` pieces, filling existing stacks first; changes nothing and returns false when they do not fit.
bool Give(json& world, json& inv, U64 itemID, I64 count);

// ---- tasks: {"Title", "EndsAt", "Reward": [{"ItemID","Count"}], "MoveTo": location, "Fight": {...}} ----

double RemainingHours(const json& world, const json& task);
json TaskResponse(const json& world, const json& task);
bool Busy(const json& ch);
void StartTask(json& world, json& ch, const std::string& title, double hours, json extra = json::object());

// ---- hex and the session's account ----

std::string Hex(const std::vector<unsigned char>& bytes);
U64 AccountId(Ctx& c);

}  // namespace fakeserver::util
