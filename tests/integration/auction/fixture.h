#pragma once
// The auction house on the harness, logged in as the player (Aldric Venn, in Eldmoor) in a 120x40
// window: the menu, the browser, the sell and manage screens, with the dashboard as a recorder.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/harness.h"

namespace auctiontest {

using nlohmann::json;

class AuctionTest : public testsupport::Harness {
 protected:
  void SetUp() override;

  // Replaces the world's auctions; every one ends at the given time unless it names its own.
  void setAuctions(const std::vector<json>& auctions);
  // An auction record of the world: seller Brann Oakheart (3), nobody bidding, no direct-buy price.
  static json auction(std::uint64_t id, std::uint64_t itemID, std::int64_t quantity, std::int64_t bid,
                      std::int64_t directBuy = 0, std::uint64_t bidderID = 0, std::uint64_t sellerID = 3,
                      const std::string& end = "2020-01-01T00:00:00Z");

  [[nodiscard]] json lastBody(const std::string& method, const std::string& path) const {
    auto requests = RequestsTo(method, path);
    if (requests.empty()) return nullptr;
    return json::parse(requests.back().body);
  }
};

}  // namespace auctiontest
