#include "widget/npclistitem/widget.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "internal/style/style.h"
#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::npclistitem {

namespace api = core::data::api;

namespace {

// A text longer than any window counts as that long: a name from the server can be any length.
int measured(const std::string& text) {
  constexpr std::size_t most = 1024;
  return platform::style::Width(std::string_view(text).substr(0, most));
}

}  // namespace

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 4});
}

std::string Widget::Render() {
  namespace st = platform::style;
  const int w = contentSize.Width;
  const std::string name = data.Name.empty() ? data.FirstName + " " + data.LastName : data.Name;
  // Each line is cut to the row's width: a wrapped name would make the row taller than the four
  // rows the list reckons with, and the list would push the help line off the screen.
  const std::string block = velko::GetTheme()->Style(velko::theme::StyleName).Render(st::Truncate(name, w, "…")) +
                            "\n" +
                            internal::style::RaceStyle(data.RaceName).Render(st::Truncate(data.RaceName, w, "…"));
  st::Style s = style;
  s.Width(contentSize.Width).Height(contentSize.Height);
  return s.Render(block);
}

int Widget::GetNeededWidth() const {
  const std::string name = data.Name.empty() ? data.FirstName + " " + data.LastName : data.Name;
  return style.GetHorizontalFrameSize() + std::max(measured(name), measured(data.RaceName));
}

std::unique_ptr<velko::widget::widgetlist::ListItem<api::NpcResponse>> Constructor(const api::NpcResponse& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::npclistitem
