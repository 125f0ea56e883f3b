/*
 * Lists the JSON fields of the auction records for the shared codec, each key named after its
 * member and in member order. AuctionFilter has no schema here, which matches its use only as
 * query values. AuctionStartBody and AuctionBidBody are the two records also given API_BODY, so
 * BodyText can send them.
 */
#include "core/data/api/auctions.h"

#include "core/data/api/body.h"
#include "core/data/api/codec.ipp"

namespace core::data::api {

namespace codec {

template <>
struct Schema<AuctionResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    // Item is a whole ItemResponse rather than an ID.
    v("Item", r.Item);
    v("Quantity", r.Quantity);
    v("CurrentBid", r.CurrentBid);
    v("DirectBuyPrice", r.DirectBuyPrice);
    v("CurrentBidderName", r.CurrentBidderName);
    v("SellerName", r.SellerName);
    v("Duration", r.Duration);
    v("EndTimestamp", r.EndTimestamp);
  }
};

template <>
struct Schema<AuctionListResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    // A list of the auction records above, followed by the page fields.
    v("Auctions", r.Auctions);
    v("Total", r.Total);
    v("Page", r.Page);
    v("PageSize", r.PageSize);
  }
};

template <>
struct Schema<AuctionFilterKindResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Code", r.Code);
    v("Name", r.Name);
  }
};

template <>
struct Schema<WeaponTypeResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Code", r.Code);
    v("Name", r.Name);
    v("IsTwoHanded", r.IsTwoHanded);
  }
};

// Five lists of options: EquipmentSlots and Stats use record types from other headers, and Skills
// uses the SkillResponse from activities.h.
template <>
struct Schema<AuctionFilterOptionsResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Kinds", r.Kinds);
    v("EquipmentSlots", r.EquipmentSlots);
    v("WeaponTypes", r.WeaponTypes);
    v("Stats", r.Stats);
    v("Skills", r.Skills);
  }
};

template <>
struct Schema<AuctionStartBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ItemID", r.ItemID);
    v("TotalQuantity", r.TotalQuantity);
    v("StackSize", r.StackSize);
    v("UnitStartBid", r.UnitStartBid);
    v("UnitDirectBuyPrice", r.UnitDirectBuyPrice);
    v("Duration", r.Duration);
  }
};

// Only read from the server, so it gets API_RECORD but no API_BODY.
template <>
struct Schema<AuctionPlanResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("RequestedAuctions", r.RequestedAuctions);
    v("Auctions", r.Auctions);
    v("Truncated", r.Truncated);
    v("QuantityListed", r.QuantityListed);
    v("TotalTax", r.TotalTax);
    v("SlotsRemaining", r.SlotsRemaining);
  }
};

template <>
struct Schema<AuctionBidBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Bid", r.Bid);
  }
};

}  // namespace codec

API_RECORD(AuctionResponse)
API_RECORD(AuctionListResponse)
API_RECORD(AuctionFilterKindResponse)
API_RECORD(WeaponTypeResponse)
API_RECORD(AuctionFilterOptionsResponse)
API_RECORD(AuctionStartBody)
API_BODY(AuctionStartBody)
API_RECORD(AuctionPlanResponse)
API_RECORD(AuctionBidBody)
API_BODY(AuctionBidBody)

}  // namespace core::data::api
