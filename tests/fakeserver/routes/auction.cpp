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

// An ID of 0 or one with no matching character gives an empty name, so an auction without a bidder
// shows "".
std::string characterName(json& world, U64 id) {
  json* ch = ById(world["characters"], id);
  return ch ? FullName(*ch) : "";
}

// Builds the client view of one stored auction: the item is expanded by ID, and bidder and seller
// IDs are replaced by names.
json auctionResponse(json& world, const json& a) {
  // A field the world leaves out goes out as its zero value, as the game writes it: indexing a const
  // object by a missing key would write no value at all.
  auto field = [&a](const char* key, json zero) { return a.contains(key) ? a[key] : zero; };
  return {{"ID", field("ID", 0)},
          {"Item", ItemResponse(world, a.value("ItemID", U64{0}))},
          {"Quantity", field("Quantity", 0)},
          {"CurrentBid", field("CurrentBid", 0)},
          {"DirectBuyPrice", field("DirectBuyPrice", 0)},
          {"CurrentBidderName", characterName(world, a.value("CurrentBidderID", U64{0}))},
          {"SellerName", characterName(world, a.value("SellerID", U64{0}))},
          {"Duration", field("Duration", 0)},
          {"EndTimestamp", field("EndTimestamp", "0001-01-01T00:00:00Z")}};
}

// Tells whether charID is among the IDs that have ever bid on the auction, not only the current
// leader.
bool bidOn(const json& a, const json& charID) {
  for (auto& b : Get(a, "BidderIDs"))
    if (b == charID) return true;
  return false;
}

// Both filters must pass when given. The stat filter needs an EquipmentStats entry whose Stat Code
// matches and, if minStat is set, whose Value is at least minStat; minStat alone filters nothing.
bool statOrSkillMatches(json& world, json& item, const std::string& stat, const std::string& skill,
                        std::optional<I64> minStat) {
  (void)world;
  if (!stat.empty()) {
    bool found = false;
    if (item["EquipmentStats"].is_array())
      for (auto& s : item["EquipmentStats"])
        if (s["Stat"].value("Code", "") == stat && (!minStat || s.value("Value", I64{0}) >= *minStat)) found = true;
    if (!found) return false;
  }
  if (!skill.empty()) {
    bool found = false;
    if (item["Conditions"].is_array())
      for (auto& cond : item["Conditions"]) {
        // Each condition must be a JSON string, since get<std::string> throws on any other type.
        std::string text = cond.get<std::string>();
        std::transform(text.begin(), text.end(), text.begin(), ::tolower);
        // Conditions are lowercased and the skill is searched as a substring, so "sword" matches
        // "Sword mastery 3".
        if (text.find(skill) != std::string::npos) found = true;
      }
    if (!found) return false;
  }
  return true;
}

// Filters the whole auction list first and slices the page afterwards, so Total counts every
// match; with page 3 and size 10, matches 20 to 29 are returned.
Answer auctionAll(Ctx& c) {
  I64 page = 1;
  if (auto p = Param(c, "page")) {
    try {
      // stoll reads a leading number and ignores the rest, so "2x" is page 2, while text with no
      // number is rejected.
      page = std::stoll(*p);
    } catch (...) {
      return Fail({"page is invalid"});
    }
  }
  if (page < 1 || page > 1000000) return Fail({"page is out of range"});
  // An itemID of 0, or none, applies no item filter.
  U64 itemID = UintParam(c, "itemID").value_or(0);
  std::string kind = Param(c, "kind").value_or(""), slot = Param(c, "slot").value_or(""),
              weapon = Param(c, "weaponType").value_or(""), stat = Param(c, "stat").value_or(""),
              skill = Param(c, "skill").value_or("");
  std::optional<I64> minStat;
  if (auto m = Param(c, "minStat")) try {
      minStat = std::stoll(*m);
    } catch (...) {
      return Fail({"minStat is invalid"});
    }
  // Only the exact text "true" turns the outbid filter on.
  bool outbid = Param(c, "outbid").value_or("") == "true";
  json matches = json::array();
  for (auto& a : c.world["auctions"]) {
    // An auction whose item is missing from the world is always left out, even with no filters
    // set.
    json* raw = ById(c.world["items"], a.value("ItemID", U64{0}));
    if (!raw) continue;
    json& item = *raw;
    if (itemID && a.value("ItemID", U64{0}) != itemID) continue;
    if (!kind.empty() && item.value("Kind", "") != kind) continue;
    if (!slot.empty() && (!item["EquipmentSlot"].is_object() || item["EquipmentSlot"].value("Code", "") != slot))
      continue;
    if (!weapon.empty() && item.value("WeaponTypeCode", "") != weapon) continue;
    if (!statOrSkillMatches(c.world, item, stat, skill, minStat)) continue;
    // The outbid filter keeps auctions the character has bid on but no longer leads.
    if (outbid && (!bidOn(a, (*c.character)["ID"]) || a["CurrentBidderID"] == (*c.character)["ID"])) continue;
    matches.push_back(auctionResponse(c.world, a));
  }
  // The page size is held at 1 or more, so a setting of 0 or less cannot give empty or backwards
  // pages.
  I64 size = std::max<I64>(1, Setting(c.world, "auctionPageSize", 10));
  json pageItems = json::array();
  for (I64 i = (page - 1) * size; i < static_cast<I64>(matches.size()) && i < page * size; ++i)
    pageItems.push_back(matches[static_cast<size_t>(i)]);
  return Js({{"Auctions", pageItems}, {"Total", matches.size()}, {"Page", page}, {"PageSize", size}});
}

Answer auctionFilterOptions(Ctx& c) {
  return Js(c.world["auctionFilterOptions"]);
}

// The auctions the character is winning: those whose current bid is theirs.
Answer auctionBids(Ctx& c) {
  json out = json::array();
  for (auto& a : c.world["auctions"])
    if (a.value("CurrentBidderID", U64{0}) == (*c.character).value("ID", U64{0}))
      out.push_back(auctionResponse(c.world, a));
  return Js(out);
}

Answer auctionOwn(Ctx& c) {
  json out = json::array();
  for (auto& a : c.world["auctions"])
    if (a["SellerID"] == (*c.character)["ID"]) out.push_back(auctionResponse(c.world, a));
  return Js(out);
}

// Shared result of checking a listing request, used by both estimate and start; if errors is not
// empty, the other fields may be only partly filled.
struct Plan {
  std::vector<std::string> errors;
  json response;
  U64 itemID = 0;
  I64 auctions = 0, stackSize = 0, quantity = 0, unitStartBid = 0, unitDirect = 0, duration = 0, tax = 0;
};

// For example, 25 items in stacks of 10 ask for 3 auctions; with a limit of 10 and 8 already
// listed, 2 are made, listing 20 items. At 72 hours (7%) and a unit start bid of 3, the value is
// 3*20*7=420, so the tax is 4 and SlotsRemaining is 0.
Plan plan(Ctx& c) {
  Plan p;
  p.itemID = static_cast<U64>(IntOr0(c.body, "ItemID"));
  I64 total = IntOr0(c.body, "TotalQuantity");
  p.stackSize = IntOr0(c.body, "StackSize");
  p.unitStartBid = IntOr0(c.body, "UnitStartBid");
  p.unitDirect = IntOr0(c.body, "UnitDirectBuyPrice");
  p.duration = IntOr0(c.body, "Duration");
  if (p.itemID == 0) p.errors.emplace_back("ItemID is required");
  if (total < 1) p.errors.emplace_back("TotalQuantity must be at least 1");
  if (p.stackSize < 1) p.errors.emplace_back("StackSize must be at least 1");
  if (p.unitStartBid < 1) p.errors.emplace_back("UnitStartBid must be at least 1");
  if (p.unitDirect < 0) p.errors.emplace_back("UnitDirectBuyPrice must not be negative");
  if (p.duration != 48 && p.duration != 72 && p.duration != 96) p.errors.emplace_back("Duration is invalid");
  // Field checks come before any world lookup; an item missing from the world is not rejected
  // here, and only unique items are.
  if (!p.errors.empty()) return p;
  if (json* item = ById(c.world["items"], p.itemID); item != nullptr && item->value("IsUnique", false)) {
    p.errors.emplace_back("This item cannot be traded");
    return p;
  }
  // Holdings are checked against the whole requested total, even when fewer slots mean less is
  // listed.
  if (Held((*c.character)["Inventory"], p.itemID) < total) {
    p.errors.emplace_back("You do not have enough of this item");
    return p;
  }
  I64 own = 0;
  // The boolean comparison adds 1 for each auction this character sells.
  for (auto& a : c.world["auctions"]) own += a["SellerID"] == (*c.character)["ID"];
  I64 slots = std::max<I64>(0, Setting(c.world, "maxAuctionSlots", 10) - own);
  // This is a ceiling division: 25 items in stacks of 10 need 3 auctions.
  I64 requested = (total + p.stackSize - 1) / p.stackSize;
  p.auctions = std::min(requested, slots);
  p.quantity = std::min(total, p.auctions * p.stackSize);
  I64 percent = p.duration == 48 ? 5 : p.duration == 72 ? 7 : 10;
  I64 value;
  I64 directTotal;
  // value holds the start value first and then that value times the percent, with overflow checked
  // at each step.
  if (!MulChecked(p.unitStartBid, p.quantity, value) || !MulChecked(value, percent, value) ||
      !MulChecked(p.unitDirect, p.quantity, directTotal)) {
    p.errors.emplace_back("Price is too large");
    return p;
  }
  // Integer division floors, but any listing pays at least 1; with no free slot, quantity is 0 and
  // so is the tax.
  p.tax = p.quantity > 0 ? std::max<I64>(1, value / 100) : 0;
  p.response = {{"RequestedAuctions", requested}, {"Auctions", p.auctions}, {"Truncated", p.auctions < requested},
                {"QuantityListed", p.quantity},   {"TotalTax", p.tax},      {"SlotsRemaining", slots - p.auctions}};
  return p;
}

// Runs the same planning as start but changes nothing in the world, and it reports zero free slots
// as success with Auctions 0.
Answer auctionEstimate(Ctx& c) {
  Plan p = plan(c);
  if (!p.errors.empty()) return Fail(p.errors);
  return Js(p.response);
}

Answer auctionStart(Ctx& c) {
  Plan p = plan(c);
  if (!p.errors.empty()) return Fail(p.errors);
  // Fails here when no slot is free, although estimate accepted the same request.
  if (p.auctions == 0) return Fail({"You have no free auction slot"});
  // The fee is charged before the items are taken; a failed payment is reported as missing money.
  if (!Pay(*c.character, p.tax)) return Fail({"Not enough money to pay the fee"});
  Take((*c.character)["Inventory"], p.itemID, p.quantity);
  I64 left = p.quantity;
  // The listed quantity is cut into stacks, with the last one holding the rest: 25 items in stacks
  // of 10 over 3 slots give 10, 10 and 5. Prices are per unit times the stack size, so a unit
  // direct price of 0 gives an auction that cannot be bought outright.
  for (I64 i = 0; i < p.auctions; ++i) {
    I64 q = std::min(left, p.stackSize);
    left -= q;
    c.world["auctions"].push_back({{"ID", NewId(c.world)},
                                   {"ItemID", p.itemID},
                                   {"Quantity", q},
                                   {"CurrentBid", p.unitStartBid * q},
                                   {"DirectBuyPrice", p.unitDirect * q},
                                   {"CurrentBidderID", 0},
                                   {"SellerID", (*c.character)["ID"]},
                                   {"Duration", p.duration},
                                   {"EndTimestamp", Rfc3339(Now() + p.duration * 3600)},
                                   {"BidderIDs", json::array()}});
  }
  return Ok();
}

Answer auctionBid(Ctx& c) {
  // Bids are totals for the whole auction and must be greater than the current bid, which starts
  // at the full start price.
  json* a = ById(c.world["auctions"], static_cast<U64>(IntOr0(c.body, "ID")));
  I64 bid = IntOr0(c.body, "Bid");
  if (!a) return Fail({"Auction not found"});
  json& me = *c.character;
  if ((*a)["SellerID"] == me["ID"]) return Fail({"You cannot bid on your own auction"});
  if (bid <= a->value("CurrentBid", I64{0})) return Fail({"Your bid must be higher than the current bid"});
  U64 previous = a->value("CurrentBidderID", U64{0});
  // A bidder who already leads gets their held bid back, so it counts toward their funds: leading
  // at 100 with 50 money, they can bid up to 150.
  I64 refund = previous == me.value("ID", U64{0}) ? a->value("CurrentBid", I64{0}) : 0;
  if (me.value("Money", I64{0}) + refund < bid) return Fail({"Not enough money"});
  // The money of a bid is held; the outbid player gets it back.
  if (json* prev = ById(c.world["characters"], previous)) Earn(*prev, a->value("CurrentBid", I64{0}));
  // Paying after the refund lets a leading bidder raise their bid using the returned money.
  Pay(me, bid);
  (*a)["CurrentBid"] = bid;
  (*a)["CurrentBidderID"] = me["ID"];
  // BidderIDs records each bidder once, which the outbid filter relies on.
  if (!bidOn(*a, me["ID"])) (*a)["BidderIDs"].push_back(me["ID"]);
  return Ok();
}

// The items are given to the buyer before any money moves, so a full inventory leaves every
// balance unchanged; then the buyer pays, the current bidder gets their held bid back, and the
// seller gets the whole price.
Answer auctionBuy(Ctx& c) {
  U64 id = static_cast<U64>(IntOr0(c.body, "ID"));
  json& list = c.world["auctions"];
  json* a = ById(list, id);
  if (!a) return Fail({"Auction not found"});
  json& me = *c.character;
  if ((*a)["SellerID"] == me["ID"]) return Fail({"You cannot buy your own auction"});
  I64 price = a->value("DirectBuyPrice", I64{0});
  if (price <= 0) return Fail({"This auction has no direct buy price"});
  if (me.value("Money", I64{0}) < price) return Fail({"Not enough money"});
  if (!Give(c.world, me["Inventory"], a->value("ItemID", U64{0}), a->value("Quantity", I64{0})))
    return Fail({"Your inventory is full"});
  Pay(me, price);
  if (json* prev = ById(c.world["characters"], a->value("CurrentBidderID", U64{0})))
    Earn(*prev, a->value("CurrentBid", I64{0}));
  if (json* seller = ById(c.world["characters"], a->value("SellerID", U64{0}))) Earn(*seller, price);
  // Removes the bought auction from the world by its ID.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].value("ID", U64{0}) == id) list.erase(i);
  return Ok();
}

// An auction the character does not sell is reported as not found; only auctions with no bid can
// be cancelled, and the listing fee is not refunded.
Answer auctionCancel(Ctx& c) {
  U64 id = static_cast<U64>(IntOr0(c.body, "ID"));
  json& list = c.world["auctions"];
  json* a = ById(list, id);
  if (!a || (*a)["SellerID"] != (*c.character)["ID"]) return Fail({"Auction not found"});
  if (a->value("CurrentBidderID", U64{0}) != 0) return Fail({"An auction with a bid cannot be cancelled"});
  if (!Give(c.world, (*c.character)["Inventory"], a->value("ItemID", U64{0}), a->value("Quantity", I64{0})))
    return Fail({"Your inventory is full"});
  if (json* prev = ById(c.world["characters"], a->value("CurrentBidderID", U64{0})))
    Earn(*prev, a->value("CurrentBid", I64{0}));
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].value("ID", U64{0}) == id) list.erase(i);
  return Ok();
}

}  // namespace

// Auction routes need an active character, except filterOptions, which needs only a session.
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
