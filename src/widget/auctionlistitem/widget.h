#pragma once
// One auction in a list: item and quantity on the left; the current bid (marked when it is the
// player's), the direct-buy price and the time left on the right. Display only.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/auctions.h"
#include "platform/style/style.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::auctionlistitem {

// "ended", "2d 1h", "3h05" or "12m"; seconds are dropped, never rounded up. Right for any end from
// year 0001 to 9999; the zero time (no end) gives "—".
std::string EndsIn(const core::data::api::Time& end, std::chrono::system_clock::time_point now);
// Whether the bidder is the cached character ("First Last", case-sensitive); false without a cache.
bool IsOwnBid(const std::string& bidderName);
// "120Ǥ".
std::string Money(std::int64_t amount);

class Widget : public velko::widget::widgetlist::BaseItem<core::data::api::AuctionResponse> {
 public:
  explicit Widget(core::data::api::AuctionResponse data);

  // Always 3 lines high: the frame and one line of content.
  void Resize(velko::Size size) override;
  std::string Render() override;
  // Every part whole: the name, the words and both prices, the time left.
  [[nodiscard]] int GetNeededWidth() const override;
  [[nodiscard]] std::string FilterValue() const override { return data.Item.Name; }
  void UpdateData(core::data::api::AuctionResponse d) override;
  [[nodiscard]] bool OwnBid() const { return ownBid; }

 private:
  [[nodiscard]] std::vector<platform::style::Piece> pieces() const;

  // Fixed when the record arrives, so drawing never looks at the cache.
  bool ownBid = false;
  // What the pieces last laid out need: layouts ask for it several times a frame.
  mutable int needed = -1;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<core::data::api::AuctionResponse>> Constructor(
    const core::data::api::AuctionResponse& data);

}  // namespace widget::auctionlistitem
