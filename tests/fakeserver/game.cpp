#include "game.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using json = nlohmann::ordered_json;
using u64 = unsigned long long;
using i64 = long long;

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
Answer js(const json& j, int status = 200) {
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

json* byID(json& list, u64 id, const char* key = "ID") {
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

std::string characterName(json& world, u64 id) {
  json* ch = byID(world["characters"], id);
  return ch ? fullName(*ch) : "";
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

json inventoryResponse(json& world, const json& inv, bool (*keep)(const json& item) = nullptr) {
  json stacks = json::array();
  for (auto& s : get(inv, "Stacks")) {
    json item = itemResponse(world, s.value("ItemID", u64{0}));
    if (keep && !keep(item)) continue;
    stacks.push_back({{"ID", s["ID"]}, {"ItemID", s["ItemID"]}, {"Item", item}, {"Count", s["Count"]}});
  }
  return {{"MaxStacks", inv.value("MaxStacks", 0)}, {"StacksCount", stacks.size()}, {"Stacks", stacks}};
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

void startTask(json& world, json& ch, const std::string& title, double hours, json extra = json::object()) {
  double perHour = static_cast<double>(std::max<i64>(1, setting(world, "secondsPerHour", 3600)));
  auto ends = now() + static_cast<std::time_t>(std::llround(hours * perHour));
  json task = {{"Title", title}, {"EndsAt", rfc3339(ends)}, {"Reward", json::array()}};
  task.update(extra);
  ch["Task"] = task;
}

void logEvent(json& ch, const std::string& text) {
  json& log = ch["EventLog"];
  if (!log.is_array()) log = json::array();
  log.push_back({{"Timestamp", rfc3339(now())}, {"Order", log.size() + 1}, {"Value", text}});
}

// Entries strictly newer than the query's "lastTimestamp" (all of them when it is empty or absent).
json newerThan(Ctx& c, const json& entries) {
  auto last = param(c, "lastTimestamp");
  std::optional<std::time_t> since = last && !last->empty() ? parseTime(*last) : std::nullopt;
  json out = json::array();
  if (!entries.is_array()) return out;
  for (auto& e : entries) {
    auto t = parseTime(e.value("Timestamp", ""));
    if (!since || (t && *t > *since)) out.push_back(e);
  }
  return out;
}

// ---- scripts: IDs are Base64 in JSON, hexadecimal in queries ----

std::string base64(const std::vector<unsigned char>& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<std::vector<unsigned char>> unbase64(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> out(text.size() / 4 * 3 + 1);
  int n =
      EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  size_t pad = text.size() >= 2 ? (text.end()[-1] == '=') + (text.end()[-2] == '=') : 0;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

std::string hex(const std::vector<unsigned char>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

json* scriptByBase64(json& world, const std::string& id) {
  for (auto& s : world["scripts"])
    if (s.value("ID", "") == id) return &s;
  return nullptr;
}

json* scriptByHex(json& world, const std::string& hexID) {
  for (auto& s : world["scripts"]) {
    auto bytes = unbase64(s.value("ID", ""));
    if (bytes && hex(*bytes) == hexID) return &s;
  }
  return nullptr;
}

json scriptBasic(const json& s, u64 accountID) {
  bool own = s.value("OwnerAccountID", u64{0}) == accountID;
  return {{"ID", s["ID"]},
          {"Name", s["Name"]},
          {"Description", s["Description"]},
          {"AuthorName", s["AuthorName"]},
          {"IsPrivate", s["IsPrivate"]},
          {"IsEditable", own},
          {"IsDuplicated", s.value("IsDuplicated", false)}};
}

u64 accountID(Ctx& c) {
  return c.account ? c.account->value("ID", u64{0}) : 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Version, account and languages

Answer versionGet(Ctx& c) {
  return js(c.world["version"]);
}

Answer login(Ctx& c) {
  std::string email = str(c.body, "Email");
  std::string password = str(c.body, "Password");
  std::vector<std::string> errors;
  if (email.empty()) errors.push_back("Email is required");
  if (password.empty()) errors.push_back("Password is required");
  if (!errors.empty()) return fail(errors);
  for (auto& a : c.world["accounts"]) {
    if (a.value("Email", "") == email && a.value("Password", "") == password) {
      a["LastLoginAt"] = rfc3339(now());
      std::string token = MakeToken(a.value("ID", u64{0}));
      Answer ans = js({{"Data", token}});
      ans.headers.push_back({"Set-Cookie", "jwt=" + token + "; Path=/; HttpOnly"});
      return ans;
    }
  }
  return fail({"Invalid email or password"});
}

Answer signUp(Ctx& c) {
  std::string user = str(c.body, "Username"), email = str(c.body, "Email"), pw = str(c.body, "Password"),
              confirm = str(c.body, "PasswordConfirm");
  std::vector<std::string> errors;
  if (user.empty()) errors.push_back("Username is required");
  if (email.empty() || email.find('@') == std::string::npos) errors.push_back("Email is invalid");
  if (pw.size() < 8) errors.push_back("Password must be at least 8 characters long");
  if (pw != confirm) errors.push_back("Passwords do not match");
  for (auto& a : c.world["accounts"]) {
    if (a.value("Email", "") == email) errors.push_back("Email is already in use");
    if (a.value("Username", "") == user) errors.push_back("Username is already taken");
  }
  if (!errors.empty()) return fail(errors);
  std::string lang = param(c, "lang").value_or("en");
  std::string ts = rfc3339(now());
  c.world["accounts"].push_back({{"ID", newID(c.world)},
                                 {"Username", user},
                                 {"Email", email},
                                 {"Password", pw},
                                 {"FirstName", ""},
                                 {"LastName", ""},
                                 {"LanguageCode", lang.empty() ? "en" : lang},
                                 {"WantsNewsletter", false},
                                 {"IsAdmin", false},
                                 {"CreatedAt", ts},
                                 {"UpdatedAt", ts},
                                 {"LastLoginAt", nullptr},
                                 {"AllowedCharacterCount", 3},
                                 {"ActiveCharacterID", 0}});
  return created();
}

Answer authInfo(Ctx& c) {
  json& a = *c.account;
  json r = json::object();
  for (const char* k : {"ID", "Username", "Email", "FirstName", "LastName", "LanguageCode", "WantsNewsletter",
                        "IsAdmin", "CreatedAt", "UpdatedAt", "LastLoginAt", "AllowedCharacterCount"})
    r[k] = a.contains(k) ? a[k] : json();
  return js(r);
}

Answer authSetSettings(Ctx& c) {
  std::string code = str(c.body, "LanguageCode");
  bool known = false;
  for (auto& l : c.world["languages"]) known = known || l.value("Code", "") == code;
  if (!known) return fail({"Unknown language code"});
  (*c.account)["LanguageCode"] = code;
  (*c.account)["WantsNewsletter"] = flag(c.body, "WantsNewsletter");
  (*c.account)["UpdatedAt"] = rfc3339(now());
  return ok();
}

Answer authSendFeedback(Ctx& c) {
  std::string subject = str(c.body, "Subject"), message = str(c.body, "Message"), kind = str(c.body, "Kind"),
              platform = str(c.body, "Platform");
  std::vector<std::string> errors;
  if (subject.empty()) errors.push_back("Subject is required");
  if (message.empty()) errors.push_back("Message is required");
  if (kind != "Feedback" && kind != "Question" && kind != "Bug report") errors.push_back("Kind is invalid");
  if (platform != "" && platform != "Windows" && platform != "Linux" && platform != "MacOS")
    errors.push_back("Platform is invalid");
  if (!errors.empty()) return fail(errors);
  c.world["feedback"].push_back({{"AccountID", accountID(c)},
                                 {"Subject", subject},
                                 {"Message", message},
                                 {"Kind", kind},
                                 {"Platform", platform}});
  return ok();
}

Answer languages(Ctx& c) {
  return js(c.world["languages"]);
}

// ---------------------------------------------------------------------------------------------------------------
// Characters, chat and tasks

Answer characterAll(Ctx& c) {
  json out = json::array();
  for (auto& ch : c.world["characters"])
    if (ch.value("AccountID", u64{0}) == accountID(c)) out.push_back(characterBasic(c.world, ch));
  return js(out);
}

Answer characterActive(Ctx& c) {
  if (!c.character) return none();
  return js(characterBasic(c.world, *c.character));
}

Answer characterSetActive(Ctx& c) {
  auto id = uintParam(c, "characterID");
  if (!id) return fail({"characterID is required"});
  json* ch = byID(c.world["characters"], *id);
  if (!ch || ch->value("AccountID", u64{0}) != accountID(c)) return fail({"Character not found"});
  (*c.account)["ActiveCharacterID"] = *id;
  return ok();
}

bool alpha(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char ch) { return std::isalpha(ch); });
}

Answer characterCreate(Ctx& c) {
  std::string first = str(c.body, "FirstName"), last = str(c.body, "LastName");
  u64 raceID = static_cast<u64>(intOr0(c.body, "RaceID"));
  i64 gender = intOr0(c.body, "Gender");
  std::vector<std::string> errors;
  if (!alpha(first)) errors.push_back("First name must contain only letters");
  if (!alpha(last)) errors.push_back("Last name must contain only letters");
  json* race = byID(c.world["races"], raceID);
  if (!race) errors.push_back("Race is invalid");
  if (race && race->value("HasGender", false) && gender != 1 && gender != 2) errors.push_back("Gender is invalid");
  if (race && !race->value("HasGender", false) && gender != 0) errors.push_back("This race has no gender");
  i64 count = 0;
  for (auto& ch : c.world["characters"]) count += ch.value("AccountID", u64{0}) == accountID(c);
  if (count >= c.account->value("AllowedCharacterCount", i64{0})) errors.push_back("Character limit reached");
  if (!errors.empty()) return fail(errors);
  u64 loc = race->value("StartingLocationID", u64{1});
  u64 id = newID(c.world);
  c.world["characters"].push_back({{"ID", id},
                                   {"AccountID", accountID(c)},
                                   {"FirstName", first},
                                   {"LastName", last},
                                   {"RaceID", raceID},
                                   {"Gender", gender == 1   ? "Male"
                                              : gender == 2 ? "Female"
                                                            : "None"},
                                   {"Power", 10},
                                   {"LocationID", loc},
                                   {"RespawnLocationID", loc},
                                   {"Money", 100},
                                   {"ScriptID", nullptr},
                                   {"Stats",
                                    {{{"Code", "hp"}, {"Name", "HP"}, {"Value", 50}, {"MaxValue", 50}},
                                     {{"Code", "mp"}, {"Name", "MP"}, {"Value", 20}, {"MaxValue", 20}}}},
                                   {"Skills", json::array()},
                                   {"Inventory", {{"MaxStacks", 20}, {"Stacks", json::array()}}},
                                   {"EquippedItemIDs", json::array()},
                                   {"Bank", nullptr},
                                   {"Task", nullptr},
                                   {"EventLog", json::array()}});
  return created();
}

Answer characterInfo(Ctx& c) {
  json& ch = *c.character;
  return js({{"ID", ch["ID"]},
             {"FirstName", ch["FirstName"]},
             {"LastName", ch["LastName"]},
             {"RaceName", raceName(c.world, ch.value("RaceID", u64{0}))},
             {"Gender", ch["Gender"]},
             {"Power", ch["Power"]},
             {"ScriptID", ch.contains("ScriptID") ? ch["ScriptID"] : json()},
             {"Stats", ch["Stats"]},
             {"Skills", ch["Skills"]},
             {"Equipments", equippedItems(c.world, ch)},
             {"Location", locationResponse(c.world, ch.value("LocationID", u64{0}))},
             {"RespawnLocation", locationResponse(c.world, ch.value("RespawnLocationID", u64{0}))}});
}

Answer characterCurrency(Ctx& c) {
  std::string code = param(c, "currencyCode").value_or("");
  if (code != "grynars") return fail({"Unknown currency"});
  return js({{"Code", code}, {"Amount", c.character->value("Money", i64{0})}});
}

Answer characterInspect(Ctx& c) {
  auto id = uintParam(c, "characterID");
  if (!id) return fail({"characterID is required"});
  json* ch = byID(c.world["characters"], *id);
  if (!ch) return notFound("Character not found");
  json r = characterBasic(c.world, *ch);
  r["Stats"] = (*ch)["Stats"];
  r["Skills"] = (*ch)["Skills"];
  r["Equipments"] = equippedItems(c.world, *ch);
  return js(r);
}

Answer characterEventLog(Ctx& c) {
  return js({{"Entries", newerThan(c, (*c.character)["EventLog"])}});
}

Answer chatMessages(Ctx& c) {
  json out = json::array();
  for (auto& m : newerThan(c, c.world["chat"]))
    out.push_back({{"Timestamp", m["Timestamp"]},
                   {"Name", m["Name"]},
                   {"Message", m["Message"]},
                   {"LocationName", m.value("LocationName", "")}});
  return js(out);
}

Answer chatSend(Ctx& c) {
  std::string msg = str(c.body, "Message");
  if (msg.empty()) return fail({"Message is required"});
  if (msg.size() > 500) return fail({"Message is too long"});
  json* loc = byID(c.world["locations"], c.character->value("LocationID", u64{0}));
  c.world["chat"].push_back({{"Timestamp", rfc3339(now())},
                             {"Name", fullName(*c.character)},
                             {"Message", msg},
                             {"LocationName", loc ? loc->value("Name", "") : ""}});
  return ok();
}

Answer taskRunning(Ctx& c) {
  if (!busy(*c.character)) return none();
  return js(taskResponse(c.world, (*c.character)["Task"]));
}

Answer taskInspect(Ctx& c) {
  auto id = uintParam(c, "characterID");
  if (!id) return fail({"characterID is required"});
  json* ch = byID(c.world["characters"], *id);
  if (!ch) return notFound("Character not found");
  if (!busy(*ch)) return notFound("This character has no task");
  return js(taskResponse(c.world, (*ch)["Task"]));
}

Answer taskClaim(Ctx& c) {
  json& ch = *c.character;
  if (!busy(ch)) return fail({"There is no task to claim"});
  json task = ch["Task"];
  ch["Task"] = nullptr;
  // An early claim ends the task without its rewards.
  if (remainingHours(c.world, task) > 0) {
    logEvent(ch, "You stopped: " + task.value("Title", ""));
    return ok();
  }
  if (task.contains("MoveTo")) ch["LocationID"] = task["MoveTo"];
  for (auto& r : task["Reward"]) give(c.world, ch["Inventory"], r.value("ItemID", u64{0}), r.value("Count", i64{0}));
  if (task.contains("Fight")) {
    json f = task["Fight"];
    f["ID"] = newID(c.world);
    f["CharacterID"] = ch["ID"];
    f["ResolvedTimestamp"] = rfc3339(now());
    c.world["finishedFights"].push_back(f);
  }
  logEvent(ch, "You finished: " + task.value("Title", ""));
  return ok();
}

Answer dataRaces(Ctx& c) {
  json out = json::array();
  for (auto& r : c.world["races"])
    out.push_back({{"ID", r["ID"]},
                   {"Name", r["Name"]},
                   {"Description", r["Description"]},
                   {"StartingLocation", locationResponse(c.world, r.value("StartingLocationID", u64{0}))},
                   {"HasGender", r["HasGender"]}});
  return js(out);
}

Answer dataEquipmentSlots(Ctx& c) {
  return js(c.world["equipmentSlots"]);
}

// ---------------------------------------------------------------------------------------------------------------
// Location, travel and NPCs

Answer locationCharacters(Ctx& c) {
  json out = json::array();
  u64 here = c.character->value("LocationID", u64{0});
  for (auto& ch : c.world["characters"]) {
    if (ch.value("LocationID", u64{0}) != here || ch["ID"] == (*c.character)["ID"]) continue;
    json r = characterBasic(c.world, ch);
    r["CurrentActivityTitle"] = busy(ch) ? ch["Task"].value("Title", "") : "Idle";
    out.push_back(r);
  }
  return js(out);
}

Answer tavernSleep(Ctx& c) {
  if (!hasFeature(c.world, *c.character, "tavern")) return fail({"There is no tavern here"});
  (*c.character)["RespawnLocationID"] = (*c.character)["LocationID"];
  return ok();
}

Answer tavernRegen(Ctx& c) {
  if (!hasFeature(c.world, *c.character, "tavern")) return fail({"There is no tavern here"});
  if (!pay(*c.character, setting(c.world, "tavernRegenPrice", 20))) return fail({"Not enough money"});
  for (auto& s : (*c.character)["Stats"])
    if (s.value("Code", "") == "hp" || s.value("Code", "") == "mp") s["Value"] = s["MaxValue"];
  return ok();
}

json travelResponse(json& world, const json& t) {
  return {{"ID", t["ID"]},
          {"FromLocation", locationResponse(world, t.value("FromLocationID", u64{0}))},
          {"ToLocation", locationResponse(world, t.value("ToLocationID", u64{0}))},
          {"DestLocation", locationResponse(world, t.value("DestLocationID", u64{0}))},
          {"Duration", t["Duration"]},
          {"Price", t["Price"]},
          {"RequiredLocationFeature", t["RequiredLocationFeature"]}};
}

Answer travelAvailable(Ctx& c) {
  json out = json::array();
  for (auto& t : c.world["travels"])
    if (t["FromLocationID"] == (*c.character)["LocationID"]) out.push_back(travelResponse(c.world, t));
  return js(out);
}

Answer startJourney(Ctx& c, u64 dest, double hours, i64 price) {
  if (busy(*c.character)) return fail({"A task is already running"});
  if (!pay(*c.character, price)) return fail({"Not enough money"});
  json* loc = byID(c.world["locations"], dest);
  startTask(c.world, *c.character, "Travel to " + (loc ? loc->value("Name", "") : std::string("?")), hours,
            {{"MoveTo", dest}});
  return ok();
}

Answer travelStart(Ctx& c) {
  json* t = byID(c.world["travels"], static_cast<u64>(intOr0(c.body, "TravelID")));
  if (!t || (*t)["FromLocationID"] != (*c.character)["LocationID"]) return fail({"Travel not available"});
  return startJourney(c, t->value("DestLocationID", u64{0}), t->value("Duration", 0.0), t->value("Price", i64{0}));
}

Answer relayAvailable(Ctx& c) {
  json out = json::array();
  for (auto& r : c.world["relays"])
    if (r["FromLocationID"] == (*c.character)["LocationID"])
      out.push_back({{"DestLocation", locationResponse(c.world, r.value("DestLocationID", u64{0}))},
                     {"Duration", r["Duration"]},
                     {"Price", r["Price"]}});
  return js(out);
}

Answer relayStart(Ctx& c) {
  u64 dest = static_cast<u64>(intOr0(c.body, "DestLocationID"));
  for (auto& r : c.world["relays"])
    if (r["FromLocationID"] == (*c.character)["LocationID"] && r.value("DestLocationID", u64{0}) == dest)
      return startJourney(c, dest, r.value("Duration", 0.0), r.value("Price", i64{0}));
  return fail({"Destination not available"});
}

Answer npcAvailable(Ctx& c) {
  json out = json::array();
  for (auto& n : c.world["npcs"])
    if (n["LocationID"] == (*c.character)["LocationID"])
      out.push_back({{"ID", n["ID"]},
                     {"FirstName", n["FirstName"]},
                     {"LastName", n["LastName"]},
                     {"Name", n["Name"]},
                     {"RaceName", n["RaceName"]},
                     {"Description", n["Description"]}});
  return js(out);
}

Answer npcTalkTo(Ctx& c) {
  json* n = byID(c.world["npcs"], static_cast<u64>(intOr0(c.body, "ID")));
  if (!n || (*n)["LocationID"] != (*c.character)["LocationID"]) return fail({"This character is not here"});
  return js({{"Dialog", n->value("Dialog", "")}});
}

// ---------------------------------------------------------------------------------------------------------------
// Activities, crafting and fights

Answer activityAvailable(Ctx& c) {
  json out = json::array();
  for (auto& a : c.world["activities"]) {
    if (a["LocationID"] != (*c.character)["LocationID"]) continue;
    out.push_back({{"ID", a["ID"]},
                   {"Name", a["Name"]},
                   {"Description", a["Description"]},
                   {"Skill", a["Skill"]},
                   {"Price", a["Price"]},
                   {"Duration", a["Duration"]}});
  }
  return js(out);
}

Answer activityStart(Ctx& c) {
  json* a = byID(c.world["activities"], static_cast<u64>(intOr0(c.body, "ActivityID")));
  if (!a || (*a)["LocationID"] != (*c.character)["LocationID"]) return fail({"Activity not available"});
  json* d = byID((*a)["Duration"]["Durations"], static_cast<u64>(intOr0(c.body, "DurationID")));
  if (!d) return fail({"Duration not available"});
  if (busy(*c.character)) return fail({"A task is already running"});
  if (!pay(*c.character, a->value("Price", i64{0}))) return fail({"Not enough money"});
  startTask(c.world, *c.character, a->value("Name", ""), d->value("Duration", 0.0),
            {{"Reward", a->value("Reward", json::array())}});
  return ok();
}

json recipeResponse(json& world, const json& r) {
  json ingredients = json::array();
  for (auto& i : r["Ingredients"])
    ingredients.push_back({{"Item", itemResponse(world, i.value("ItemID", u64{0}))}, {"Amount", i["Amount"]}});
  return {{"ID", r["ID"]},
          {"Name", r["Name"]},
          {"Description", r["Description"]},
          {"Ingredients", ingredients},
          {"Skill", r["Skill"]},
          {"Duration", r["Duration"]},
          {"Amount", r["Amount"]},
          {"Item", itemResponse(world, r.value("ItemID", u64{0}))}};
}

Answer craftAvailable(Ctx& c) {
  json out = json::array();
  for (auto& r : c.world["recipes"])
    if (r["LocationID"] == (*c.character)["LocationID"]) out.push_back(recipeResponse(c.world, r));
  return js(out);
}

i64 maxCraftable(const json& recipe, const json& inv) {
  i64 most = -1;
  for (auto& i : get(recipe, "Ingredients")) {
    i64 need = std::max<i64>(1, i.value("Amount", i64{1}));
    i64 can = held(inv, i.value("ItemID", u64{0})) / need;
    most = most < 0 ? can : std::min(most, can);
  }
  return std::max<i64>(0, most);
}

Answer craftMax(Ctx& c) {
  auto id = uintParam(c, "recipeID");
  json* r = id ? byID(c.world["recipes"], *id) : nullptr;
  if (!r) return fail({"Recipe not found"});
  return js({{"RecipeID", *id}, {"Amount", maxCraftable(*r, (*c.character)["Inventory"])}});
}

Answer craftStart(Ctx& c) {
  json* r = byID(c.world["recipes"], static_cast<u64>(intOr0(c.body, "RecipeID")));
  if (!r || (*r)["LocationID"] != (*c.character)["LocationID"]) return fail({"Recipe not available"});
  i64 amount = intOr0(c.body, "Amount");
  if (amount < 1) return fail({"Amount must be at least 1"});
  json& inv = (*c.character)["Inventory"];
  if (amount > maxCraftable(*r, inv)) return fail({"Not enough ingredients"});
  if (busy(*c.character)) return fail({"A task is already running"});
  for (auto& i : (*r)["Ingredients"]) take(inv, i.value("ItemID", u64{0}), i.value("Amount", i64{0}) * amount);
  startTask(c.world, *c.character, r->value("Name", ""), (*r)["Duration"].value("Duration", 0.0) * amount,
            {{"Reward", {{{"ItemID", (*r)["ItemID"]}, {"Count", r->value("Amount", i64{1}) * amount}}}}});
  return ok();
}

json compositionResponse(const json& f) {
  return {{"ID", f["ID"]}, {"Duration", f["Duration"]}, {"Simple", f["Simple"]}, {"Actors", f["Actors"]}};
}

Answer fightAvailable(Ctx& c) {
  json out = json::array();
  for (auto& f : c.world["fights"])
    if (f["LocationID"] == (*c.character)["LocationID"]) out.push_back(compositionResponse(f));
  return js(out);
}

Answer fightStart(Ctx& c) {
  json* f = byID(c.world["fights"], static_cast<u64>(intOr0(c.body, "ID")));
  if (!f || (*f)["LocationID"] != (*c.character)["LocationID"]) return fail({"Fight not available"});
  i64 amount = intOr0(c.body, "Amount");
  if (amount < 1) return fail({"Amount must be at least 1"});
  if (amount > 1000) return fail({"Amount is too large"});
  if (busy(*c.character)) return fail({"A task is already running"});
  std::string title = "Fight";
  if (!(*f)["Actors"].empty()) title += ": " + (*f)["Actors"][0].value("Name", "");
  json log = json::array({{{"Timestamp", rfc3339(now())}, {"Order", 1}, {"Value", fullName(*c.character) + " wins."}}});
  startTask(c.world, *c.character, title, (*f)["Duration"].value("Duration", 0.0) * static_cast<double>(amount),
            {{"Fight", {{"CompositionID", (*f)["ID"]}, {"Amount", amount}, {"Log", log}}}});
  return ok();
}

Answer fightFinished(Ctx& c) {
  json out = json::array();
  for (auto& f : c.world["finishedFights"]) {
    if (f["CharacterID"] != (*c.character)["ID"]) continue;
    json* comp = byID(c.world["fights"], f.value("CompositionID", u64{0}));
    out.push_back({{"ID", f["ID"]},
                   {"ResolvedTimestamp", f["ResolvedTimestamp"]},
                   {"Composition", comp ? compositionResponse(*comp) : json::object()},
                   {"Amount", f["Amount"]}});
  }
  return js(out);
}

Answer fightLog(Ctx& c) {
  auto id = uintParam(c, "fightID");
  json* f = id ? byID(c.world["finishedFights"], *id) : nullptr;
  if (!f || (*f)["CharacterID"] != (*c.character)["ID"]) return notFound("Fight not found");
  return js({{"Entries", (*f)["Log"]}});
}

// ---------------------------------------------------------------------------------------------------------------
// Inventory, merchant and bank

Answer inventoryFull(Ctx& c) {
  return js(inventoryResponse(c.world, (*c.character)["Inventory"]));
}
Answer inventoryShareable(Ctx& c) {
  return js(inventoryResponse(c.world, (*c.character)["Inventory"],
                              [](const json& item) { return !item.value("IsUnique", false); }));
}
Answer inventorySellable(Ctx& c) {
  return js(inventoryResponse(c.world, (*c.character)["Inventory"],
                              [](const json& item) { return item.value("SellPrice", 0) > 0; }));
}
Answer inventoryEquipped(Ctx& c) {
  return js(equippedItems(c.world, *c.character));
}

Answer inventoryUse(Ctx& c) {
  u64 id = static_cast<u64>(intOr0(c.body, "ID"));
  json* item = byID(c.world["items"], id);
  json& inv = (*c.character)["Inventory"];
  if (!item || held(inv, id) < 1) return fail({"You do not have this item"});
  if (!item->value("IsUsable", false)) return fail({"This item cannot be used"});
  take(inv, id, 1);
  for (auto& s : (*c.character)["Stats"])
    if (s.value("Code", "") == "hp") s["Value"] = std::min(s.value("MaxValue", i64{0}), s.value("Value", i64{0}) + 10);
  return ok();
}

Answer inventoryEquip(Ctx& c) {
  u64 id = static_cast<u64>(intOr0(c.body, "ID"));
  json* item = byID(c.world["items"], id);
  json& ch = *c.character;
  json& inv = ch["Inventory"];
  if (!item || held(inv, id) < 1) return fail({"You do not have this item"});
  if (!(*item)["EquipmentSlot"].is_object()) return fail({"This item cannot be equipped"});
  std::string slot = (*item)["EquipmentSlot"].value("Code", "");
  take(inv, id, 1);
  json kept = json::array();
  for (auto& e : ch["EquippedItemIDs"]) {
    json* other = byID(c.world["items"], e.get<u64>());
    if (other && (*other)["EquipmentSlot"].is_object() && (*other)["EquipmentSlot"].value("Code", "") == slot) {
      if (!give(c.world, inv, e.get<u64>(), 1)) {
        give(c.world, inv, id, 1);
        return fail({"Your inventory is full"});
      }
    } else {
      kept.push_back(e);
    }
  }
  kept.push_back(id);
  ch["EquippedItemIDs"] = kept;
  return ok();
}

Answer inventoryUnequip(Ctx& c) {
  u64 id = static_cast<u64>(intOr0(c.body, "ID"));
  json& ch = *c.character;
  json& eq = ch["EquippedItemIDs"];
  auto it = std::find(eq.begin(), eq.end(), json(id));
  if (it == eq.end()) return fail({"This item is not equipped"});
  if (!give(c.world, ch["Inventory"], id, 1)) return fail({"Your inventory is full"});
  eq.erase(it);
  return ok();
}

Answer merchantBuyable(Ctx& c) {
  if (!hasFeature(c.world, *c.character, "merchant")) return fail({"There is no merchant here"});
  json out = json::array();
  for (auto& id : c.world["merchantItemIDs"]) out.push_back(itemResponse(c.world, id.get<u64>()));
  return js(out);
}

Answer merchantBuy(Ctx& c) {
  if (!hasFeature(c.world, *c.character, "merchant")) return fail({"There is no merchant here"});
  u64 id = static_cast<u64>(intOr0(c.body, "ID"));
  i64 amount = intOr0(c.body, "Amount");
  auto& list = c.world["merchantItemIDs"];
  if (std::find(list.begin(), list.end(), json(id)) == list.end())
    return fail({"The merchant does not sell this item"});
  if (amount < 1) return fail({"Amount must be at least 1"});
  json* item = byID(c.world["items"], id);
  if (!item) return fail({"The merchant does not sell this item"});
  i64 cost;
  if (!mulChecked(item->value("BuyPrice", i64{0}), amount, cost)) return fail({"Amount is too large"});
  if (c.character->value("Money", i64{0}) < cost) return fail({"Not enough money"});
  if (!give(c.world, (*c.character)["Inventory"], id, amount)) return fail({"Your inventory is full"});
  pay(*c.character, cost);
  return ok();
}

Answer merchantSell(Ctx& c) {
  if (!hasFeature(c.world, *c.character, "merchant")) return fail({"There is no merchant here"});
  u64 id = static_cast<u64>(intOr0(c.body, "ID"));
  i64 amount = intOr0(c.body, "Amount");
  json* item = byID(c.world["items"], id);
  json& inv = (*c.character)["Inventory"];
  if (amount < 1) return fail({"Amount must be at least 1"});
  if (!item || held(inv, id) < amount) return fail({"You do not have enough of this item"});
  if (item->value("SellPrice", i64{0}) <= 0) return fail({"This item cannot be sold"});
  i64 gain;
  if (!mulChecked(item->value("SellPrice", i64{0}), amount, gain)) return fail({"Amount is too large"});
  take(inv, id, amount);
  earn(*c.character, gain);
  return ok();
}

bool hasBank(const json& ch) {
  return ch.contains("Bank") && ch["Bank"].is_object();
}

Answer bankHave(Ctx& c) {
  return hasBank(*c.character) ? ok() : none();
}

Answer bankCreate(Ctx& c) {
  if (!hasFeature(c.world, *c.character, "bank")) return fail({"There is no bank here"});
  if (hasBank(*c.character)) return fail({"You already have a bank account"});
  if (!pay(*c.character, setting(c.world, "bankOpenPrice", 5000))) return fail({"Not enough money"});
  (*c.character)["Bank"] = {{"Rank", 1}, {"MaxStacks", 10}, {"Stacks", json::array()}};
  return created();
}

Answer bankAccount(Ctx& c) {
  if (!hasBank(*c.character)) return notFound("You have no bank account");
  json& bank = (*c.character)["Bank"];
  return js(
      {{"Inventory", inventoryResponse(c.world, bank)}, {"Rank", bank["Rank"]}, {"MaxStackCount", bank["MaxStacks"]}});
}

Answer bankTransfer(Ctx& c, bool toBank) {
  if (!hasFeature(c.world, *c.character, "bank")) return fail({"There is no bank here"});
  if (!hasBank(*c.character)) return fail({"You have no bank account"});
  u64 id = static_cast<u64>(intOr0(c.body, "ID"));
  i64 amount = intOr0(c.body, "Amount");
  if (amount < 1) return fail({"Amount must be at least 1"});
  json& bank = (*c.character)["Bank"];
  json& inv = (*c.character)["Inventory"];
  json& from = toBank ? inv : bank;
  json& to = toBank ? bank : inv;
  if (held(from, id) < amount) return fail({"Not enough items to transfer"});
  if (!give(c.world, to, id, amount)) return fail({toBank ? "Your bank account is full" : "Your inventory is full"});
  take(from, id, amount);
  return ok();
}

Answer bankTransferTo(Ctx& c) {
  return bankTransfer(c, true);
}
Answer bankTransferFrom(Ctx& c) {
  return bankTransfer(c, false);
}

Answer bankUpgrade(Ctx& c) {
  if (!hasBank(*c.character)) return fail({"You have no bank account"});
  json& bank = (*c.character)["Bank"];
  i64 rank = bank.value("Rank", i64{1});
  i64 price;
  if (!mulChecked(rank, setting(c.world, "bankUpgradePrice", 10000), price) || !pay(*c.character, price))
    return fail({"Not enough money"});
  bank["Rank"] = rank + 1;
  bank["MaxStacks"] = bank.value("MaxStacks", i64{0}) + 10;
  return ok();
}

// ---------------------------------------------------------------------------------------------------------------
// Auction house

json auctionResponse(json& world, const json& a) {
  return {{"ID", a["ID"]},
          {"Item", itemResponse(world, a.value("ItemID", u64{0}))},
          {"Quantity", a["Quantity"]},
          {"CurrentBid", a["CurrentBid"]},
          {"DirectBuyPrice", a["DirectBuyPrice"]},
          {"CurrentBidderName", characterName(world, a.value("CurrentBidderID", u64{0}))},
          {"SellerName", characterName(world, a.value("SellerID", u64{0}))},
          {"Duration", a["Duration"]},
          {"EndTimestamp", a["EndTimestamp"]}};
}

bool bidOn(const json& a, const json& charID) {
  for (auto& b : get(a, "BidderIDs"))
    if (b == charID) return true;
  return false;
}

bool statOrSkillMatches(json& world, json& item, const std::string& stat, const std::string& skill,
                        std::optional<i64> minStat) {
  (void)world;
  if (!stat.empty()) {
    bool found = false;
    if (item["EquipmentStats"].is_array())
      for (auto& s : item["EquipmentStats"])
        if (s["Stat"].value("Code", "") == stat && (!minStat || s.value("Value", i64{0}) >= *minStat)) found = true;
    if (!found) return false;
  }
  if (!skill.empty()) {
    bool found = false;
    if (item["Conditions"].is_array())
      for (auto& cond : item["Conditions"]) {
        std::string text = cond.get<std::string>();
        std::transform(text.begin(), text.end(), text.begin(), ::tolower);
        if (text.find(skill) != std::string::npos) found = true;
      }
    if (!found) return false;
  }
  return true;
}

Answer auctionAll(Ctx& c) {
  i64 page = 1;
  if (auto p = param(c, "page")) {
    try {
      page = std::stoll(*p);
    } catch (...) {
      return fail({"page is invalid"});
    }
  }
  if (page < 1 || page > 1000000) return fail({"page is out of range"});
  u64 itemID = uintParam(c, "itemID").value_or(0);
  std::string kind = param(c, "kind").value_or(""), slot = param(c, "slot").value_or(""),
              weapon = param(c, "weaponType").value_or(""), stat = param(c, "stat").value_or(""),
              skill = param(c, "skill").value_or("");
  std::optional<i64> minStat;
  if (auto m = param(c, "minStat")) try {
      minStat = std::stoll(*m);
    } catch (...) {
      return fail({"minStat is invalid"});
    }
  bool outbid = param(c, "outbid").value_or("") == "true";
  json matches = json::array();
  for (auto& a : c.world["auctions"]) {
    json* raw = byID(c.world["items"], a.value("ItemID", u64{0}));
    if (!raw) continue;
    json& item = *raw;
    if (itemID && a.value("ItemID", u64{0}) != itemID) continue;
    if (!kind.empty() && item.value("Kind", "") != kind) continue;
    if (!slot.empty() && (!item["EquipmentSlot"].is_object() || item["EquipmentSlot"].value("Code", "") != slot))
      continue;
    if (!weapon.empty() && item.value("WeaponTypeCode", "") != weapon) continue;
    if (!statOrSkillMatches(c.world, item, stat, skill, minStat)) continue;
    if (outbid && (!bidOn(a, (*c.character)["ID"]) || a["CurrentBidderID"] == (*c.character)["ID"])) continue;
    matches.push_back(auctionResponse(c.world, a));
  }
  i64 size = std::max<i64>(1, setting(c.world, "auctionPageSize", 10));
  json pageItems = json::array();
  for (i64 i = (page - 1) * size; i < static_cast<i64>(matches.size()) && i < page * size; ++i)
    pageItems.push_back(matches[static_cast<size_t>(i)]);
  return js({{"Auctions", pageItems}, {"Total", matches.size()}, {"Page", page}, {"PageSize", size}});
}

Answer auctionFilterOptions(Ctx& c) {
  return js(c.world["auctionFilterOptions"]);
}

Answer auctionBids(Ctx& c) {
  json out = json::array();
  for (auto& a : c.world["auctions"])
    if (bidOn(a, (*c.character)["ID"])) out.push_back(auctionResponse(c.world, a));
  return js(out);
}

Answer auctionOwn(Ctx& c) {
  json out = json::array();
  for (auto& a : c.world["auctions"])
    if (a["SellerID"] == (*c.character)["ID"]) out.push_back(auctionResponse(c.world, a));
  return js(out);
}

struct Plan {
  std::vector<std::string> errors;
  json response;
  u64 itemID = 0;
  i64 auctions = 0, stackSize = 0, quantity = 0, unitStartBid = 0, unitDirect = 0, duration = 0, tax = 0;
};

Plan plan(Ctx& c) {
  Plan p;
  p.itemID = static_cast<u64>(intOr0(c.body, "ItemID"));
  i64 total = intOr0(c.body, "TotalQuantity");
  p.stackSize = intOr0(c.body, "StackSize");
  p.unitStartBid = intOr0(c.body, "UnitStartBid");
  p.unitDirect = intOr0(c.body, "UnitDirectBuyPrice");
  p.duration = intOr0(c.body, "Duration");
  if (p.itemID == 0) p.errors.push_back("ItemID is required");
  if (total < 1) p.errors.push_back("TotalQuantity must be at least 1");
  if (p.stackSize < 1) p.errors.push_back("StackSize must be at least 1");
  if (p.unitStartBid < 1) p.errors.push_back("UnitStartBid must be at least 1");
  if (p.unitDirect < 0) p.errors.push_back("UnitDirectBuyPrice must not be negative");
  if (p.duration != 48 && p.duration != 72 && p.duration != 96) p.errors.push_back("Duration is invalid");
  if (!p.errors.empty()) return p;
  if (held((*c.character)["Inventory"], p.itemID) < total) {
    p.errors.push_back("You do not have enough of this item");
    return p;
  }
  i64 own = 0;
  for (auto& a : c.world["auctions"]) own += a["SellerID"] == (*c.character)["ID"];
  i64 slots = std::max<i64>(0, setting(c.world, "maxAuctionSlots", 10) - own);
  i64 requested = (total + p.stackSize - 1) / p.stackSize;
  p.auctions = std::min(requested, slots);
  p.quantity = std::min(total, p.auctions * p.stackSize);
  i64 percent = p.duration == 48 ? 5 : p.duration == 72 ? 7 : 10;
  i64 value;
  i64 directTotal;
  if (!mulChecked(p.unitStartBid, p.quantity, value) || !mulChecked(value, percent, value) ||
      !mulChecked(p.unitDirect, p.quantity, directTotal)) {
    p.errors.push_back("Price is too large");
    return p;
  }
  p.tax = p.quantity > 0 ? std::max<i64>(1, value / 100) : 0;
  p.response = {{"RequestedAuctions", requested}, {"Auctions", p.auctions}, {"Truncated", p.auctions < requested},
                {"QuantityListed", p.quantity},   {"TotalTax", p.tax},      {"SlotsRemaining", slots - p.auctions}};
  return p;
}

Answer auctionEstimate(Ctx& c) {
  Plan p = plan(c);
  if (!p.errors.empty()) return fail(p.errors);
  return js(p.response);
}

Answer auctionStart(Ctx& c) {
  Plan p = plan(c);
  if (!p.errors.empty()) return fail(p.errors);
  if (p.auctions == 0) return fail({"You have no free auction slot"});
  if (!pay(*c.character, p.tax)) return fail({"Not enough money to pay the fee"});
  take((*c.character)["Inventory"], p.itemID, p.quantity);
  i64 left = p.quantity;
  for (i64 i = 0; i < p.auctions; ++i) {
    i64 q = std::min(left, p.stackSize);
    left -= q;
    c.world["auctions"].push_back({{"ID", newID(c.world)},
                                   {"ItemID", p.itemID},
                                   {"Quantity", q},
                                   {"CurrentBid", p.unitStartBid * q},
                                   {"DirectBuyPrice", p.unitDirect * q},
                                   {"CurrentBidderID", 0},
                                   {"SellerID", (*c.character)["ID"]},
                                   {"Duration", p.duration},
                                   {"EndTimestamp", rfc3339(now() + p.duration * 3600)},
                                   {"BidderIDs", json::array()}});
  }
  return ok();
}

Answer auctionBid(Ctx& c) {
  json* a = byID(c.world["auctions"], static_cast<u64>(intOr0(c.body, "ID")));
  i64 bid = intOr0(c.body, "Bid");
  if (!a) return fail({"Auction not found"});
  json& me = *c.character;
  if ((*a)["SellerID"] == me["ID"]) return fail({"You cannot bid on your own auction"});
  if (bid <= a->value("CurrentBid", i64{0})) return fail({"Your bid must be higher than the current bid"});
  u64 previous = a->value("CurrentBidderID", u64{0});
  i64 refund = previous == me.value("ID", u64{0}) ? a->value("CurrentBid", i64{0}) : 0;
  if (me.value("Money", i64{0}) + refund < bid) return fail({"Not enough money"});
  // The money of a bid is held; the outbid player gets it back.
  if (json* prev = byID(c.world["characters"], previous)) earn(*prev, a->value("CurrentBid", i64{0}));
  pay(me, bid);
  (*a)["CurrentBid"] = bid;
  (*a)["CurrentBidderID"] = me["ID"];
  if (!bidOn(*a, me["ID"])) (*a)["BidderIDs"].push_back(me["ID"]);
  return ok();
}

Answer auctionBuy(Ctx& c) {
  u64 id = static_cast<u64>(intOr0(c.body, "ID"));
  json& list = c.world["auctions"];
  json* a = byID(list, id);
  if (!a) return fail({"Auction not found"});
  json& me = *c.character;
  if ((*a)["SellerID"] == me["ID"]) return fail({"You cannot buy your own auction"});
  i64 price = a->value("DirectBuyPrice", i64{0});
  if (price <= 0) return fail({"This auction has no direct buy price"});
  if (me.value("Money", i64{0}) < price) return fail({"Not enough money"});
  if (!give(c.world, me["Inventory"], a->value("ItemID", u64{0}), a->value("Quantity", i64{0})))
    return fail({"Your inventory is full"});
  pay(me, price);
  if (json* prev = byID(c.world["characters"], a->value("CurrentBidderID", u64{0})))
    earn(*prev, a->value("CurrentBid", i64{0}));
  if (json* seller = byID(c.world["characters"], a->value("SellerID", u64{0}))) earn(*seller, price);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].value("ID", u64{0}) == id) list.erase(i);
  return ok();
}

Answer auctionCancel(Ctx& c) {
  u64 id = static_cast<u64>(intOr0(c.body, "ID"));
  json& list = c.world["auctions"];
  json* a = byID(list, id);
  if (!a || (*a)["SellerID"] != (*c.character)["ID"]) return fail({"Auction not found"});
  if (!give(c.world, (*c.character)["Inventory"], a->value("ItemID", u64{0}), a->value("Quantity", i64{0})))
    return fail({"Your inventory is full"});
  if (json* prev = byID(c.world["characters"], a->value("CurrentBidderID", u64{0})))
    earn(*prev, a->value("CurrentBid", i64{0}));
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].value("ID", u64{0}) == id) list.erase(i);
  return ok();
}

// ---------------------------------------------------------------------------------------------------------------
// Mail

json mailResponse(const json& m) {
  return {{"ID", m["ID"]},
          {"DeliveredAt", m["DeliveredAt"]},
          {"SenderName", m["SenderName"]},
          {"Subject", m["Subject"]},
          {"Content", m["Content"]},
          {"IsAgainstPayment", m["IsAgainstPayment"]},
          {"IsRead", m["IsRead"]},
          {"MoneyAmount", m["MoneyAmount"]},
          {"PaymentAmount", m["PaymentAmount"]},
          {"HaveAttachments", get(m, "Attachments").is_array() && !get(m, "Attachments").empty()}};
}

json* ownMail(Ctx& c, u64 id) {
  json* m = byID(c.world["mail"], id);
  return m && (*m)["ReceiverID"] == (*c.character)["ID"] ? m : nullptr;
}

Answer mailHaveUnread(Ctx& c) {
  for (auto& m : c.world["mail"])
    if (m["ReceiverID"] == (*c.character)["ID"] && !m.value("IsRead", false)) return ok();
  // The client reads any error as "no unread mail", so the game says why.
  return notFound("No unread mail");
}

Answer mailAll(Ctx& c) {
  json out = json::array();
  for (auto& m : c.world["mail"])
    if (m["ReceiverID"] == (*c.character)["ID"]) out.push_back(mailResponse(m));
  // Newest first.
  std::stable_sort(out.begin(), out.end(), [](const json& a, const json& b) {
    return a.value("DeliveredAt", "") > b.value("DeliveredAt", "");
  });
  return js(out);
}

Answer mailOne(Ctx& c) {
  auto id = uintParam(c, "mailID");
  json* m = id ? ownMail(c, *id) : nullptr;
  if (!m) return notFound("Mail not found");
  return js(mailResponse(*m));
}

Answer mailAttachments(Ctx& c) {
  auto id = uintParam(c, "mailID");
  json* m = id ? ownMail(c, *id) : nullptr;
  if (!m) return notFound("Mail not found");
  json out = json::array();
  for (auto& a : (*m)["Attachments"])
    out.push_back(
        {{"ItemName", itemResponse(c.world, a.value("ItemID", u64{0})).value("Name", "")}, {"Amount", a["Amount"]}});
  return js(out);
}

Answer mailSetRead(Ctx& c) {
  json* m = ownMail(c, static_cast<u64>(intOr0(c.body, "ID")));
  if (!m) return fail({"Mail not found"});
  (*m)["IsRead"] = flag(c.body, "IsRead");
  return ok();
}

Answer mailPay(Ctx& c) {
  json* m = ownMail(c, static_cast<u64>(intOr0(c.body, "ID")));
  if (!m) return fail({"Mail not found"});
  if (!m->value("IsAgainstPayment", false)) return fail({"This mail asks for no payment"});
  i64 amount = m->value("PaymentAmount", i64{0});
  if (!pay(*c.character, amount)) return fail({"Not enough money"});
  if (json* sender = byID(c.world["characters"], m->value("SenderID", u64{0}))) earn(*sender, amount);
  (*m)["IsAgainstPayment"] = false;
  (*m)["PaymentAmount"] = 0;
  return ok();
}

Answer mailTransfer(Ctx& c) {
  json* m = ownMail(c, static_cast<u64>(intOr0(c.body, "ID")));
  if (!m) return fail({"Mail not found"});
  if (m->value("IsAgainstPayment", false)) return fail({"Pay for this mail first"});
  json& inv = (*c.character)["Inventory"];
  json trial = inv;
  for (auto& a : (*m)["Attachments"])
    if (!give(c.world, trial, a.value("ItemID", u64{0}), a.value("Amount", i64{0})))
      return fail({"Your inventory is full"});
  inv = trial;
  earn(*c.character, m->value("MoneyAmount", i64{0}));
  (*m)["Attachments"] = json::array();
  (*m)["MoneyAmount"] = 0;
  return ok();
}

json* characterByName(json& world, const std::string& name) {
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), ::tolower);
    return s;
  };
  for (auto& ch : world["characters"])
    if (lower(fullName(ch)) == lower(name) || lower(ch.value("FirstName", "")) == lower(name)) return &ch;
  return nullptr;
}

Answer sendMail(Ctx& c, bool withAttachments) {
  std::string receiver = str(c.body, "Receiver"), subject = str(c.body, "Subject"), content = str(c.body, "Content");
  std::vector<std::string> errors;
  if (receiver.empty()) errors.push_back("Receiver is required");
  if (subject.empty()) errors.push_back("Subject is required");
  if (content.empty()) errors.push_back("Content is required");
  if (!errors.empty()) return fail(errors);
  json* to = characterByName(c.world, receiver);
  if (!to) return fail({"Receiver not found"});
  json& me = *c.character;
  json mail = {{"ID", 0},
               {"ReceiverID", (*to)["ID"]},
               {"SenderID", me["ID"]},
               {"DeliveredAt", rfc3339(now())},
               {"SenderName", fullName(me)},
               {"Subject", subject},
               {"Content", content},
               {"IsAgainstPayment", false},
               {"IsRead", false},
               {"MoneyAmount", 0},
               {"PaymentAmount", 0},
               {"Attachments", json::array()}};
  if (withAttachments) {
    i64 money = intOr0(c.body, "MoneyAmount"), payment = intOr0(c.body, "PaymentAmount");
    bool against = flag(c.body, "IsAgainstPayment");
    if (money < 0) errors.push_back("MoneyAmount must not be negative");
    if (payment < 0) errors.push_back("PaymentAmount must not be negative");
    if (against && payment <= 0) errors.push_back("PaymentAmount is required for a mail against payment");
    const json* items = field(c.body, "Items");
    json inv = me["Inventory"];
    json attachments = json::array();
    if (items && items->is_array()) {
      if (items->size() > 5) errors.push_back("At most 5 attachments");
      for (auto& it : *items) {
        u64 id = static_cast<u64>(intOr0(it, "ItemID"));
        i64 amount = intOr0(it, "Amount");
        if (id == 0 || amount < 1 || held(inv, id) < amount) {
          errors.push_back("You do not have enough of an attached item");
          break;
        }
        take(inv, id, amount);
        attachments.push_back({{"ItemID", id}, {"Amount", amount}});
      }
    }
    if (against && attachments.empty()) errors.push_back("A mail against payment needs attachments");
    if (me.value("Money", i64{0}) < money) errors.push_back("Not enough money");
    if (!errors.empty()) return fail(errors);
    me["Inventory"] = inv;
    pay(me, money);
    mail["MoneyAmount"] = money;
    mail["PaymentAmount"] = payment;
    mail["IsAgainstPayment"] = against;
    mail["Attachments"] = attachments;
  }
  mail["ID"] = newID(c.world);
  c.world["mail"].push_back(mail);
  return ok();
}

Answer mailSendBasic(Ctx& c) {
  return sendMail(c, false);
}
Answer mailSendWithAttachments(Ctx& c) {
  return sendMail(c, true);
}

// ---------------------------------------------------------------------------------------------------------------
// Combat scripts

Answer abilities(Ctx& c) {
  return js(c.world["abilities"]);
}

Answer abilitiesAvailable(Ctx& c) {
  json out = json::array();
  auto& codes = c.world["availableAbilityCodes"];
  for (auto& a : c.world["abilities"])
    if (std::find(codes.begin(), codes.end(), a["Code"]) != codes.end()) out.push_back(a);
  return js(out);
}

Answer ability(Ctx& c) {
  std::string code = param(c, "Code").value_or("");
  for (auto& a : c.world["abilities"])
    if (a.value("Code", "") == code) return js(a);
  return notFound("Ability not found");
}

Answer ruleTypes(Ctx& c) {
  return js(c.world["ruleTypes"]);
}

Answer ruleType(Ctx& c) {
  std::string code = param(c, "Code").value_or("");
  for (auto& r : c.world["ruleTypes"])
    if (r.value("Code", "") == code) return js(r);
  return notFound("Rule type not found");
}

Answer ruleTypeParams(Ctx& c) {
  std::string code = param(c, "Code").value_or("");
  auto& params = c.world["ruleTypeParams"];
  if (!params.contains(code)) return notFound("Rule type not found");
  return js(params[code]);
}

i64 ownScripts(Ctx& c) {
  i64 n = 0;
  for (auto& s : c.world["scripts"]) n += s.value("OwnerAccountID", u64{0}) == accountID(c);
  return n;
}

Answer scriptCount(Ctx& c) {
  return js({{"Current", ownScripts(c)}, {"Max", setting(c.world, "scriptMax", 5)}});
}

bool visible(Ctx& c, const json& s) {
  return !s.value("IsPrivate", false) || s.value("OwnerAccountID", u64{0}) == accountID(c);
}

Answer scriptActive(Ctx& c) {
  json& id = (*c.character)["ScriptID"];
  json* s = id.is_string() ? scriptByBase64(c.world, id.get<std::string>()) : nullptr;
  if (!s) return notFound("No active script");
  return js(scriptBasic(*s, accountID(c)));
}

Answer scriptSetActive(Ctx& c) {
  std::string id = str(c.body, "ID");
  json* s = id.empty() ? nullptr : scriptByBase64(c.world, id);
  if (!s || !visible(c, *s)) return fail({"Script not found"});
  (*c.character)["ScriptID"] = id;
  std::string warning;
  auto& codes = c.world["availableAbilityCodes"];
  for (auto& r : (*s)["Rules"])
    if (std::find(codes.begin(), codes.end(), r["AbilityCode"]) == codes.end())
      warning = "Some abilities of this script are not available to your character";
  return js({{"ScriptActivated", true}, {"WarningMessage", warning}});
}

Answer scriptOwn(Ctx& c) {
  json out = json::array();
  for (auto& s : c.world["scripts"])
    if (s.value("OwnerAccountID", u64{0}) == accountID(c)) out.push_back(scriptBasic(s, accountID(c)));
  return js(out);
}

Answer scriptPublic(Ctx& c) {
  json out = json::array();
  for (auto& s : c.world["scripts"])
    if (!s.value("IsPrivate", false)) out.push_back(scriptBasic(s, accountID(c)));
  return js(out);
}

Answer scriptDetail(Ctx& c) {
  json* s = scriptByHex(c.world, param(c, "scriptID").value_or(""));
  if (!s || !visible(c, *s)) return notFound("Script not found");
  json r = scriptBasic(*s, accountID(c));
  r["Rules"] = (*s)["Rules"];
  return js(r);
}

std::vector<std::string> checkRules(Ctx& c, const json& rules) {
  std::vector<std::string> errors;
  if (!rules.is_array()) return errors;
  for (auto& r : rules) {
    std::string type = str(r, "RuleTypeCode"), ability = str(r, "AbilityCode");
    bool typeKnown = false, abilityKnown = false;
    for (auto& t : c.world["ruleTypes"]) typeKnown = typeKnown || t.value("Code", "") == type;
    for (auto& a : c.world["abilities"]) abilityKnown = abilityKnown || a.value("Code", "") == ability;
    if (intOr0(r, "Order") < 1) errors.push_back("Rule order must be at least 1");
    if (!typeKnown) errors.push_back("Unknown rule type: " + type);
    if (!abilityKnown) errors.push_back("Unknown ability: " + ability);
    i64 target = intOr0(r, "AbilityTarget");
    if (target < 0 || target > 2) errors.push_back("Ability target is invalid");
    if (!errors.empty()) break;
  }
  return errors;
}

Answer scriptSave(Ctx& c) {
  std::string name = str(c.body, "Name");
  const json* rulesField = field(c.body, "Rules");
  json rules = rulesField && rulesField->is_array() ? *rulesField : json::array();
  std::vector<std::string> errors;
  if (name.empty()) errors.push_back("Name is required");
  auto ruleErrors = checkRules(c, rules);
  errors.insert(errors.end(), ruleErrors.begin(), ruleErrors.end());
  if (!errors.empty()) return fail(errors);
  // Stored in the exact field order the client reads them in.
  json stored = json::array();
  for (auto& r : rules) {
    const json* rt = field(r, "RuleTypeTarget");
    const json* ps = field(r, "Parameters");
    stored.push_back({{"Order", intOr0(r, "Order")},
                      {"RuleTypeCode", str(r, "RuleTypeCode")},
                      {"RuleTypeTarget", rt ? *rt : json()},
                      {"AbilityCode", str(r, "AbilityCode")},
                      {"AbilityTarget", intOr0(r, "AbilityTarget")},
                      {"Parameters", ps && ps->is_array() ? *ps : json::array()}});
  }
  std::string id = str(c.body, "ID");
  if (!id.empty()) {
    json* s = scriptByBase64(c.world, id);
    if (!s) return fail({"Script not found"});
    if (s->value("OwnerAccountID", u64{0}) != accountID(c)) return fail({"You cannot edit this script"});
    (*s)["Name"] = name;
    (*s)["Description"] = str(c.body, "Description");
    (*s)["IsPrivate"] = flag(c.body, "IsPrivate");
    (*s)["Rules"] = stored;
    return js({{"ID", id}});
  }
  if (ownScripts(c) >= setting(c.world, "scriptMax", 5))
    return fail({"You have reached the maximum number of scripts"});
  static std::mt19937_64 rng{std::random_device{}()};
  std::vector<unsigned char> bytes(16);
  for (auto& b : bytes) b = static_cast<unsigned char>(rng());
  std::string newId = base64(bytes);
  c.world["scripts"].push_back({{"ID", newId},
                                {"OwnerAccountID", accountID(c)},
                                {"Name", name},
                                {"Description", str(c.body, "Description")},
                                {"AuthorName", c.account->value("Username", "")},
                                {"IsPrivate", flag(c.body, "IsPrivate")},
                                {"IsDuplicated", false},
                                {"Rules", stored}});
  return js({{"ID", newId}});
}

Answer scriptDelete(Ctx& c) {
  std::string id = str(c.body, "ID");
  json& list = c.world["scripts"];
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].value("ID", "") != id) continue;
    if (list[i].value("OwnerAccountID", u64{0}) != accountID(c)) return fail({"You cannot delete this script"});
    list.erase(i);
    for (auto& ch : c.world["characters"])
      if (ch["ScriptID"] == id) ch["ScriptID"] = nullptr;
    return ok();
  }
  return fail({"Script not found"});
}

std::string sha256Hex(const std::string& data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), md, &n, EVP_sha256(), nullptr);
  return hex(std::vector<unsigned char>(md, md + n));
}

}  // namespace

const std::map<std::string, Route>& Routes() {
  using A = Access;
  static const std::map<std::string, Route> routes = {
      {"GET /version", {A::Public, versionGet}},
      {"POST /auth/login", {A::Public, login}},
      {"POST /auth/register", {A::Public, signUp}},
      {"GET /auth/info", {A::Session, authInfo}},
      {"POST /auth/setSettings", {A::Session, authSetSettings}},
      {"POST /auth/sendFeedback", {A::Session, authSendFeedback}},
      {"GET /languages", {A::Public, languages}},

      {"GET /character/all", {A::Session, characterAll}},
      {"GET /character/active", {A::Session, characterActive}},
      {"PUT /character/setActive", {A::Session, characterSetActive}},
      {"POST /character/create", {A::Session, characterCreate}},
      {"GET /character/info", {A::Character, characterInfo}},
      {"GET /character/currencyAmount", {A::Character, characterCurrency}},
      {"GET /character/inspect", {A::Session, characterInspect}},
      {"GET /character/eventLog", {A::Character, characterEventLog}},
      {"GET /chat/messages", {A::Character, chatMessages}},
      {"POST /chat/send", {A::Character, chatSend}},
      {"GET /task/running", {A::Character, taskRunning}},
      {"GET /task/inspect", {A::Session, taskInspect}},
      {"POST /task/claim", {A::Character, taskClaim}},
      {"GET /data/races", {A::Session, dataRaces}},
      {"GET /data/equipmentSlots", {A::Session, dataEquipmentSlots}},

      {"GET /location/characters", {A::Character, locationCharacters}},
      {"POST /location/tavern/sleep", {A::Character, tavernSleep}},
      {"POST /location/tavern/regen", {A::Character, tavernRegen}},
      {"GET /travel/available", {A::Character, travelAvailable}},
      {"POST /travel/start", {A::Character, travelStart}},
      {"GET /travel/relay/available", {A::Character, relayAvailable}},
      {"POST /travel/relay/start", {A::Character, relayStart}},
      {"GET /npc/available", {A::Character, npcAvailable}},
      {"POST /npc/talkTo", {A::Character, npcTalkTo}},

      {"GET /activity/available", {A::Character, activityAvailable}},
      {"POST /activity/start", {A::Character, activityStart}},
      {"GET /craft/available", {A::Character, craftAvailable}},
      {"GET /craft/maxCraftableAmount", {A::Character, craftMax}},
      {"POST /craft/start", {A::Character, craftStart}},
      {"GET /fight/available", {A::Character, fightAvailable}},
      {"POST /fight/start", {A::Character, fightStart}},
      {"GET /fight/finished", {A::Character, fightFinished}},
      {"GET /fight/eventLog", {A::Character, fightLog}},

      {"GET /inventory/full", {A::Character, inventoryFull}},
      {"GET /inventory/shareable", {A::Character, inventoryShareable}},
      {"GET /inventory/sellable", {A::Character, inventorySellable}},
      {"GET /inventory/equippedItems", {A::Character, inventoryEquipped}},
      {"POST /inventory/useItem", {A::Character, inventoryUse}},
      {"POST /inventory/equipItem", {A::Character, inventoryEquip}},
      {"POST /inventory/unequipItem", {A::Character, inventoryUnequip}},
      {"GET /location/merchant/buyableItems", {A::Character, merchantBuyable}},
      {"POST /location/merchant/buyItem", {A::Character, merchantBuy}},
      {"POST /location/merchant/sellItem", {A::Character, merchantSell}},
      {"GET /character/haveBankAccount", {A::Character, bankHave}},
      {"POST /location/bank/create", {A::Character, bankCreate}},
      {"GET /location/bank/account", {A::Character, bankAccount}},
      {"POST /location/bank/transferTo", {A::Character, bankTransferTo}},
      {"POST /location/bank/transferFrom", {A::Character, bankTransferFrom}},
      {"POST /location/bank/buyRankUpgrade", {A::Character, bankUpgrade}},

      {"GET /auction/all", {A::Character, auctionAll}},
      {"GET /auction/filterOptions", {A::Session, auctionFilterOptions}},
      {"GET /auction/bids", {A::Character, auctionBids}},
      {"GET /auction/own", {A::Character, auctionOwn}},
      {"POST /auction/estimate", {A::Character, auctionEstimate}},
      {"POST /auction/start", {A::Character, auctionStart}},
      {"POST /auction/bid", {A::Character, auctionBid}},
      {"POST /auction/buy", {A::Character, auctionBuy}},
      {"POST /auction/cancel", {A::Character, auctionCancel}},

      {"GET /mail/haveUnread", {A::Character, mailHaveUnread}},
      {"GET /mail/all", {A::Character, mailAll}},
      {"GET /mail/one", {A::Character, mailOne}},
      {"GET /mail/attachments", {A::Character, mailAttachments}},
      {"PUT /mail/setRead", {A::Character, mailSetRead}},
      {"POST /mail/pay", {A::Character, mailPay}},
      {"POST /mail/transferAttachments", {A::Character, mailTransfer}},
      {"POST /mail/sendBasic", {A::Character, mailSendBasic}},
      {"POST /mail/sendWithAttachments", {A::Character, mailSendWithAttachments}},

      {"GET /script/abilities", {A::Session, abilities}},
      {"GET /script/availableAbilities", {A::Character, abilitiesAvailable}},
      {"GET /script/ability", {A::Session, ability}},
      {"GET /script/ruletypes", {A::Session, ruleTypes}},
      {"GET /script/ruleType", {A::Session, ruleType}},
      {"GET /script/ruleTypeParamStruct", {A::Session, ruleTypeParams}},
      {"GET /script/count", {A::Session, scriptCount}},
      {"GET /script/active", {A::Character, scriptActive}},
      {"POST /script/setActive", {A::Character, scriptSetActive}},
      {"GET /script/own", {A::Session, scriptOwn}},
      {"GET /script/public", {A::Session, scriptPublic}},
      {"GET /script/detail", {A::Session, scriptDetail}},
      {"POST /script/save", {A::Session, scriptSave}},
      {"POST /script/delete", {A::Session, scriptDelete}},
  };
  return routes;
}

bool ServeWeb(const json& world, const std::string& path, Answer& answer) {
  const std::string manifestTail = "/clienttui/latest";
  if (path.size() >= manifestTail.size() &&
      path.compare(path.size() - manifestTail.size(), std::string::npos, manifestTail) == 0) {
    json manifest = world.value("manifest", json::object());
    // Sizes and digests of the downloads are filled in from their content unless the world sets them.
    if (manifest.contains("files") && manifest["files"].is_object() && world.contains("downloads")) {
      for (auto& [key, file] : manifest["files"].items()) {
        std::string url = file.value("url", "");
        std::string p = url.empty() || url[0] == '/' ? url : "/" + url;
        if (!world["downloads"].contains(p) || !world["downloads"][p].is_string()) continue;
        const std::string content = world["downloads"][p].get<std::string>();
        if (!file.contains("size_bytes")) file["size_bytes"] = content.size();
        if (!file.contains("sha256")) file["sha256"] = sha256Hex(content);
      }
    }
    answer = js(manifest);
    return true;
  }
  if (world.contains("downloads") && world["downloads"].is_object() && world["downloads"].contains(path) &&
      world["downloads"][path].is_string()) {
    answer = Answer{200, "application/octet-stream", world["downloads"][path].get<std::string>(), {}};
    return true;
  }
  return false;
}

void Seed(json& world) {
  // Seeded tasks give the hours left, so that they run (or have finished) relative to the start of the test.
  if (!world.contains("characters") || !world["characters"].is_array()) return;
  for (auto& ch : world["characters"]) {
    if (!ch.contains("Task") || !ch["Task"].is_object() || !ch["Task"].contains("HoursLeft")) continue;
    json& task = ch["Task"];
    double perHour = static_cast<double>(std::max<i64>(1, setting(world, "secondsPerHour", 3600)));
    double hours = task["HoursLeft"].is_number() ? task["HoursLeft"].get<double>() : 0.0;
    task["EndsAt"] = rfc3339(now() + static_cast<std::time_t>(std::llround(hours * perHour)));
    task.erase("HoursLeft");
    if (!task.contains("Reward")) task["Reward"] = json::array();
  }
}

std::string MakeToken(unsigned long long accountID) {
  static std::mt19937_64 rng{std::random_device{}()};
  return "fakejwt." + std::to_string(accountID) + "." + std::to_string(rng() % 1000000000ULL);
}

json* AccountOfToken(json& world, const std::string& token) {
  // Tokens carry their account, so a session survives a reset of the world.
  const std::string prefix = "fakejwt.";
  if (token.rfind(prefix, 0) != 0) return nullptr;
  auto dot = token.find('.', prefix.size());
  if (dot == std::string::npos) return nullptr;
  std::string id = token.substr(prefix.size(), dot - prefix.size());
  if (id.empty() || id.size() > 19 || !std::all_of(id.begin(), id.end(), ::isdigit)) return nullptr;
  return byID(world["accounts"], std::stoull(id));
}

json* ActiveCharacter(json& world, json& account) {
  u64 id = account.value("ActiveCharacterID", u64{0});
  json* ch = id ? byID(world["characters"], id) : nullptr;
  return ch && ch->value("AccountID", u64{0}) == account.value("ID", u64{0}) ? ch : nullptr;
}

}  // namespace fakeserver
