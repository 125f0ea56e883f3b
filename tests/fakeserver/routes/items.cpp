// Inventory, the merchant and the bank.

#include "fakeserver/common.h"
#include "fakeserver/routes/routes.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using namespace util;

// Rebuilds a stack list with full item data; when keep is given, stacks whose item it rejects are
// left out and StacksCount counts only the ones kept.
json inventoryResponse(json& world, const json& inv, bool (*keep)(const json& item) = nullptr) {
  json stacks = json::array();
  for (auto& s : Get(inv, "Stacks")) {
    json item = ItemResponse(world, s.value("ItemID", U64{0}));
    if (keep && !keep(item)) continue;
    stacks.push_back({{"ID", s["ID"]}, {"ItemID", s["ItemID"]}, {"Item", item}, {"Count", s["Count"]}});
  }
  // MaxStacks falls back to 0 when the inventory does not set it.
  return {{"MaxStacks", inv.value("MaxStacks", 0)}, {"StacksCount", stacks.size()}, {"Stacks", stacks}};
}

Answer inventoryFull(Ctx& c) {
  return Js(inventoryResponse(c.world, (*c.character)["Inventory"]));
}
// Unique items cannot be shared, so only stacks of non-unique items are listed; the captureless
// lambda converts to the function pointer keep expects.
Answer inventoryShareable(Ctx& c) {
  return Js(inventoryResponse(c.world, (*c.character)["Inventory"],
                              [](const json& item) { return !item.value("IsUnique", false); }));
}
// Items with a SellPrice of 0 or below are hidden because the merchant would refuse them.
Answer inventorySellable(Ctx& c) {
  return Js(inventoryResponse(c.world, (*c.character)["Inventory"],
                              [](const json& item) { return item.value("SellPrice", 0) > 0; }));
}
Answer inventoryEquipped(Ctx& c) {
  return Js(EquippedItems(c.world, *c.character));
}

// A missing or zero ID fails as "You do not have this item" because no item matches it.
Answer inventoryUse(Ctx& c) {
  U64 id = static_cast<U64>(IntOr0(c.body, "ID"));
  json* item = ById(c.world["items"], id);
  json& inv = (*c.character)["Inventory"];
  if (!item || Held(inv, id) < 1) return Fail({"You do not have this item"});
  if (!item->value("IsUsable", false)) return Fail({"This item cannot be used"});
  // One unit is used up before healing, and the hp stat gains 10 capped at its MaxValue: at 45 of
  // 50 it becomes 50.
  Take(inv, id, 1);
  for (auto& s : (*c.character)["Stats"])
    if (s.value("Code", "") == "hp") s["Value"] = std::min(s.value("MaxValue", I64{0}), s.value("Value", I64{0}) + 10);
  return Ok();
}

// Equipping moves one unit out of the inventory and sends any item already in the same slot back
// to it.
Answer inventoryEquip(Ctx& c) {
  U64 id = static_cast<U64>(IntOr0(c.body, "ID"));
  json* item = ById(c.world["items"], id);
  json& ch = *c.character;
  json& inv = ch["Inventory"];
  if (!item || Held(inv, id) < 1) return Fail({"You do not have this item"});
  if (!(*item)["EquipmentSlot"].is_object()) return Fail({"This item cannot be equipped"});
  std::string slot = (*item)["EquipmentSlot"].value("Code", "");
  // The new item is taken first, so its stack may free a space for the item being replaced.
  Take(inv, id, 1);
  json kept = json::array();
  for (auto& e : ch["EquippedItemIDs"]) {
    json* other = ById(c.world["items"], e.get<U64>());
    if (other && (*other)["EquipmentSlot"].is_object() && (*other)["EquipmentSlot"].value("Code", "") == slot) {
      // If the replaced item does not fit, the new item is given back and the equipped list is
      // left as it was.
      if (!Give(c.world, inv, e.get<U64>(), 1)) {
        Give(c.world, inv, id, 1);
        return Fail({"Your inventory is full"});
      }
    } else {
      kept.push_back(e);
    }
  }
  // The equipped list is rebuilt from the items in other slots plus the new one, so a slot holds
  // at most the item just equipped.
  kept.push_back(id);
  ch["EquippedItemIDs"] = kept;
  return Ok();
}

// The item is looked up only among the equipped IDs, not in the item table.
Answer inventoryUnequip(Ctx& c) {
  U64 id = static_cast<U64>(IntOr0(c.body, "ID"));
  json& ch = *c.character;
  json& eq = ch["EquippedItemIDs"];
  auto it = std::find(eq.begin(), eq.end(), json(id));
  if (it == eq.end()) return Fail({"This item is not equipped"});
  // The item is given back before it leaves the equipped list, so a full inventory keeps it
  // equipped.
  if (!Give(c.world, ch["Inventory"], id, 1)) return Fail({"Your inventory is full"});
  eq.erase(it);
  return Ok();
}

// Needs a merchant at the character's location; the sale list is world-wide, not per merchant.
Answer merchantBuyable(Ctx& c) {
  if (!HasFeature(c.world, *c.character, "merchant")) return Fail({"There is no merchant here"});
  json out = json::array();
  for (auto& id : c.world["merchantItemIDs"]) out.push_back(ItemResponse(c.world, id.get<U64>()));
  return Js(out);
}

Answer merchantBuy(Ctx& c) {
  if (!HasFeature(c.world, *c.character, "merchant")) return Fail({"There is no merchant here"});
  U64 id = static_cast<U64>(IntOr0(c.body, "ID"));
  I64 amount = IntOr0(c.body, "Amount");
  auto& list = c.world["merchantItemIDs"];
  // An item must be on the merchant's list and also exist in the item table; both failures share
  // one message.
  if (std::find(list.begin(), list.end(), json(id)) == list.end())
    return Fail({"The merchant does not sell this item"});
  if (amount < 1) return Fail({"Amount must be at least 1"});
  json* item = ById(c.world["items"], id);
  if (!item) return Fail({"The merchant does not sell this item"});
  I64 cost;
  // Price times amount is multiplied with an overflow check, so a huge Amount fails cleanly
  // instead of wrapping.
  if (!MulChecked(item->value("BuyPrice", I64{0}), amount, cost)) return Fail({"Amount is too large"});
  if (c.character->value("Money", I64{0}) < cost) return Fail({"Not enough money"});
  // Items are given before money is taken, and a full inventory fails before any payment.
  if (!Give(c.world, (*c.character)["Inventory"], id, amount)) return Fail({"Your inventory is full"});
  Pay(*c.character, cost);
  return Ok();
}

// Checks run in order: merchant present, amount at least 1, enough held, then a positive
// SellPrice.
Answer merchantSell(Ctx& c) {
  if (!HasFeature(c.world, *c.character, "merchant")) return Fail({"There is no merchant here"});
  U64 id = static_cast<U64>(IntOr0(c.body, "ID"));
  I64 amount = IntOr0(c.body, "Amount");
  json* item = ById(c.world["items"], id);
  json& inv = (*c.character)["Inventory"];
  if (amount < 1) return Fail({"Amount must be at least 1"});
  if (!item || Held(inv, id) < amount) return Fail({"You do not have enough of this item"});
  if (item->value("SellPrice", I64{0}) <= 0) return Fail({"This item cannot be sold"});
  I64 gain;
  if (!MulChecked(item->value("SellPrice", I64{0}), amount, gain)) return Fail({"Amount is too large"});
  // Take and Earn run only after every check has passed, so a failed sale changes nothing.
  Take(inv, id, amount);
  Earn(*c.character, gain);
  return Ok();
}

// A missing Bank and a null Bank both mean no account; new characters start with a null Bank.
bool hasBank(const json& ch) {
  return ch.contains("Bank") && ch["Bank"].is_object();
}

Answer bankHave(Ctx& c) {
  return hasBank(*c.character) ? Ok() : None();
}

// The opening price comes from the "bankOpenPrice" setting, 5000 when unset, and Pay refuses when
// the character has too little money.
Answer bankCreate(Ctx& c) {
  if (!HasFeature(c.world, *c.character, "bank")) return Fail({"There is no bank here"});
  if (hasBank(*c.character)) return Fail({"You already have a bank account"});
  if (!Pay(*c.character, Setting(c.world, "bankOpenPrice", 5000))) return Fail({"Not enough money"});
  (*c.character)["Bank"] = {{"Rank", 1}, {"MaxStacks", 10}, {"Stacks", json::array()}};
  return Created();
}

Answer bankAccount(Ctx& c) {
  if (!hasBank(*c.character)) return NotFound("You have no bank account");
  json& bank = (*c.character)["Bank"];
  // The bank reuses the inventory layout, so its stacks appear under Inventory with MaxStacks
  // there and again as MaxStackCount.
  return Js(
      {{"Inventory", inventoryResponse(c.world, bank)}, {"Rank", bank["Rank"]}, {"MaxStackCount", bank["MaxStacks"]}});
}

// toBank picks the direction by swapping which of the two inventories is the source and which the
// destination.
Answer bankTransfer(Ctx& c, bool toBank) {
  if (!HasFeature(c.world, *c.character, "bank")) return Fail({"There is no bank here"});
  if (!hasBank(*c.character)) return Fail({"You have no bank account"});
  U64 id = static_cast<U64>(IntOr0(c.body, "ID"));
  I64 amount = IntOr0(c.body, "Amount");
  if (amount < 1) return Fail({"Amount must be at least 1"});
  json& bank = (*c.character)["Bank"];
  json& inv = (*c.character)["Inventory"];
  json& from = toBank ? inv : bank;
  json& to = toBank ? bank : inv;
  if (Held(from, id) < amount) return Fail({"Not enough items to transfer"});
  // The destination receives the items before the source loses them, so a full destination fails
  // with nothing moved.
  if (!Give(c.world, to, id, amount)) return Fail({toBank ? "Your bank account is full" : "Your inventory is full"});
  Take(from, id, amount);
  return Ok();
}

Answer bankTransferTo(Ctx& c) {
  return bankTransfer(c, true);
}
Answer bankTransferFrom(Ctx& c) {
  return bankTransfer(c, false);
}

// Unlike the other bank actions, the upgrade does not check for a bank at the location.
Answer bankUpgrade(Ctx& c) {
  if (!hasBank(*c.character)) return Fail({"You have no bank account"});
  json& bank = (*c.character)["Bank"];
  I64 rank = bank.value("Rank", I64{1});
  I64 price;
  // The price grows with rank: with the default "bankUpgradePrice" of 10000, going from rank 2 to
  // 3 costs 20000; overflow and lack of money give the same message.
  if (!MulChecked(rank, Setting(c.world, "bankUpgradePrice", 10000), price) || !Pay(*c.character, price))
    return Fail({"Not enough money"});
  bank["Rank"] = rank + 1;
  // Each upgrade adds 10 stack slots.
  bank["MaxStacks"] = bank.value("MaxStacks", I64{0}) + 10;
  return Ok();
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
