#include "widget/mailattachmentlistitem/widget.h"

#include <fmt/core.h>

#include <utility>

#include "platform/style/style.h"

namespace widget::mailattachmentlistitem {

namespace api = core::data::api;

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 3});
}

std::string Widget::Render() {
  platform::style::Style s = style;
  s.Width(contentSize.Width);
  // One line: a long name ends in "…" after the count.
  const std::string text = fmt::format("{}x {}", data.Count, data.Item.Name);
  return s.Render(contentSize.Width > 0 ? platform::style::Truncate(text, contentSize.Width, "…") : text);
}

std::unique_ptr<velko::widget::widgetlist::ListItem<api::StackResponse>> Constructor(const api::StackResponse& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::mailattachmentlistitem
