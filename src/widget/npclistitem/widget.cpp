#include "widget/npclistitem/widget.h"

#include <utility>

#include "internal/style/style.h"
#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::npclistitem {

namespace api = core::data::api;

Widget::Widget(api::NpcResponse d) : BaseFocusable(this), data(std::move(d)) {
  SetStyle(blurredStyle);
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 4});
}

std::string Widget::Render() {
  const std::string name = data.Name.empty() ? data.FirstName + " " + data.LastName : data.Name;
  const std::string block = velko::GetTheme()->Style(velko::theme::StyleName).Render(name) + "\n" +
                            internal::style::RaceStyle(data.RaceName).Render(data.RaceName);
  platform::style::Style s = style;
  s.Width(contentSize.Width).Height(contentSize.Height);
  return s.Render(block);
}

std::unique_ptr<velko::widget::widgetlist::ListItem<api::NpcResponse>> Constructor(const api::NpcResponse& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::npclistitem
