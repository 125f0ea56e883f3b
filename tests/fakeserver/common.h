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
using u64 = unsigned long long;
using i64 = long long;

// ---- answers ----

Answer bare(int status);
Answer ok();
Answer created();
Answer none();
Answer js(const json& j, int status = 200);
Answer fail(std::initializer_list<std::string> messages);
Answer fail(const std::vector<std::string>& messages);
// Not found, with the reason: the client shows it (a bare 404 is kept for the answers that mean "none").
Answer notFound(const std::string& message);

// ---- reading bodies and queries ----

// Member of a world object, or null when absent.
const json& get(const json& obj, const char* key);
// Keys match without regard to letter case, as the client's own decoder does.
const json* field(const json& obj, const std::string& key);
std::optional<i64> getInt(const json& obj, const std::string& key);
i64 intOr0(const json& obj, const std::string& key);
std::string str(const json& obj, const std::string& key);
bool flag(const json& obj, const std::string& key);
std::optional<std::string> param(Ctx& c, const std::string& key);
std::optional<u64> uintParam(Ctx& c, const std::string& key);

// ---- time ----

std::time_t now();
std::string rfc3339(std::time_t t);
// Reads "YYYY-MM-DDTHH:MM:SS..." (RFC 3339, taken as UTC) or the query form "YYYY-MM-DD HH:MM:SS".
std::optional<std::time_t> parseTime(const std::string& s);

// ---- world lookups ----

json* byID(json& list, u64 id, const char* key = "ID");
u64 newID(json& world);
i64 setting(const json& world, const char* key, i64 fallback);
json itemResponse(json& world, u64 id);
json locationResponse(json& world, u64 id);
std::string raceName(json& world, u64 raceID);
std::string fullName(const json& ch);
json characterBasic(json& world, json& ch);
json equippedItems(json& world, json& ch);
bool hasFeature(json& world, json& ch, const std::string& code);

// ---- money, checked ----

bool mulChecked(i64 a, i64 b, i64& out);
bool pay(json& ch, i64 amount);
void earn(json& ch, i64 amount);

// ---- inventories: {"MaxStacks", "Stacks": [{"ID","ItemID","Count"}]} ----

i64 held(const json& inv, u64 itemID);
void take(json& inv, u64 itemID, i64 count);
// Adds `count` pieces, filling existing stacks first; changes nothing and returns false when they do not fit.
bool give(json& world, json& inv, u64 itemID, i64 count);

// ---- tasks: {"Title", "EndsAt", "Reward": [{"ItemID","Count"}], "MoveTo": location, "Fight": {...}} ----

double remainingHours(const json& world, const json& task);
json taskResponse(const json& world, const json& task);
bool busy(const json& ch);
void startTask(json& world, json& ch, const std::string& title, double hours, json extra = json::object());

// ---- hex and the session's account ----

std::string hex(const std::vector<unsigned char>& bytes);
u64 accountID(Ctx& c);

}  // namespace fakeserver::util
