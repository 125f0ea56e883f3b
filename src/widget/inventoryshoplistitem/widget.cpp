/*
 * Fills the two halves of a merchant row: on the left, the name over the buy or sell price; on the
 * right, the pieces held (sell rows only) over the amount control.
 */
#include "widget/inventoryshoplistitem/widget.h"

#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::inventoryshoplistitem {

namespace vt = velko::theme;

std::string Widget::leftText() const {
  const std::int64_t price = data.Buying ? data.BuyPrice : data.SellPrice;
  // Each direction has its own translated format, and the price is followed by the currency sign,
  // passed in as a character.
  const std::string priceLine = quaro::Lf(data.Buying ? "Buy price : %d%c" : "Sell price : %d%c", {price, U'\u01E4'});
  return data.Name + "\n" + velko::GetTheme()->Style(vt::StyleSecondary).Render(priceLine);
}

std::string Widget::rightText() const {
  std::string right;
  // A buy row holds nothing, so its right half is the control alone.
  if (!data.Buying)
    right = velko::GetTheme()->Style(vt::StyleSecondary).Render(quaro::Format("%d", {data.Count})) + "\n";
  return right + amountlistitem::Control(data.Amount);
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::inventoryshoplistitem
