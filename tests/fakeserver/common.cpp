#include "fakeserver/common.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace fakeserver::util {

// ---- answers ----

Answer bare(int status) {
  return Answer{status, "", "", {}};
}
Answer ok() {
  return bare(200);
}
Answer created() {
  return bare(201);
}
Answer none() {
  return bare(404);
}
Answer js(const json& j, int status) {
  return Answer{status, "application/json", j.dump(), {}};
}

Answer fail(std::initializer_list<std::string> messages) {
  json errors = json::array();
  for (auto& m : messages) errors.push_back({{"Message", m}});
  return js({{"Errors", errors}}, 400);
}
Answer fail(const std::vector<std::string>& messages) {
  json errors = json::array();
  for (auto& m : messages) errors.push_back({{"Message", m}});
  return js({{"Errors", errors}}, 400);
}
// Not found, with the reason: the client shows it (a bare 404 is kept for the answers that mean "none").
Answer notFound(const std::string& message) {
  return js({{"Errors", json::array({{{"Message", message}}})}}, 404);
}

// ---- reading bodies and queries ----

// Member of a world object, or null when absent (a const lookup of a missing key would be undefined).
const json& get(const json& obj, const char* key) {
  static const json null;
  if (!obj.is_object()) return null;
  auto it = obj.find(key);
  return it == obj.end() ? null : *it;
}

// Keys match without regard to letter case, as the client's own decoder does.
const json* field(const json& obj, const std::string& key) {
  if (!obj.is_object()) return nullptr;
  if (auto it = obj.find(key); it != obj.end()) return &*it;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& k = it.key();
    if (k.size() == key.size() && std::equal(k.begin(), k.end(), key.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return &*it;
  }
  return nullptr;
}

std::optional<i64> getInt(const json& obj, const std::string& key) {
  const json* f = field(obj, key);
  if (!f || !f->is_number_integer()) return std::nullopt;
  return f->get<i64>();
}
i64 intOr0(const json& obj, const std::string& key) {
  return getInt(obj, key).value_or(0);
}
std::string str(const json& obj, const std::string& key) {
  const json* f = field(obj, key);
  return f && f->is_string() ? f->get<std::string>() : std::string();
}
bool flag(const json& obj, const std::string& key) {
  const json* f = field(obj, key);
  return f && f->is_boolean() && f->get<bool>();
}

std::optional<std::string> param(Ctx& c, const std::string& key) {
  auto it = c.query.find(key);
  if (it == c.query.end()) return std::nullopt;
  return it->second;
}

std::optional<u64> uintParam(Ctx& c, const std::string& key) {
  auto v = param(c, key);
  if (!v || v->empty() || v->size() > 19 || !std::all_of(v->begin(), v->end(), ::isdigit)) return std::nullopt;
  return std::stoull(*v);
}

// ---- time ----

std::time_t now() {
  return std::time(nullptr);
}

std::string rfc3339(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Reads "YYYY-MM-DDTHH:MM:SS..." (RFC 3339, taken as UTC) or the query form "YYYY-MM-DD HH:MM:SS".
std::optional<std::time_t> parseTime(const std::string& s) {
  std::tm tm{};
  if (s.size() < 19) return std::nullopt;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d%*1c%2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                  &tm.tm_min, &tm.tm_sec) != 6)
    return std::nullopt;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return timegm(&tm);
}

// ---- world lookups ----

json* byID(json& list, u64 id, const char* key) {
  if (!list.is_array()) return nullptr;
  for (auto& e : list)
    if (e.is_object() && e.value(key, u64{0}) == id) return &e;
  return nullptr;
}

u64 newID(json& world) {
  u64 id = world.value("nextID", u64{1000});
  world["nextID"] = id + 1;
  return id;
}

i64 setting(const json& world, const char* key, i64 fallback) {
  return world.value(key, fallback);
}

json itemResponse(json& world, u64 id) {
  json* it = byID(world["items"], id);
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

json locationResponse(json& world, u64 id) {
  json* loc = byID(world["locations"], id);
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

std::string raceName(json& world, u64 raceID) {
  json* r = byID(world["races"], raceID);
  return r ? r->value("Name", "") : "";
}

std::string fullName(const json& ch) {
  return ch.value("FirstName", "") + " " + ch.value("LastName", "");
}

json characterBasic(json& world, json& ch) {
  json* loc = byID(world["locations"], ch.value("LocationID", u64{0}));
  return {{"ID", ch["ID"]},
          {"RaceName", raceName(world, ch.value("RaceID", u64{0}))},
          {"FirstName", ch["FirstName"]},
          {"LastName", ch["LastName"]},
          {"LocationName", loc ? loc->value("Name", "") : ""},
          {"Gender", ch["Gender"]}};
}

json equippedItems(json& world, json& ch) {
  json out = json::array();
  for (auto& id : ch["EquippedItemIDs"]) out.push_back(itemResponse(world, id.get<u64>()));
  return out;
}

bool hasFeature(json& world, json& ch, const std::string& code) {
  json* loc = byID(world["locations"], ch.value("LocationID", u64{0}));
  if (!loc) return false;
  for (auto& f : (*loc)["Features"])
    if (f.value("Code", "") == code) return true;
  return false;
}

// ---- money, checked ----

bool mulChecked(i64 a, i64 b, i64& out) {
  return !__builtin_mul_overflow(a, b, &out);
}

bool pay(json& ch, i64 amount) {
  i64 money = ch.value("Money", i64{0});
  if (amount < 0 || money < amount) return false;
  ch["Money"] = money - amount;
  return true;
}
void earn(json& ch, i64 amount) {
  i64 money = ch.value("Money", i64{0});
  i64 sum;
  ch["Money"] = __builtin_add_overflow(money, amount, &sum) ? money : sum;
}

// ---- inventories: {"MaxStacks", "Stacks": [{"ID","ItemID","Count"}]} ----

i64 held(const json& inv, u64 itemID) {
  i64 n = 0;
  for (auto& s : get(inv, "Stacks"))
    if (s.value("ItemID", u64{0}) == itemID) n += s.value("Count", i64{0});
  return n;
}

void take(json& inv, u64 itemID, i64 count) {
  json& stacks = inv["Stacks"];
  for (size_t i = stacks.size(); i-- > 0 && count > 0;) {
    json& s = stacks[i];
    if (s.value("ItemID", u64{0}) != itemID) continue;
    i64 c = s.value("Count", i64{0});
    i64 t = std::min(c, count);
    count -= t;
    if (c - t == 0)
      stacks.erase(i);
    else
      s["Count"] = c - t;
  }
}

// Adds `count` pieces, filling existing stacks first; changes nothing and returns false when they do not fit.
bool give(json& world, json& inv, u64 itemID, i64 count) {
  if (count <= 0) return true;
  json* item = byID(world["items"], itemID);
  i64 perStack = std::max<i64>(1, item ? item->value("MaxStackCount", i64{1}) : 1);
  bool unique = item && item->value("IsUnique", false);
  json& stacks = inv["Stacks"];
  if (!stacks.is_array()) stacks = json::array();
  i64 room = 0;
  for (auto& s : stacks)
    if (s.value("ItemID", u64{0}) == itemID) room += perStack - s.value("Count", i64{0});
  i64 free = inv.value("MaxStacks", i64{0}) - static_cast<i64>(stacks.size());
  if (unique && held(inv, itemID) > 0) return false;
  i64 rest = count > room ? count - room : 0;
  i64 newStacks = rest / perStack + (rest % perStack != 0);
  if (newStacks > free || (unique && (count > perStack))) return false;
  for (auto& s : stacks) {
    if (count == 0) break;
    if (s.value("ItemID", u64{0}) != itemID) continue;
    i64 c = s.value("Count", i64{0});
    i64 add = std::min(count, perStack - c);
    if (add <= 0) continue;
    s["Count"] = c + add;
    count -= add;
  }
  while (count > 0) {
    i64 add = std::min(count, perStack);
    stacks.push_back({{"ID", newID(world)}, {"ItemID", itemID}, {"Count", add}});
    count -= add;
  }
  return true;
}

// ---- tasks: {"Title", "EndsAt", "Reward": [{"ItemID","Count"}], "MoveTo": location, "Fight": {...}} ----

double remainingHours(const json& world, const json& task) {
  auto ends = parseTime(task.value("EndsAt", ""));
  double perHour = static_cast<double>(std::max<i64>(1, setting(world, "secondsPerHour", 3600)));
  return ends ? static_cast<double>(*ends - now()) / perHour : 0.0;
}

json taskResponse(const json& world, const json& task) {
  double left = remainingHours(world, task);
  return {{"Title", task.value("Title", "")}, {"IsRunning", left > 0}, {"RemainingTimeHours", left}};
}

bool busy(const json& ch) {
  return ch.contains("Task") && ch["Task"].is_object();
}

void startTask(json& world, json& ch, const std::string& title, double hours, json extra) {
  double perHour = static_cast<double>(std::max<i64>(1, setting(world, "secondsPerHour", 3600)));
  auto ends = now() + static_cast<std::time_t>(std::llround(hours * perHour));
  json task = {{"Title", title}, {"EndsAt", rfc3339(ends)}, {"Reward", json::array()}};
  task.update(extra);
  ch["Task"] = task;
}

// ---- hex and the session's account ----

std::string hex(const std::vector<unsigned char>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

u64 accountID(Ctx& c) {
  return c.account ? c.account->value("ID", u64{0}) : 0;
}

}  // namespace fakeserver::util
