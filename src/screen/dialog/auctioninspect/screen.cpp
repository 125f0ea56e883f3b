/*
 * Shows one auction read only: a title set from the auction, then the details table and the item
 * inspector side by side at 40 and 60 percent, then key help. The constructor builds this fixed
 * layout once. OnEnter fills the title and both panels from the stored copy of the auction and
 * switches the help to the back-and-quit context. Update closes on Back and drops every other
 * message.
 */
#include "screen/dialog/auctioninspect/screen.h"

#include <any>
#include <memory>

#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "widget/auctiondetails/widget.h"
#include "widget/help/widget.h"
#include "widget/iteminspect/widget.h"
#include "widget/widget.h"

namespace screen::dialog::auctioninspect {

namespace rt = platform::runtime;
namespace layout = velko::layout;

namespace {

class Screen : public velko::Screen {
 public:
  explicit Screen(const core::data::api::AuctionResponse& auction);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // Answers an empty value; the opener learns only that the dialog closed.
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  std::shared_ptr<velko::widget::label::Widget> title;
  std::shared_ptr<widget::auctiondetails::Widget> details;
  std::shared_ptr<widget::iteminspect::Widget> inspector;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  // A copy taken at construction. Each OnEnter renders it again, so the dialog shows only what New
  // was given, never newer data.
  core::data::api::AuctionResponse auction;
};

}  // namespace

Screen::Screen(const core::data::api::AuctionResponse& a)
    : title(widget::auctiondetails::NewTitle()),
      details(widget::auctiondetails::New()),
      inspector(widget::iteminspect::New()),
      help(widget::help::New()),
      auction(a) {
  const auto theme = velko::GetTheme();
  // The row asks for the item's whole text and, in a short window, for the table's lines only: the item's last
  // lines go first.
  auto panels = layout::NewHBoxFixedRatioLayout(0, 1, 1, {{0.4, details}, {0.6, inspector}});
  // One blank renderable is placed twice, above and below the panels.
  const auto blank = velko::NewBlankLine();
  auto content = layout::NewDefinedWidthVerticalLayout(10, theme->Size(internal::theme::SizeMaxContentWidth),
                                                       velko::Size{10, 4}, title, blank, panels, blank, help);
  // The spacers make way before the item's lines are cut.
  content->SetGiveWay(widget::GiveWay({}));
  layout = layout::NewCenterLayout(content);
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::BackAndQuit);
  widget::auctiondetails::SetTitle(*title, auction);
  inspector->UpdateData(auction.Item);
  details->UpdateData(auction);
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  // Everything else is dropped: neither panel is passed any message here.
  if (platform::key::MatchesMsg(msg, internal::keybind::Back)) return velko::CloseDialog();
  return {};
}

velko::ScreenPtr New(const core::data::api::AuctionResponse& auction) {
  return std::make_shared<Screen>(auction);
}

}  // namespace screen::dialog::auctioninspect
