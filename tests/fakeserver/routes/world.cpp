// The place a character stands in: who is there, the tavern, travel and relays, and NPCs.

#include "fakeserver/common.h"
#include "fakeserver/routes/routes.h"

#include <string>

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using namespace util;

// Lists the others at the caller's location, leaving the caller out by ID. A missing LocationID
// reads as 0 on both sides, so characters with no location are grouped together.
Answer locationCharacters(Ctx& c) {
  json out = json::array();
  U64 here = c.character->value("LocationID", U64{0});
  for (auto& ch : c.world["characters"]) {
    if (ch.value("LocationID", U64{0}) != here || ch["ID"] == (*c.character)["ID"]) continue;
    json r = CharacterBasic(c.world, ch);
    // A busy character shows its task's Title, and an idle one the fixed word Idle.
    r["CurrentActivityTitle"] = Busy(ch) ? ch["Task"].value("Title", "") : "Idle";
    out.push_back(r);
  }
  return Js(out);
}

// Free: it only moves the respawn point to where the character stands.
Answer tavernSleep(Ctx& c) {
  if (!HasFeature(c.world, *c.character, "tavern")) return Fail({"There is no tavern here"});
  (*c.character)["RespawnLocationID"] = (*c.character)["LocationID"];
  return Ok();
}

Answer tavernRegen(Ctx& c) {
  if (!HasFeature(c.world, *c.character, "tavern")) return Fail({"There is no tavern here"});
  // The price comes from the tavernRegenPrice setting, 20 when unset. Payment is taken before the
  // refill, so a refused payment leaves the stats untouched.
  if (!Pay(*c.character, Setting(c.world, "tavernRegenPrice", 20))) return Fail({"Not enough money"});
  // Only the hp and mp stats are set to their MaxValue. Any other stat keeps its current value.
  for (auto& s : (*c.character)["Stats"])
    if (s.value("Code", "") == "hp" || s.value("Code", "") == "mp") s["Value"] = s["MaxValue"];
  return Ok();
}

// FromLocation, ToLocation and DestLocation are looked up separately, so DestLocation can differ
// from ToLocation.
json travelResponse(json& world, const json& t) {
  return {{"ID", t["ID"]},
          {"FromLocation", LocationResponse(world, t.value("FromLocationID", U64{0}))},
          {"ToLocation", LocationResponse(world, t.value("ToLocationID", U64{0}))},
          {"DestLocation", LocationResponse(world, t.value("DestLocationID", U64{0}))},
          {"Duration", t["Duration"]},
          {"Price", t["Price"]},
          {"RequiredLocationFeature", t["RequiredLocationFeature"]}};
}

// A route that needs a feature (a harbour, a stable) is open only where the character stands has it.
bool travelOpen(Ctx& c, const json& t) {
  // Both the listing and travelStart use this test, so any route that is listed passes it when
  // started; busy and money checks come later.
  if (t["FromLocationID"] != (*c.character)["LocationID"]) return false;
  // A missing RequiredLocationFeature or Code gives an empty string, which means no feature is
  // needed.
  const std::string needed = t.value("RequiredLocationFeature", json::object()).value("Code", "");
  return needed.empty() || HasFeature(c.world, *c.character, needed);
}

Answer travelAvailable(Ctx& c) {
  json out = json::array();
  for (auto& t : c.world["travels"])
    if (travelOpen(c, t)) out.push_back(travelResponse(c.world, t));
  return Js(out);
}

// Shared by travel and relay. The busy check comes before payment, so a busy character is not
// charged. An unknown destination still starts a task, titled Travel to ?.
Answer startJourney(Ctx& c, U64 dest, double hours, I64 price) {
  if (Busy(*c.character)) return Fail({"A task is already running"});
  if (!Pay(*c.character, price)) return Fail({"Not enough money"});
  json* loc = ById(c.world["locations"], dest);
  StartTask(c.world, *c.character, "Travel to " + (loc ? loc->value("Name", "") : std::string("?")), hours,
            {{"MoveTo", dest}});
  return Ok();
}

Answer travelStart(Ctx& c) {
  json* t = ById(c.world["travels"], static_cast<U64>(IntOr0(c.body, "TravelID")));
  if (!t || !travelOpen(c, *t)) return Fail({"Travel not available"});
  // The journey goes to DestLocationID, not ToLocationID.
  return startJourney(c, t->value("DestLocationID", U64{0}), t->value("Duration", 0.0), t->value("Price", I64{0}));
}

// Relays carry no ID of their own. A relay is known by its start and destination, which is what
// relayStart matches on.
Answer relayAvailable(Ctx& c) {
  json out = json::array();
  for (auto& r : c.world["relays"])
    if (r["FromLocationID"] == (*c.character)["LocationID"])
      out.push_back({{"DestLocation", LocationResponse(c.world, r.value("DestLocationID", U64{0}))},
                     {"Duration", r["Duration"]},
                     {"Price", r["Price"]}});
  return Js(out);
}

Answer relayStart(Ctx& c) {
  U64 dest = static_cast<U64>(IntOr0(c.body, "DestLocationID"));
  // The first relay that matches both the start and the destination is used; any later duplicate
  // is never reached.
  for (auto& r : c.world["relays"])
    if (r["FromLocationID"] == (*c.character)["LocationID"] && r.value("DestLocationID", U64{0}) == dest)
      return startJourney(c, dest, r.value("Duration", 0.0), r.value("Price", I64{0}));
  return Fail({"Destination not available"});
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
  return Js(out);
}

Answer npcTalkTo(Ctx& c) {
  json* n = ById(c.world["npcs"], static_cast<U64>(IntOr0(c.body, "ID")));
  // An NPC at another location is refused as if it were not there. One without Dialog answers an
  // empty string.
  if (!n || (*n)["LocationID"] != (*c.character)["LocationID"]) return Fail({"This character is not here"});
  return Js({{"Dialog", n->value("Dialog", "")}});
}

}  // namespace

// Each route is registered with Access::Character. An existing map entry with the same key is
// kept, because insert does not overwrite.
void AddWorldRoutes(std::map<std::string, Route>& routes) {
  using A = Access;
  routes.insert({
      {"GET /location/characters", {A::Character, locationCharacters}},
      {"POST /location/tavern/sleep", {A::Character, tavernSleep}},
      {"POST /location/tavern/regen", {A::Character, tavernRegen}},
      {"GET /travel/available", {A::Character, travelAvailable}},
      {"POST /travel/start", {A::Character, travelStart}},
      {"GET /travel/relay/available", {A::Character, relayAvailable}},
      {"POST /travel/relay/start", {A::Character, relayStart}},
      {"GET /npc/available", {A::Character, npcAvailable}},
      {"POST /npc/talkTo", {A::Character, npcTalkTo}},
  });
}

}  // namespace fakeserver
