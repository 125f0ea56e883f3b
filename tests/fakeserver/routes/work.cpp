// What a character does: activities, crafting and fights.

#include "fakeserver/common.h"
#include "fakeserver/routes/routes.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using namespace util;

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
  startTask(c.world, *c.character, r->value("Name", ""),
            (*r)["Duration"].value("Duration", 0.0) * static_cast<double>(amount),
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

}  // namespace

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
