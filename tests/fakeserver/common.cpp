/*
 * Helpers for the fake server's handlers. They build HTTP answers, including the 400/404 error
 * shape with an Errors list of Message objects, and read JSON bodies and query parameters with
 * case-insensitive keys. Most of them read or change one shared world JSON: records found by id,
 * fresh ids drawn from its nextID counter, and settings such as secondsPerHour. Characters keep
 * their money, inventory stacks and a running task as plain JSON fields, so Pay, Give and
 * StartTask change the world in place. Give also draws stack ids from the world, so adding items
 * advances nextID.
 */
#include "fakeserver/common.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace fakeserver::util {

// ---- answers ----

Answer Bare(int status) {
  // Only the status is set here: no content type and no body.
  return Answer{status, "", "", {}};
}
Answer Ok() {
  return Bare(200);
}
Answer Created() {
  return Bare(201);
}
Answer None() {
  return Bare(404);
}
Answer Js(const json& j, int status) {
  return Answer{status, "application/json", j.dump(), {}};
}

// Each message becomes one {"Message": ...} entry in the Errors array, in the given order. The
// overload below builds the same shape.
Answer Fail(std::initializer_list<std::string> messages) {
  json errors = json::array();
  for (auto& m : messages) errors.push_back({{"Message", m}});
  return Js({{"Errors", errors}}, 400);
}
Answer Fail(const std::vector<std::string>& messages) {
  json errors = json::array();
  for (auto& m : messages) errors.push_back({{"Message", m}});
  return Js({{"Errors", errors}}, 400);
}
// Not found, with the reason: the client shows it (a bare 404 is kept for the answers that mean "none").
Answer NotFound(const std::string& message) {
  return Js({{"Errors", json::array({{{"Message", message}}})}}, 404);
}

// ---- reading bodies and queries ----

// Member of a world object, or null when absent (a const lookup of a missing key would be undefined).
const json& Get(const json& obj, const char* key) {
  // A static null lets the function return a reference that stays valid after the call.
  static const json null;
  if (!obj.is_object()) return null;
  auto it = obj.find(key);
  return it == obj.end() ? null : *it;
}

// Keys match without regard to letter case, as the client's own decoder does.
const json* Field(const json& obj, const std::string& key) {
  if (!obj.is_object()) return nullptr;
  // An exact match is tried first. Only then does a case-insensitive scan run, returning the first
  // key it meets in the object's iteration order.
  if (auto it = obj.find(key); it != obj.end()) return &*it;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& k = it.key();
    // Comparing sizes first keeps std::equal from reading past the end of the shorter key.
    if (k.size() == key.size() && std::equal(k.begin(), k.end(), key.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return &*it;
  }
  return nullptr;
}

std::optional<I64> GetInt(const json& obj, const std::string& key) {
  const json* f = Field(obj, key);
  // A value such as 3.0 or "3" is not an integer, so it counts as absent.
  if (!f || !f->is_number_integer()) return std::nullopt;
  return f->get<I64>();
}
I64 IntOr0(const json& obj, const std::string& key) {
  return GetInt(obj, key).value_or(0);
}
std::string Str(const json& obj, const std::string& key) {
  const json* f = Field(obj, key);
  return f && f->is_string() ? f->get<std::string>() : std::string();
}
bool Flag(const json& obj, const std::string& key) {
  const json* f = Field(obj, key);
  return f && f->is_boolean() && f->get<bool>();
}

std::optional<std::string> Param(Ctx& c, const std::string& key) {
  auto it = c.query.find(key);
  if (it == c.query.end()) return std::nullopt;
  return it->second;
}

std::optional<U64> UintParam(Ctx& c, const std::string& key) {
  auto v = Param(c, key);
  // At most 19 digits keeps std::stoull from overflowing: 9999999999999999999 is below 2^64, which
  // has 20 digits. Signs, spaces and an empty value all give nullopt.
  if (!v || v->empty() || v->size() > 19 || !std::all_of(v->begin(), v->end(), ::isdigit)) return std::nullopt;
  return std::stoull(*v);
}

// ---- time ----

std::time_t Now() {
  return std::time(nullptr);
}

std::string Rfc3339(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  // The formatted text is 20 characters plus the terminator, well within 32.
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Reads "YYYY-MM-DDTHH:MM:SS..." (RFC 3339, taken as UTC) or the query form "YYYY-MM-DD HH:MM:SS".
std::optional<std::time_t> ParseTime(const std::string& s) {
  std::tm tm{};
  // 19 is the length of "YYYY-MM-DDTHH:MM:SS". Anything after it, such as fractions or an offset,
  // is ignored.
  if (s.size() < 19) return std::nullopt;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d%*1c%2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                  &tm.tm_min, &tm.tm_sec) != 6)
    return std::nullopt;
  // std::tm counts years from 1900 and months from 0. timegm then reads the fields as UTC.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return timegm(&tm);
}

// ---- world lookups ----

json* ById(json& list, U64 id, const char* key) {
  if (!list.is_array()) return nullptr;
  for (auto& e : list)
    if (e.is_object() && e.value(key, U64{0}) == id) return &e;
  return nullptr;
}

U64 NewId(json& world) {
  // A world without nextID hands out 1000 first. Storing id + 1 keeps later ids distinct.
  U64 id = world.value("nextID", U64{1000});
  world["nextID"] = id + 1;
  return id;
}

I64 Setting(const json& world, const char* key, I64 fallback) {
  return world.value(key, fallback);
}

json ItemResponse(json& world, U64 id) {
  json* it = ById(world["items"], id);
  // An unknown id still gets all twelve fields, so the reply has the same shape as a known item.
  if (!it)
    return {{"ID", id},
            {"Name", "Unknown item"},
            {"Description", ""},
            {"IsUnique", false},
            {"IsUsable", false},
            {"MaxStackCount", 1},
            {"SellPrice", 0},
            {"BuyPrice", 0},
            {"EquipmentSlot", nullptr},
            {"EquipmentStats", nullptr},
            {"Conditions", nullptr},
            {"Results", nullptr}};
  json r = json::object();
  for (const char* k : {"ID", "Name", "Description", "IsUnique", "IsUsable", "MaxStackCount", "SellPrice", "BuyPrice",
                        "EquipmentSlot", "EquipmentStats", "Conditions", "Results"})
    r[k] = it->contains(k) ? (*it)[k] : json();
  return r;
}

json LocationResponse(json& world, U64 id) {
  json* loc = ById(world["locations"], id);
  // A missing location yields ID 0 with empty strings and empty nested Code/Name/Description
  // objects.
  if (!loc)
    return {{"ID", 0},
            {"Name", ""},
            {"Description", ""},
            {"LongDescription", ""},
            {"Biome", {{"Code", ""}, {"Name", ""}, {"Description", ""}}},
            {"Type", {{"Code", ""}, {"Name", ""}, {"Description", ""}}},
            {"Continent", {{"Code", ""}, {"Name", ""}, {"Description", ""}}},
            {"Features", json::array()}};
  return *loc;
}

std::string RaceName(json& world, U64 raceID) {
  json* r = ById(world["races"], raceID);
  return r ? r->value("Name", "") : "";
}

std::string FullName(const json& ch) {
  return ch.value("FirstName", "") + " " + ch.value("LastName", "");
}

json CharacterBasic(json& world, json& ch) {
  json* loc = ById(world["locations"], ch.value("LocationID", U64{0}));
  // operator[] on the non-const character inserts null for any missing field instead of failing.
  return {{"ID", ch["ID"]},
          {"RaceName", RaceName(world, ch.value("RaceID", U64{0}))},
          {"FirstName", ch["FirstName"]},
          {"LastName", ch["LastName"]},
          {"LocationName", loc ? loc->value("Name", "") : ""},
          {"Gender", ch["Gender"]}};
}

json EquippedItems(json& world, json& ch) {
  json out = json::array();
  for (auto& id : ch["EquippedItemIDs"]) out.push_back(ItemResponse(world, id.get<U64>()));
  return out;
}

bool HasFeature(json& world, json& ch, const std::string& code) {
  json* loc = ById(world["locations"], ch.value("LocationID", U64{0}));
  if (!loc) return false;
  // A location with no Features gets a null inserted, and iterating it visits nothing.
  for (auto& f : (*loc)["Features"])
    if (f.value("Code", "") == code) return true;
  return false;
}

// ---- money, checked ----

bool MulChecked(I64 a, I64 b, I64& out) {
  // The builtin reports overflow as true, so true here means the product fits in out.
  return !__builtin_mul_overflow(a, b, &out);
}

bool Pay(json& ch, I64 amount) {
  I64 money = ch.value("Money", I64{0});
  // A negative amount or too little money leaves Money unchanged; no partial payment is made.
  if (amount < 0 || money < amount) return false;
  ch["Money"] = money - amount;
  return true;
}
void Earn(json& ch, I64 amount) {
  I64 money = ch.value("Money", I64{0});
  I64 sum;
  // On overflow the old balance is kept and the earning is dropped.
  ch["Money"] = __builtin_add_overflow(money, amount, &sum) ? money : sum;
}

// ---- inventories: {"MaxStacks", "Stacks": [{"ID","ItemID","Count"}]} ----

I64 Held(const json& inv, U64 itemID) {
  I64 n = 0;
  // With no Stacks, Get returns null, so the total is 0.
  for (auto& s : Get(inv, "Stacks"))
    if (s.value("ItemID", U64{0}) == itemID) n += s.value("Count", I64{0});
  return n;
}

void Take(json& inv, U64 itemID, I64 count) {
  json& stacks = inv["Stacks"];
  // Walking from the last stack backwards lets erase(i) run without shifting stacks not yet
  // visited. Newer stacks are emptied first. For example, stacks of 5 and 3, taking 4: the 3 is
  // erased and the 5 becomes 4. Taking more than is held removes everything there is.
  for (size_t i = stacks.size(); i-- > 0 && count > 0;) {
    json& s = stacks[i];
    if (s.value("ItemID", U64{0}) != itemID) continue;
    I64 c = s.value("Count", I64{0});
    I64 t = std::min(c, count);
    count -= t;
    if (c - t == 0)
      stacks.erase(i);
    else
      s["Count"] = c - t;
  }
}

// Adds `count` pieces, filling existing stacks first; changes nothing and returns false when they do not fit.
bool Give(json& world, json& inv, U64 itemID, I64 count) {
  // A count of zero or less succeeds without changing anything.
  if (count <= 0) return true;
  json* item = ById(world["items"], itemID);
  // An unknown item, or a MaxStackCount below 1, is treated as one piece per stack.
  I64 perStack = std::max<I64>(1, item ? item->value("MaxStackCount", I64{1}) : 1);
  bool unique = item && item->value("IsUnique", false);
  json& stacks = inv["Stacks"];
  if (!stacks.is_array()) stacks = json::array();
  I64 room = 0;
  for (auto& s : stacks)
    if (s.value("ItemID", U64{0}) == itemID) room += perStack - s.value("Count", I64{0});
  I64 free = inv.value("MaxStacks", I64{0}) - static_cast<I64>(stacks.size());
  if (unique && Held(inv, itemID) > 0) return false;
  I64 rest = count > room ? count - room : 0;
  // This is ceiling division. For example, perStack 10, room 3 and count 25 give rest 22 and
  // newStacks 3.
  I64 newStacks = rest / perStack + (rest % perStack != 0);
  // All checks run before any stack is touched, so a false return leaves the inventory unchanged.
  if (newStacks > free || (unique && (count > perStack))) return false;
  for (auto& s : stacks) {
    if (count == 0) break;
    if (s.value("ItemID", U64{0}) != itemID) continue;
    I64 c = s.value("Count", I64{0});
    I64 add = std::min(count, perStack - c);
    if (add <= 0) continue;
    s["Count"] = c + add;
    count -= add;
  }
  while (count > 0) {
    I64 add = std::min(count, perStack);
    // Each new stack takes a fresh id from the world's counter.
    stacks.push_back({{"ID", NewId(world)}, {"ItemID", itemID}, {"Count", add}});
    count -= add;
  }
  return true;
}

// ---- tasks: {"Title", "EndsAt", "Reward": [{"ItemID","Count"}], "MoveTo": location, "Fight": {...}} ----

double RemainingHours(const json& world, const json& task) {
  auto ends = ParseTime(task.value("EndsAt", ""));
  // secondsPerHour is clamped to at least 1 to keep the division valid. For example, at 60 seconds
  // per hour, an end 90 seconds away gives 1.5 hours.
  double perHour = static_cast<double>(std::max<I64>(1, Setting(world, "secondsPerHour", 3600)));
  // An EndsAt that is missing or unparsable gives 0. A past end gives a negative value, which
  // reports the task as not running.
  return ends ? static_cast<double>(*ends - Now()) / perHour : 0.0;
}

json TaskResponse(const json& world, const json& task) {
  double left = RemainingHours(world, task);
  return {{"Title", task.value("Title", "")}, {"IsRunning", left > 0}, {"RemainingTimeHours", left}};
}

bool Busy(const json& ch) {
  // contains is checked first because const operator[] on a missing key is undefined.
  return ch.contains("Task") && ch["Task"].is_object();
}

void StartTask(json& world, json& ch, const std::string& title, double hours, json extra) {
  double perHour = static_cast<double>(std::max<I64>(1, Setting(world, "secondsPerHour", 3600)));
  // The duration is rounded to whole seconds. For example, 0.5 hours at 3600 per hour is 1800
  // seconds.
  auto ends = Now() + static_cast<std::time_t>(std::llround(hours * perHour));
  json task = {{"Title", title}, {"EndsAt", Rfc3339(ends)}, {"Reward", json::array()}};
  // Keys in extra override the defaults, so a Reward given there replaces the empty array.
  task.update(extra);
  ch["Task"] = task;
}

// ---- hex and the session's account ----

std::string Hex(const std::vector<unsigned char>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    // The high nibble comes first, so byte 0xAB becomes "ab".
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

U64 AccountId(Ctx& c) {
  // Without an account in the context, the result is 0.
  return c.account ? c.account->value("ID", U64{0}) : 0;
}

}  // namespace fakeserver::util
