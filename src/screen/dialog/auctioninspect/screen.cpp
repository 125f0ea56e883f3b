#include "screen/dialog/auctioninspect/screen.h"

#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/theme/theme.h"

namespace screen::dialog::auctioninspect {

namespace rt = platform::runtime;
namespace layout = velko::layout;

Screen::Screen(const core::data::api::AuctionResponse& a)
    : title(velko::NewSimpleRenderable("")),
      details(widget::auctiondetails::New()),
      inspector(widget::iteminspect::New()),
      help(widget::help::New()),
      auction(a) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(velko::theme::StyleTitle);
  // The table fills the row's height rather than hugging its lines.
  details->SetPreferredSize(velko::Size{1, 200});
  auto panels = layout::NewHBoxFixedRatioLayout(0, 1, 1, {{0.4, details}, {0.6, inspector}});
  const auto blank = velko::NewBlankLine();
  layout = layout::NewCenterLayout(layout::NewDefinedWidthVerticalLayout(
      10, theme->Size(internal::theme::SizeMaxContentWidth), velko::Size{10, 4}, title, blank, panels, blank, help));
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::BackAndQuit);
  title->SetValue(quaro::Format("%s x%d", {auction.Item.Name, auction.Quantity}));
  inspector->UpdateData(auction.Item);
  details->UpdateData(auction);
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (platform::key::MatchesMsg(msg, internal::keybind::Back)) return velko::CloseDialog();
  return {};
}

std::shared_ptr<Screen> New(const core::data::api::AuctionResponse& auction) {
  return std::make_shared<Screen>(auction);
}

}  // namespace screen::dialog::auctioninspect
