// Inventory, the merchant and the bank.

#include "fakeserver/common.h"
#include "fakeserver/routes/routes.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using namespace util;

json inventoryResponse(json& world, const json& inv, bool (*keep)(const json& item) = nullptr) {
  json stacks = json::array();
  for (auto& s : get(inv, "Stacks")) {
    json item = itemResponse(world, s.value("ItemID", u64{0}));
    if (keep && !keep(item)) continue;
    stacks.push_back({{"ID", s["ID"]}, {"ItemID", s["ItemID"]}, {"Item", item}, {"Count", s["Count"]}});
  }
  return {{"MaxStacks", inv.value("MaxStacks", 0)}, {"StacksCount", stacks.size()}, {"Stacks", stacks}};
}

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

}  // namespace

void AddItemsRoutes(std::map<std::string, Route>& routes) {
  using A = Access;
  routes.insert({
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
  });
}

}  // namespace fakeserver
