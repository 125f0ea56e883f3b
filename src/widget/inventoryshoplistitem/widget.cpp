#include "widget/inventoryshoplistitem/widget.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "internal/helper/format.h"
#include "internal/keybind/keybind.h"
#include "platform/key/key.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::inventoryshoplistitem {

namespace kb = internal::keybind;
namespace st = platform::style;
namespace vt = velko::theme;

Widget::Widget(Data d) : BaseFocusable(this), data(std::move(d)) {
  SetStyle(blurredStyle);
}

platform::runtime::Cmd Widget::Update(const platform::runtime::Msg& msg) {
  const auto* key = platform::runtime::As<platform::runtime::KeyMsg>(msg);
  if (key == nullptr) return {};
  const std::int64_t amount = data.Amount;
  // A buy row holds nothing (Count 0): the server, not the row, limits a purchase.
  auto capped = [this](std::int64_t v) { return data.Count > 0 ? std::min(v, data.Count) : v; };
  if (platform::key::Matches(*key, kb::Left)) {
    data.Amount = std::max<std::int64_t>(0, amount - 1);
  } else if (platform::key::Matches(*key, kb::ShiftLeft)) {
    data.Amount = std::max<std::int64_t>(0, internal::helper::Prev10Inc(amount));
  } else if (platform::key::Matches(*key, kb::Right)) {
    data.Amount = capped(amount == std::numeric_limits<std::int64_t>::max() ? amount : amount + 1);
  } else if (platform::key::Matches(*key, kb::ShiftRight)) {
    data.Amount = capped(internal::helper::Next10Inc(amount));
  }
  return {};
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 4});
}

std::string Widget::Render() {
  const auto theme = velko::GetTheme();
  const st::Style secondary = theme->Style(vt::StyleSecondary);
  const st::Style control = theme->Style(vt::StyleName);
  const std::int64_t price = data.Buying ? data.BuyPrice : data.SellPrice;
  const std::string priceLine = quaro::Lf(data.Buying ? "Buy price : %d%c" : "Sell price : %d%c", {price, U'\u01E4'});
  const std::string left = data.Name + "\n" + secondary.Render(priceLine);
  std::string right;
  if (!data.Buying) right = secondary.Render(quaro::Format("%d", {data.Count})) + "\n";
  right += control.Render("< ") + theme->Style(vt::StyleHighlight).Render(quaro::Format("%d", {data.Amount})) +
           control.Render(" >");

  const int w = contentSize.Width;
  const auto [leftWidth, rightWidth] = velko::DivideSizeFull(w);
  // A width of 0 would mean "no width" to the style: such a half stays empty.
  auto half = [](int width, st::Position align, const std::string& text) {
    return width > 0 ? st::Style().Width(width).AlignHorizontal(align).Render(text) : std::string{};
  };
  const std::string block =
      st::JoinHorizontal(st::Top, {half(leftWidth, st::Left, left), half(rightWidth, st::Right, right)});
  st::Style s = style;
  s.Width(w).Height(contentSize.Height);
  return s.Render(block);
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::inventoryshoplistitem
