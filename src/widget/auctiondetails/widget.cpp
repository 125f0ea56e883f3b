#include "widget/auctiondetails/widget.h"

#include <algorithm>
#include <utility>

#include "internal/helper/list.h"
#include "internal/theme/theme.h"
#include "platform/style/lines.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"
#include "widget/auctionlistitem/widget.h"

namespace widget::auctiondetails {

namespace api = core::data::api;
namespace st = platform::style;
namespace theme = velko::theme;
namespace row = widget::auctionlistitem;

namespace {

st::Style themeStyle(theme::StyleID id) {
  return velko::GetTheme()->Style(id);
}

}  // namespace

std::vector<Row> BuildRows(const api::AuctionResponse& auction, std::chrono::system_clock::time_point now) {
  std::vector<Row> rows;
  rows.push_back({quaro::L("Current bid"), row::Money(auction.CurrentBid), true});
  if (auction.DirectBuyPrice > 0) rows.push_back({quaro::L("Direct buy"), row::Money(auction.DirectBuyPrice), true});
  std::string bidder = auction.CurrentBidderName;
  if (bidder.empty()) {
    bidder = quaro::L("nobody");
  } else if (row::IsOwnBid(bidder)) {
    bidder = quaro::L("you");
  }
  rows.push_back({quaro::L("Current bidder"), bidder, false, true});
  rows.push_back({quaro::L("Seller"), auction.SellerName, false, true});
  rows.push_back({quaro::L("Ends in"), row::EndsIn(auction.EndTimestamp, now), false});
  return rows;
}

void Widget::UpdateData(const api::AuctionResponse& auction) {
  rows = BuildRows(auction, std::chrono::system_clock::now());
}

int Widget::height() const {
  return titleHeight() + static_cast<int>(rows.size()) + style.GetVerticalFrameSize();
}

int Widget::titleHeight() {
  return platform::style::Height(themeStyle(internal::theme::StyleSubtitleRule).Render("A"));
}

velko::Size Widget::GetMinSize() const {
  // The frame, the title and one row, however many terms the auction has.
  return velko::Size{1, titleHeight() + 1 + style.GetVerticalFrameSize()};
}

velko::Size Widget::GetPreferredSize() const {
  if (preferredSize != velko::Size{1, 1}) return preferredSize;
  return velko::Size{1, height()};
}

int Widget::GetNeededWidth() const {
  // Each label and its value whole, a blank between them.
  int widest = st::Width(quaro::L("Auction"));
  for (const Row& r : rows) widest = std::max(widest, st::Width(r.Label) + 1 + st::Width(r.Value));
  return style.GetHorizontalFrameSize() + widest;
}

std::string Widget::Render() {
  const int h = contentSize.Height;
  // Short of rows, the last terms go and the last row left ends in "↓", in a column the rows leave to it.
  const bool cut = h > 0 && titleHeight() + static_cast<int>(rows.size()) > h;
  const int w = contentSize.Width;
  const int rowWidth = cut ? std::max(w - 1, 1) : w;
  st::Style title = themeStyle(internal::theme::StyleSubtitleRule);
  title.Width(w);
  std::string out = title.Render(quaro::L("Auction"));
  const st::Style secondary = themeStyle(theme::StyleSecondary);
  const st::Style name = themeStyle(theme::StyleName);
  const st::Style text = themeStyle(theme::StyleText);
  // The label on the left, the value on the right, a blank at least between them: the label gives way
  // first (keeping a few letters), a name after it, an amount or a time never.
  constexpr int labelKeeps = 4;
  for (const Row& r : rows) {
    out.append("\n").append(st::FitLine(
        {{.text = secondary.Render(r.Label), .cut = true, .keep = labelKeeps},
         {.text = (r.Highlight ? name : text).Render(r.Value), .cut = r.Name, .keep = labelKeeps, .right = true}},
        rowWidth));
  }
  if (cut) out = internal::helper::OverlayScrollArrows(st::FirstLines(out, h), w, false, true, secondary);
  st::Style frame = style;
  frame.Width(w).Height(h);
  return frame.Render(out);
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

std::shared_ptr<velko::widget::label::Widget> NewTitle() {
  auto title = velko::widget::label::New("");
  st::Style style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  // The layout gives it the whole width: centred there, as the screens' other titles are.
  style.AlignHorizontal(st::Center);
  title->SetStyle(style);
  return title;
}

void SetTitle(velko::widget::label::Widget& title, const core::data::api::AuctionResponse& auction) {
  const std::string tail = quaro::Format(" x%d", {auction.Quantity});
  title.SetValue(auction.Item.Name, tail);
  title.SetMinSize({1, 1});
  title.SetPreferredSize({platform::style::Width(auction.Item.Name) + platform::style::Width(tail), 1});
}

}  // namespace widget::auctiondetails
