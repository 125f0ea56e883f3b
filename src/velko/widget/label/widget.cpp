/*
 * Draws a label in exactly the area its layout gave it. Render fits the value and its tail into
 * the content rows. GetNeededWidth reports the width it needs on one line.
 */
#include "velko/widget/label/widget.h"

#include <string>
#include <utility>

#include "platform/style/style.h"

#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget::label {

Widget::Widget(std::string value) : value(std::move(value)) {
  style = GetTheme()->Style(theme::StylePlain);
}

void Widget::SetValue(std::string v, std::string t) {
  value = std::move(v);
  tail = std::move(t);
}

std::string Widget::Render() {
  platform::style::Style s = style;
  // The style's width and height hold its padding.
  s.Width(contentSize.Width + style.GetHorizontalPadding()).Height(contentSize.Height + style.GetVerticalPadding());
  return s.Render(platform::style::FitRows(value, contentSize.Width, contentSize.Height, tail));
}

int Widget::GetNeededWidth() const {
  // A label that wraps or is empty asks for no width. A value "Name" with the tail " (3)" and a
  // padding of 2 gives 2 + 8 = 10.
  if (GetPreferredSize().Height > 1 || value.empty()) return 0;
  return style.GetHorizontalPadding() + platform::style::Width(value + tail);
}

std::shared_ptr<Widget> New(std::string value) {
  return std::make_shared<Widget>(std::move(value));
}

}  // namespace velko::widget::label
