#pragma once
// The auction house.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/activities.h"
#include "core/data/api/common.h"
#include "core/data/api/items.h"

namespace core::data::api {

// One auction.
struct AuctionResponse {
  std::uint64_t ID = 0;
  ItemResponse Item;
  std::int64_t Quantity = 0;
  std::int64_t CurrentBid = 0;
  std::int64_t DirectBuyPrice = 0;  // 0 or less: no direct buy
  std::string CurrentBidderName;
  std::string SellerName;
  AuctionDuration Duration;
  Time EndTimestamp;
};

// One page of a search.
struct AuctionListResponse {
  std::vector<AuctionResponse> Auctions;
  std::int64_t Total = 0;  // matching auctions over all pages
  std::int64_t Page = 0;
  std::int64_t PageSize = 0;
};

// Search criteria; never sent as JSON but as query values of the search request.
struct AuctionFilter {
  std::uint64_t ItemID = 0;  // 0 for any item
  AuctionItemKind Kind;
  std::string SlotCode;
  std::string WeaponTypeCode;
  std::string StatCode;
  std::string SkillCode;
  std::int64_t MinStat = 0;
  bool HasMinStat = false;  // whether MinStat applies
  bool OutbidOnly = false;
};

struct AuctionFilterKindResponse {
  std::string Code;
  std::string Name;
};

struct WeaponTypeResponse {
  std::string Code;
  std::string Name;
  bool IsTwoHanded = false;
};

// What the filter can choose from.
struct AuctionFilterOptionsResponse {
  std::vector<AuctionFilterKindResponse> Kinds;
  std::vector<EquipmentSlotResponse> EquipmentSlots;
  std::vector<WeaponTypeResponse> WeaponTypes;
  std::vector<StatResponse> Stats;
  std::vector<SkillResponse> Skills;
};

// A listing, also the body of the fee estimate.
struct AuctionStartBody {
  std::uint64_t ItemID = 0;
  std::int64_t TotalQuantity = 0;
  std::int64_t StackSize = 0;  // quantity per auction
  std::int64_t UnitStartBid = 0;
  std::int64_t UnitDirectBuyPrice = 0;
  AuctionDuration Duration;
};

// The estimate of a listing.
struct AuctionPlanResponse {
  std::int64_t RequestedAuctions = 0;
  std::int64_t Auctions = 0;  // the auctions that would be created
  bool Truncated = false;
  std::int64_t QuantityListed = 0;
  std::int64_t TotalTax = 0;  // the fee
  std::int64_t SlotsRemaining = 0;
};

struct AuctionBidBody {
  std::uint64_t ID = 0;  // the auction
  std::int64_t Bid = 0;
};

std::optional<std::string> FromJson(const nlohmann::json& j, AuctionResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, AuctionListResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, AuctionFilterKindResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, WeaponTypeResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, AuctionFilterOptionsResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, AuctionStartBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, AuctionPlanResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, AuctionBidBody& out);

nlohmann::json ToJson(const AuctionResponse& in);
nlohmann::json ToJson(const AuctionListResponse& in);
nlohmann::json ToJson(const AuctionFilterKindResponse& in);
nlohmann::json ToJson(const WeaponTypeResponse& in);
nlohmann::json ToJson(const AuctionFilterOptionsResponse& in);
nlohmann::json ToJson(const AuctionStartBody& in);
nlohmann::json ToJson(const AuctionPlanResponse& in);
nlohmann::json ToJson(const AuctionBidBody& in);

}  // namespace core::data::api
