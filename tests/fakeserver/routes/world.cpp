// The place a character stands in: who is there, the tavern, travel and relays, and NPCs.

#include "fakeserver/common.h"
#include "fakeserver/routes/routes.h"

#include <string>

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using namespace util;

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

// A route that needs a feature (a harbour, a stable) is open only where the character stands has it.
bool travelOpen(Ctx& c, const json& t) {
  if (t["FromLocationID"] != (*c.character)["LocationID"]) return false;
  const std::string needed = t.value("RequiredLocationFeature", json::object()).value("Code", "");
  return needed.empty() || hasFeature(c.world, *c.character, needed);
}

Answer travelAvailable(Ctx& c) {
  json out = json::array();
  for (auto& t : c.world["travels"])
    if (travelOpen(c, t)) out.push_back(travelResponse(c.world, t));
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
  if (!t || !travelOpen(c, *t)) return fail({"Travel not available"});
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

}  // namespace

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
