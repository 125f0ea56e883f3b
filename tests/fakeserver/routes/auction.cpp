// The auction house.

#include "fakeserver/common.h"
#include "fakeserver/routes/routes.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using namespace util;

std::string characterName(json& world, u64 id) {
  json* ch = byID(world["characters"], id);
  return ch ? fullName(*ch) : "";
}

json auctionResponse(json& world, const json& a) {
  // A field the world leaves out goes out as its zero value, as the game writes it: indexing a const
  // object by a missing key would write no value at all.
  auto field = [&a](const char* key, json zero) { return a.contains(key) ? a[key] : zero; };
  return {{"ID", field("ID", 0)},
          {"Item", itemResponse(world, a.value("ItemID", u64{0}))},
          {"Quantity", field("Quantity", 0)},
          {"CurrentBid", field("CurrentBid", 0)},
          {"DirectBuyPrice", field("DirectBuyPrice", 0)},
          {"CurrentBidderName", characterName(world, a.value("CurrentBidderID", u64{0}))},
          {"SellerName", characterName(world, a.value("SellerID", u64{0}))},
          {"Duration", field("Duration", 0)},
          {"EndTimestamp", field("EndTimestamp", "0001-01-01T00:00:00Z")}};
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

// The auctions the character is winning: those whose current bid is theirs.
Answer auctionBids(Ctx& c) {
  json out = json::array();
  for (auto& a : c.world["auctions"])
    if (a.value("CurrentBidderID", u64{0}) == (*c.character).value("ID", u64{0}))
      out.push_back(auctionResponse(c.world, a));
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
  if (p.itemID == 0) p.errors.emplace_back("ItemID is required");
  if (total < 1) p.errors.emplace_back("TotalQuantity must be at least 1");
  if (p.stackSize < 1) p.errors.emplace_back("StackSize must be at least 1");
  if (p.unitStartBid < 1) p.errors.emplace_back("UnitStartBid must be at least 1");
  if (p.unitDirect < 0) p.errors.emplace_back("UnitDirectBuyPrice must not be negative");
  if (p.duration != 48 && p.duration != 72 && p.duration != 96) p.errors.emplace_back("Duration is invalid");
  if (!p.errors.empty()) return p;
  if (json* item = byID(c.world["items"], p.itemID); item != nullptr && item->value("IsUnique", false)) {
    p.errors.emplace_back("This item cannot be traded");
    return p;
  }
  if (held((*c.character)["Inventory"], p.itemID) < total) {
    p.errors.emplace_back("You do not have enough of this item");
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
    p.errors.emplace_back("Price is too large");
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
  if (a->value("CurrentBidderID", u64{0}) != 0) return fail({"An auction with a bid cannot be cancelled"});
  if (!give(c.world, (*c.character)["Inventory"], a->value("ItemID", u64{0}), a->value("Quantity", i64{0})))
    return fail({"Your inventory is full"});
  if (json* prev = byID(c.world["characters"], a->value("CurrentBidderID", u64{0})))
    earn(*prev, a->value("CurrentBid", i64{0}));
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].value("ID", u64{0}) == id) list.erase(i);
  return ok();
}

}  // namespace

void AddAuctionRoutes(std::map<std::string, Route>& routes) {
  using A = Access;
  routes.insert({
      {"GET /auction/all", {A::Character, auctionAll}},
      {"GET /auction/filterOptions", {A::Session, auctionFilterOptions}},
      {"GET /auction/bids", {A::Character, auctionBids}},
      {"GET /auction/own", {A::Character, auctionOwn}},
      {"POST /auction/estimate", {A::Character, auctionEstimate}},
      {"POST /auction/start", {A::Character, auctionStart}},
      {"POST /auction/bid", {A::Character, auctionBid}},
      {"POST /auction/buy", {A::Character, auctionBuy}},
      {"POST /auction/cancel", {A::Character, auctionCancel}},
  });
}

}  // namespace fakeserver
