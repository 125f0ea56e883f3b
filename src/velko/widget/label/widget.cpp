#include "velko/widget/label/widget.h"

#include <utility>

#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget::label {

Widget::Widget(std::string value) : value(std::move(value)) {
  style = GetTheme()->Style(theme::StylePlain);
}

void Widget::SetValue(std::string v) {
  value = std::move(v);
}

std::string Widget::Render() {
  platform::style::Style s = style;
  s.Width(contentSize.Width).Height(contentSize.Height);
  return s.Render(value);
}

std::shared_ptr<Widget> New(std::string value) {
  return std::make_shared<Widget>(std::move(value));
}

}  // namespace velko::widget::label
