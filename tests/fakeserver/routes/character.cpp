// Characters, their data, chat and the running task.

#include "fakeserver/common.h"
#include "fakeserver/routes/routes.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using namespace util;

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
  if (!alpha(first)) errors.emplace_back("First name must contain only letters");
  if (!alpha(last)) errors.emplace_back("Last name must contain only letters");
  json* race = byID(c.world["races"], raceID);
  if (!race) errors.emplace_back("Race is invalid");
  if (race && race->value("HasGender", false) && gender != 1 && gender != 2) errors.emplace_back("Gender is invalid");
  if (race && !race->value("HasGender", false) && gender != 0) errors.emplace_back("This race has no gender");
  i64 count = 0;
  for (auto& ch : c.world["characters"]) count += ch.value("AccountID", u64{0}) == accountID(c);
  if (count >= c.account->value("AllowedCharacterCount", i64{0})) errors.emplace_back("Character limit reached");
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

}  // namespace

void AddCharacterRoutes(std::map<std::string, Route>& routes) {
  using A = Access;
  routes.insert({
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
  });
}

}  // namespace fakeserver
