// What a character does: activities, crafting and fights.

#include "fakeserver/common.h"
#include "fakeserver/routes/routes.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using namespace util;

// Lists only the activities whose LocationID equals the character's, copying a fixed set of
// fields. Reward and LocationID stay out of the answer, so the client never sees what an activity
// pays out until it ends.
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
  return Js(out);
}

// Checks run in this order: activity at this location, a known duration ID within that activity's
// own Durations list, not busy, then payment. A request failing any earlier check is therefore
// never charged.
Answer activityStart(Ctx& c) {
  json* a = ById(c.world["activities"], static_cast<U64>(IntOr0(c.body, "ActivityID")));
  if (!a || (*a)["LocationID"] != (*c.character)["LocationID"]) return Fail({"Activity not available"});
  json* d = ById((*a)["Duration"]["Durations"], static_cast<U64>(IntOr0(c.body, "DurationID")));
  if (!d) return Fail({"Duration not available"});
  if (Busy(*c.character)) return Fail({"A task is already running"});
  if (!Pay(*c.character, a->value("Price", I64{0}))) return Fail({"Not enough money"});
  // The length comes from the chosen duration entry, not the activity; the activity's Reward list
  // is handed to the task unchanged, or an empty array if it has none.
  StartTask(c.world, *c.character, a->value("Name", ""), d->value("Duration", 0.0),
            {{"Reward", a->value("Reward", json::array())}});
  return Ok();
}

// Expands each ingredient and the product into full item records through ItemResponse; an entry
// without ItemID is looked up as 0.
json recipeResponse(json& world, const json& r) {
  json ingredients = json::array();
  for (auto& i : r["Ingredients"])
    ingredients.push_back({{"Item", ItemResponse(world, i.value("ItemID", U64{0}))}, {"Amount", i["Amount"]}});
  return {{"ID", r["ID"]},
          {"Name", r["Name"]},
          {"Description", r["Description"]},
          {"Ingredients", ingredients},
          {"Skill", r["Skill"]},
          {"Duration", r["Duration"]},
          {"Amount", r["Amount"]},
          {"Item", ItemResponse(world, r.value("ItemID", U64{0}))}};
}

Answer craftAvailable(Ctx& c) {
  json out = json::array();
  for (auto& r : c.world["recipes"])
    if (r["LocationID"] == (*c.character)["LocationID"]) out.push_back(recipeResponse(c.world, r));
  return Js(out);
}

// most starts at -1 to mean no ingredient seen yet, and each ingredient lowers it to held / need,
// rounded down. need is at least 1, so an Amount of 0 or less cannot divide by zero. Example: 3 of
// A with 10 held gives 3, 2 of B with 5 held gives 2, so the answer is 2. A recipe with no
// ingredients leaves -1 and returns 0.
I64 maxCraftable(const json& recipe, const json& inv) {
  I64 most = -1;
  for (auto& i : Get(recipe, "Ingredients")) {
    I64 need = std::max<I64>(1, i.value("Amount", I64{1}));
    I64 can = Held(inv, i.value("ItemID", U64{0})) / need;
    most = most < 0 ? can : std::min(most, can);
  }
  return std::max<I64>(0, most);
}

// A missing or unreadable recipeID fails as Recipe not found. Unlike craftStart, there is no
// location check, so any recipe in the world can be asked about.
Answer craftMax(Ctx& c) {
  auto id = UintParam(c, "recipeID");
  json* r = id ? ById(c.world["recipes"], *id) : nullptr;
  if (!r) return Fail({"Recipe not found"});
  return Js({{"RecipeID", *id}, {"Amount", maxCraftable(*r, (*c.character)["Inventory"])}});
}

Answer craftStart(Ctx& c) {
  json* r = ById(c.world["recipes"], static_cast<U64>(IntOr0(c.body, "RecipeID")));
  if (!r || (*r)["LocationID"] != (*c.character)["LocationID"]) return Fail({"Recipe not available"});
  I64 amount = IntOr0(c.body, "Amount");
  if (amount < 1) return Fail({"Amount must be at least 1"});
  json& inv = (*c.character)["Inventory"];
  // Ingredient counts are checked before the busy test, and both come before anything is taken
  // from the inventory, so a refused craft leaves the inventory as it was.
  if (amount > maxCraftable(*r, inv)) return Fail({"Not enough ingredients"});
  if (Busy(*c.character)) return Fail({"A task is already running"});
  for (auto& i : (*r)["Ingredients"]) Take(inv, i.value("ItemID", U64{0}), i.value("Amount", I64{0}) * amount);
  // Length and yield both scale with amount. A 30-unit recipe that makes 2 items, crafted 3 times,
  // runs 90 units and rewards 6 of its ItemID.
  StartTask(c.world, *c.character, r->value("Name", ""),
            (*r)["Duration"].value("Duration", 0.0) * static_cast<double>(amount),
            {{"Reward", {{{"ItemID", (*r)["ItemID"]}, {"Count", r->value("Amount", I64{1}) * amount}}}}});
  return Ok();
}

// Holds the fields that the available list and the finished list share, so both show a composition
// the same way.
json compositionResponse(const json& f) {
  return {{"ID", f["ID"]}, {"Duration", f["Duration"]}, {"Simple", f["Simple"]}, {"Actors", f["Actors"]}};
}

Answer fightAvailable(Ctx& c) {
  json out = json::array();
  for (auto& f : c.world["fights"])
    if (f["LocationID"] == (*c.character)["LocationID"]) out.push_back(compositionResponse(f));
  return Js(out);
}

Answer fightStart(Ctx& c) {
  json* f = ById(c.world["fights"], static_cast<U64>(IntOr0(c.body, "ID")));
  if (!f || (*f)["LocationID"] != (*c.character)["LocationID"]) return Fail({"Fight not available"});
  I64 amount = IntOr0(c.body, "Amount");
  if (amount < 1) return Fail({"Amount must be at least 1"});
  // Caps the length of the task, which grows linearly with amount.
  if (amount > 1000) return Fail({"Amount is too large"});
  if (Busy(*c.character)) return Fail({"A task is already running"});
  std::string title = "Fight";
  if (!(*f)["Actors"].empty()) title += ": " + (*f)["Actors"][0].value("Name", "");
  // The log holds one fixed entry, stamped when the fight starts, in which the character always
  // wins; the fight's outcome is never computed.
  json log = json::array({{{"Timestamp", Rfc3339(Now())}, {"Order", 1}, {"Value", FullName(*c.character) + " wins."}}});
  StartTask(c.world, *c.character, title, (*f)["Duration"].value("Duration", 0.0) * static_cast<double>(amount),
            {{"Fight", {{"CompositionID", (*f)["ID"]}, {"Amount", amount}, {"Log", log}}}});
  return Ok();
}

// Only the caller's finished fights are listed. A composition that no longer exists in the world
// shows as an empty object rather than dropping the fight.
Answer fightFinished(Ctx& c) {
  json out = json::array();
  for (auto& f : c.world["finishedFights"]) {
    if (f["CharacterID"] != (*c.character)["ID"]) continue;
    json* comp = ById(c.world["fights"], f.value("CompositionID", U64{0}));
    out.push_back({{"ID", f["ID"]},
                   {"ResolvedTimestamp", f["ResolvedTimestamp"]},
                   {"Composition", comp ? compositionResponse(*comp) : json::object()},
                   {"Amount", f["Amount"]}});
  }
  return Js(out);
}

Answer fightLog(Ctx& c) {
  auto id = UintParam(c, "fightID");
  json* f = id ? ById(c.world["finishedFights"], *id) : nullptr;
  // A fight that belongs to another character gets the same answer as a missing one.
  if (!f || (*f)["CharacterID"] != (*c.character)["ID"]) return NotFound("Fight not found");
  return Js({{"Entries", (*f)["Log"]}});
}

}  // namespace

// Keys are the method and path. std::map::insert keeps an existing entry for a key that is already
// present, so a route added earlier is not replaced. Every route here uses Access::Character, and
// every handler dereferences c.character without a check.
void AddWorkRoutes(std::map<std::string, Route>& routes) {
  using A = Access;
  routes.insert({
      {"GET /activity/available", {A::Character, activityAvailable}},
      {"POST /activity/start", {A::Character, activityStart}},
      {"GET /craft/available", {A::Character, craftAvailable}},
      {"GET /craft/maxCraftableAmount", {A::Character, craftMax}},
      {"POST /craft/start", {A::Character, craftStart}},
      {"GET /fight/available", {A::Character, fightAvailable}},
      {"POST /fight/start", {A::Character, fightStart}},
      {"GET /fight/finished", {A::Character, fightFinished}},
      {"GET /fight/eventLog", {A::Character, fightLog}},
  });
}

}  // namespace fakeserver
