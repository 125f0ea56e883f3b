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

// Each entry's Order is one more than the log's length before the push, so the first entry gets
// Order 1 and a non-array EventLog is reset to an empty array first.
void logEvent(json& ch, const std::string& text) {
  json& log = ch["EventLog"];
  if (!log.is_array()) log = json::array();
  log.push_back({{"Timestamp", Rfc3339(Now())}, {"Order", log.size() + 1}, {"Value", text}});
}

// Entries strictly newer than the query's "lastTimestamp" (all of them when it is empty or absent).
json newerThan(Ctx& c, const json& entries) {
  // A "lastTimestamp" that fails to parse leaves since empty, so every entry is returned, the same
  // as when the parameter is absent.
  auto last = Param(c, "lastTimestamp");
  std::optional<std::time_t> since = last && !last->empty() ? ParseTime(*last) : std::nullopt;
  json out = json::array();
  if (!entries.is_array()) return out;
  for (auto& e : entries) {
    auto t = ParseTime(e.value("Timestamp", ""));
    // Once since is set, an entry whose Timestamp does not parse is dropped; an entry exactly at
    // since is dropped too, so polling with the last seen timestamp returns only new entries.
    if (!since || (t && *t > *since)) out.push_back(e);
  }
  return out;
}

// Lists only the characters whose AccountID matches the session's account; characters without an
// AccountID count as account 0.
Answer characterAll(Ctx& c) {
  json out = json::array();
  for (auto& ch : c.world["characters"])
    if (ch.value("AccountID", U64{0}) == AccountId(c)) out.push_back(CharacterBasic(c.world, ch));
  return Js(out);
}

Answer characterActive(Ctx& c) {
  // Being logged in without an active character gives None rather than an error.
  if (!c.character) return None();
  return Js(CharacterBasic(c.world, *c.character));
}

// The character must exist and belong to this account; the choice is stored on the account, not on
// the character.
Answer characterSetActive(Ctx& c) {
  auto id = UintParam(c, "characterID");
  if (!id) return Fail({"characterID is required"});
  json* ch = ById(c.world["characters"], *id);
  if (!ch || ch->value("AccountID", U64{0}) != AccountId(c)) return Fail({"Character not found"});
  (*c.account)["ActiveCharacterID"] = *id;
  return Ok();
}

// Rejects the empty string, and casts each char to unsigned char so std::isalpha never receives a
// negative value.
bool alpha(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char ch) { return std::isalpha(ch); });
}

// Collects every validation error before failing, so the client gets all problems in one answer
// rather than only the first.
Answer characterCreate(Ctx& c) {
  std::string first = Str(c.body, "FirstName"), last = Str(c.body, "LastName");
  U64 raceID = static_cast<U64>(IntOr0(c.body, "RaceID"));
  I64 gender = IntOr0(c.body, "Gender");
  std::vector<std::string> errors;
  if (!alpha(first)) errors.emplace_back("First name must contain only letters");
  if (!alpha(last)) errors.emplace_back("Last name must contain only letters");
  json* race = ById(c.world["races"], raceID);
  if (!race) errors.emplace_back("Race is invalid");
  // Races with HasGender accept only 1 or 2, and races without it accept only 0; a missing Gender
  // reads as 0, so it is valid only for races without gender.
  if (race && race->value("HasGender", false) && gender != 1 && gender != 2) errors.emplace_back("Gender is invalid");
  if (race && !race->value("HasGender", false) && gender != 0) errors.emplace_back("This race has no gender");
  // Counts this account's existing characters; the comparison adds 1 for each match.
  I64 count = 0;
  for (auto& ch : c.world["characters"]) count += ch.value("AccountID", U64{0}) == AccountId(c);
  // A missing AllowedCharacterCount reads as 0, so no character can be created; with a limit of 3
  // and 3 characters owned, the fourth is refused.
  if (count >= c.account->value("AllowedCharacterCount", I64{0})) errors.emplace_back("Character limit reached");
  if (!errors.empty()) return Fail(errors);
  // race is non-null here because a missing race always adds an error above; a race without
  // StartingLocationID starts at location 1.
  U64 loc = race->value("StartingLocationID", U64{1});
  U64 id = NewId(c.world);
  // The new character starts at its race's starting location, which is also its respawn point,
  // with fixed opening stats, money and an empty inventory of 20 stacks.
  c.world["characters"].push_back({{"ID", id},
                                   {"AccountID", AccountId(c)},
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
  // Nothing is made active; the client must call setActive with the new ID.
  return Created();
}

// Relies on the Character access level for c.character; ScriptID is read through contains so a
// missing key gives null without being inserted.
Answer characterInfo(Ctx& c) {
  json& ch = *c.character;
  return Js({{"ID", ch["ID"]},
             {"FirstName", ch["FirstName"]},
             {"LastName", ch["LastName"]},
             {"RaceName", RaceName(c.world, ch.value("RaceID", U64{0}))},
             {"Gender", ch["Gender"]},
             {"Power", ch["Power"]},
             {"ScriptID", ch.contains("ScriptID") ? ch["ScriptID"] : json()},
             {"Stats", ch["Stats"]},
             {"Skills", ch["Skills"]},
             {"Equipments", EquippedItems(c.world, ch)},
             {"Location", LocationResponse(c.world, ch.value("LocationID", U64{0}))},
             {"RespawnLocation", LocationResponse(c.world, ch.value("RespawnLocationID", U64{0}))}});
}

// Only the "grynars" currency exists, and its amount is the character's Money.
Answer characterCurrency(Ctx& c) {
  std::string code = Param(c, "currencyCode").value_or("");
  if (code != "grynars") return Fail({"Unknown currency"});
  return Js({{"Code", code}, {"Amount", c.character->value("Money", I64{0})}});
}

// Any character can be inspected from a session, not only the account's own, which is why it is
// looked up by ID and may be NotFound.
Answer characterInspect(Ctx& c) {
  auto id = UintParam(c, "characterID");
  if (!id) return Fail({"characterID is required"});
  json* ch = ById(c.world["characters"], *id);
  if (!ch) return NotFound("Character not found");
  json r = CharacterBasic(c.world, *ch);
  r["Stats"] = (*ch)["Stats"];
  r["Skills"] = (*ch)["Skills"];
  r["Equipments"] = EquippedItems(c.world, *ch);
  return Js(r);
}

// Shares the lastTimestamp filtering with chat, so the client can poll for entries added since its
// last call.
Answer characterEventLog(Ctx& c) {
  return Js({{"Entries", newerThan(c, (*c.character)["EventLog"])}});
}

// The stored chat entries are filtered by lastTimestamp, then rebuilt so only these four fields
// are sent; a missing LocationName becomes an empty string.
Answer chatMessages(Ctx& c) {
  json out = json::array();
  for (auto& m : newerThan(c, c.world["chat"]))
    out.push_back({{"Timestamp", m["Timestamp"]},
                   {"Name", m["Name"]},
                   {"Message", m["Message"]},
                   {"LocationName", m.value("LocationName", "")}});
  return Js(out);
}

Answer chatSend(Ctx& c) {
  std::string msg = Str(c.body, "Message");
  if (msg.empty()) return Fail({"Message is required"});
  // Messages must hold between 1 and 500 bytes of text, counted by std::string size rather than by
  // characters.
  if (msg.size() > 500) return Fail({"Message is too long"});
  // The sender's location name is saved with the message at send time; an unknown location leaves
  // it empty.
  json* loc = ById(c.world["locations"], c.character->value("LocationID", U64{0}));
  c.world["chat"].push_back({{"Timestamp", Rfc3339(Now())},
                             {"Name", FullName(*c.character)},
                             {"Message", msg},
                             {"LocationName", loc ? loc->value("Name", "") : ""}});
  return Ok();
}

// None means the character is idle; the task itself is only sent when Busy reports one.
Answer taskRunning(Ctx& c) {
  if (!Busy(*c.character)) return None();
  return Js(TaskResponse(c.world, (*c.character)["Task"]));
}

// Like characterInspect, works on any character by ID and reports an idle character as NotFound.
Answer taskInspect(Ctx& c) {
  auto id = UintParam(c, "characterID");
  if (!id) return Fail({"characterID is required"});
  json* ch = ById(c.world["characters"], *id);
  if (!ch) return NotFound("Character not found");
  if (!Busy(*ch)) return NotFound("This character has no task");
  return Js(TaskResponse(c.world, (*ch)["Task"]));
}

Answer taskClaim(Ctx& c) {
  json& ch = *c.character;
  if (!Busy(ch)) return Fail({"There is no task to claim"});
  // The task is copied before the character's slot is cleared, so the rewards below still read
  // from it.
  json task = ch["Task"];
  ch["Task"] = nullptr;
  // An early claim ends the task without its rewards.
  if (RemainingHours(c.world, task) > 0) {
    logEvent(ch, "You stopped: " + task.value("Title", ""));
    return Ok();
  }
  // Rewards are applied in this order: move, then items, then the fight record; the result of Give
  // is not checked.
  if (task.contains("MoveTo")) ch["LocationID"] = task["MoveTo"];
  for (auto& r : task["Reward"]) Give(c.world, ch["Inventory"], r.value("ItemID", U64{0}), r.value("Count", I64{0}));
  if (task.contains("Fight")) {
    // The finished fight is the task's Fight data stamped with a fresh ID, the character's ID and
    // the claim time, then appended to the world's finished fights.
    json f = task["Fight"];
    f["ID"] = NewId(c.world);
    f["CharacterID"] = ch["ID"];
    f["ResolvedTimestamp"] = Rfc3339(Now());
    c.world["finishedFights"].push_back(f);
  }
  logEvent(ch, "You finished: " + task.value("Title", ""));
  return Ok();
}

// Each race's StartingLocationID is expanded into a full location object for the client.
Answer dataRaces(Ctx& c) {
  json out = json::array();
  for (auto& r : c.world["races"])
    out.push_back({{"ID", r["ID"]},
                   {"Name", r["Name"]},
                   {"Description", r["Description"]},
                   {"StartingLocation", LocationResponse(c.world, r.value("StartingLocationID", U64{0}))},
                   {"HasGender", r["HasGender"]}});
  return Js(out);
}

Answer dataEquipmentSlots(Ctx& c) {
  return Js(c.world["equipmentSlots"]);
}

}  // namespace

// std::map::insert leaves a key that already exists untouched, so a route added earlier under the
// same "METHOD /path" wins; handlers under A::Character dereference c.character without checking
// it, so they rely on that access level.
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
