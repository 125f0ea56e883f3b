/*
 * Registers the four auction screens on their routes, records the dashboard, and logs in before
 * each auction test. It also builds auction records as JSON for the harness world. setAuctions
 * wraps records into one array and patches the world's "auctions" key with it. auction fills one
 * record and lists a bidder only when one is given.
 */
#include "fixture.h"

#include "internal/route/route.h"
#include "screen/auctionhouse/buy/screen.h"
#include "screen/auctionhouse/manage/screen.h"
#include "screen/auctionhouse/menu/screen.h"
#include "screen/auctionhouse/sell/screen.h"

namespace auctiontest {

void AuctionTest::SetUp() {
  Harness::SetUp();
  // Stops when the harness's own setup failed fatally, so no screens are registered and no login
  // is tried.
  if (HasFatalFailure()) return;
  Register(internal::route::AuctionMenu, screen::auctionhouse::menu::New());
  Register(internal::route::AuctionBuy, screen::auctionhouse::buy::New());
  Register(internal::route::AuctionManage, screen::auctionhouse::manage::New());
  Register(internal::route::AuctionSell, screen::auctionhouse::sell::New());
  Record({internal::route::Dashboard});
  LogIn();
}

void AuctionTest::setAuctions(const std::vector<json>& auctions) {
  json list = json::array();
  for (const auto& a : auctions) list.push_back(a);
  // The list goes in as one value, so an empty vector gives an empty auctions array.
  PatchWorld({{"auctions", list}});
}

json AuctionTest::auction(std::uint64_t id, std::uint64_t itemID, std::int64_t quantity, std::int64_t bid,
                          std::int64_t directBuy, std::uint64_t bidderID, std::uint64_t sellerID,
                          const std::string& end) {
  json bidders = json::array();
  // A bidder ID of 0 means nobody bids: auction(5, 7, 8, 120, 300) gives CurrentBidderID 0 and an
  // empty BidderIDs.
  if (bidderID != 0) bidders.push_back(bidderID);
  return {{"ID", id},
          {"ItemID", itemID},
          {"Quantity", quantity},
          {"CurrentBid", bid},
          {"DirectBuyPrice", directBuy},
          {"CurrentBidderID", bidderID},
          {"SellerID", sellerID},
          {"Duration", 48},
          {"EndTimestamp", end},
          {"BidderIDs", bidders}};
}

}  // namespace auctiontest
