#include "widget/mailattachmentlistitem/widget.h"

#include <string>
#include <string_view>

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

int Widget::GetNeededWidth() const {
  // A name longer than any window counts as that long: a name from the server can be any length.
  constexpr std::size_t most = 1024;
  const std::string count = fmt::format("{}x ", data.Count);
  return style.GetHorizontalFrameSize() + platform::style::Width(count) +
         platform::style::Width(std::string_view(data.Item.Name).substr(0, most));
}

std::unique_ptr<velko::widget::widgetlist::ListItem<api::StackResponse>> Constructor(const api::StackResponse& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::mailattachmentlistitem
