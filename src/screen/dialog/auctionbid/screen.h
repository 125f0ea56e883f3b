#pragma once
// Asks the amount of a bid on one auction: the item, the current bid and the player's money, and one
// field that starts one above the current bid. "enter" closes it with an amount above the current bid
// (the exit value, an int64); "esc" closes it with 0. It sends nothing itself.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/data/api/auctions.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/label/widget.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/textinput/widget.h"
#include "widget/help/widget.h"

namespace screen::dialog::auctionbid {

inline const velko::DialogID& DialogID = internal::route::dialog::AuctionBid;

// An optional sign, then digits, within 64 bits.
std::optional<std::int64_t> ReadAmount(const std::string& text);

class Screen : public velko::Screen {
 public:
  Screen(std::int64_t money, const core::data::api::AuctionResponse& auction);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // The amount as std::int64_t; 0 when cancelled.
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::label::Widget> lblInfo;
  std::shared_ptr<velko::widget::textinput::Widget> tiBid;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  core::data::api::AuctionResponse auction;
  std::int64_t money = 0;
  bool submitted = false;
};

std::shared_ptr<Screen> New(std::int64_t money, const core::data::api::AuctionResponse& auction);

// The bid of the dialog's exit, 0 when it was cancelled.
std::int64_t Bid(const velko::DialogExitMsg& exit);

}  // namespace screen::dialog::auctionbid
