#include "widget/inventorygroupedlistitem/widget.h"

#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::inventorygroupedlistitem {

namespace vt = velko::theme;

std::string Widget::leftText() const {
  return data.Name + "\n" +
         velko::GetTheme()->Style(vt::StyleSecondary).Render(quaro::Lf("Stack count : %d", {data.StackCount}));
}

std::string Widget::rightText() const {
  return velko::GetTheme()->Style(vt::StyleSecondary).Render(quaro::Format("%d", {data.Count})) + "\n" +
         amountlistitem::Control(data.Amount);
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::inventorygroupedlistitem
