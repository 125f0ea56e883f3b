#include "widget/characterbasiclistitem/widget.h"

#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "internal/style/style.h"
#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::characterbasiclistitem {

namespace theme = velko::theme;
namespace st = platform::style;

namespace {

// A text longer than any window counts as that long: a name from the server can be any length.
int measured(const std::string& text) {
  constexpr std::size_t most = 1024;
  return platform::style::Width(std::string_view(text).substr(0, most));
}

}  // namespace

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, data.ShowLocation ? 5 : 4});
}

std::string Widget::Render() {
  const auto& th = velko::GetTheme();
  // A row is as tall as its lines: a name or place wider than the row ends in "…" rather than wrap.
  const int w = contentSize.Width;
  std::string block =
      st::Truncate(th->Style(theme::StyleName).Render(fmt::format("{} {}", data.FirstName, data.LastName)), w, "…");
  block += "\n";
  block += st::Truncate(
      fmt::format("{} - {}", internal::style::RaceStyle(data.RaceName).Render(data.RaceName), data.Gender), w, "…");
  if (data.ShowLocation) {
    block += "\n";
    block += st::Truncate(th->Style(theme::StyleSecondary).Render(data.LocationName), w, "…");
  }
  platform::style::Style s = style;
  s.Width(contentSize.Width).Height(contentSize.Height);
  return s.Render(block);
}

int Widget::GetNeededWidth() const {
  int widest = std::max(measured(data.FirstName + " " + data.LastName), measured(data.RaceName + " - " + data.Gender));
  if (data.ShowLocation) widest = std::max(widest, measured(data.LocationName));
  return style.GetHorizontalFrameSize() + widest;
}

std::string Widget::FilterValue() const {
  return fmt::format("{} {} {} {}", data.FirstName, data.LastName, data.Gender, data.RaceName);
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::characterbasiclistitem
