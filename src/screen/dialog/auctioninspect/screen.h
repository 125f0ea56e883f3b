#pragma once
// One auction in full, read only: the item and quantity as the title, the terms table beside the
// item panel. "esc" closes it; it answers nothing. The opener switches the help back on its exit.
#include <any>
#include <memory>

#include "core/data/api/auctions.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "widget/auctiondetails/widget.h"
#include "widget/help/widget.h"
#include "widget/iteminspect/widget.h"

namespace screen::dialog::auctioninspect {

class Screen : public velko::Screen {
 public:
  explicit Screen(const core::data::api::AuctionResponse& auction);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::auctiondetails::Widget> details;
  std::shared_ptr<widget::iteminspect::Widget> inspector;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  core::data::api::AuctionResponse auction;
};

std::shared_ptr<Screen> New(const core::data::api::AuctionResponse& auction);

}  // namespace screen::dialog::auctioninspect
