#include "widget/auctionlistitem/widget.h"

#include <utility>
#include <vector>

#include "internal/context/context.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::auctionlistitem {

namespace api = core::data::api;
namespace st = platform::style;
namespace theme = velko::theme;

namespace {

st::Style themeStyle(theme::StyleID id) {
  return velko::GetTheme()->Style(id);
}

}  // namespace

std::string EndsIn(const api::Time& end, std::chrono::system_clock::time_point now) {
  const api::Countdown left = api::CountdownTo(end, api::Time::FromTimePoint(now));
  // The server's zero time means the auction has no end; the row's dash means "none" here as for
  // a missing direct-buy price.
  if (left.NoEnd) return "\u2014";
  if (left.Over) return quaro::L("ended");
  const auto hours = std::chrono::floor<std::chrono::hours>(left.Left).count();
  const auto minutes = std::chrono::floor<std::chrono::minutes>(left.Left).count();
  if (hours >= 24) return quaro::Format("%dd %dh", {hours / 24, hours % 24});
  if (hours >= 1) return quaro::Format("%dh", {hours}) + (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
  return quaro::Format("%dm", {minutes});
}

bool IsOwnBid(const std::string& bidderName) {
  const auto& cached = internal::context::CachedCharacterInfo;
  if (!cached || bidderName.empty()) return false;
  return bidderName == cached->FirstName + " " + cached->LastName;
}

std::string Money(std::int64_t amount) {
  return quaro::Format("%d%c", {amount, U'\u01E4'});
}

Widget::Widget(api::AuctionResponse d) : BaseItem(std::move(d)), ownBid(IsOwnBid(data.CurrentBidderName)) {}

void Widget::UpdateData(api::AuctionResponse d) {
  BaseItem::UpdateData(std::move(d));
  ownBid = IsOwnBid(data.CurrentBidderName);
  needed = -1;
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 3});
}

std::vector<st::Piece> Widget::pieces() const {
  const st::Style secondary = themeStyle(theme::StyleSecondary);
  const st::Style name = themeStyle(theme::StyleName);

  const std::string bidMoney = name.Render(Money(data.CurrentBid));
  const std::string you = ownBid ? secondary.Render(quaro::Format(" (%s)", {quaro::L("you")})) : "";
  const std::string buyMoney =
      data.DirectBuyPrice <= 0 ? secondary.Render("\u2014") : name.Render(Money(data.DirectBuyPrice));
  const std::string time =
      secondary.Render("\u2502") + "  " + secondary.Render(EndsIn(data.EndTimestamp, std::chrono::system_clock::now()));

  // The item at the start and the terms at the end, as in two halves while both fit. A narrower row
  // gives up its words first (the prices in their order still say which is which), then the item's name down to
  // "…", then the buy price, then the mark that the bid is the player's: a bidder decides by the current bid and
  // the time left, which always stay, as a price is never cut. The name keeps a few letters until the words went.
  constexpr int nameKeeps = 10;
  enum Rank { Words = 1, Buy, Mine };
  return {
      {.text = data.Item.Name, .cut = true, .keep = nameKeeps, .yieldsBefore = Buy},
      {.text = quaro::Format(" x%d", {data.Quantity})},
      {.text = secondary.Render(quaro::L("bid") + " "), .drop = Words, .right = true},
      {.text = bidMoney},
      {.text = you, .drop = Mine},
      {.text = "  ", .drop = Buy},
      {.text = secondary.Render(quaro::L("buy") + " "), .drop = Words},
      {.text = buyMoney, .drop = Buy},
      {.text = "  " + time},
  };
}

int Widget::GetNeededWidth() const {
  if (needed < 0) needed = st::LineWidth(pieces());
  return style.GetHorizontalFrameSize() + needed;
}

std::string Widget::Render() {
  const std::vector<st::Piece> line = pieces();
  needed = st::LineWidth(line);
  st::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  return frame.Render(st::FitLine(line, contentSize.Width));
}

std::unique_ptr<velko::widget::widgetlist::ListItem<api::AuctionResponse>> Constructor(
    const api::AuctionResponse& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::auctionlistitem
