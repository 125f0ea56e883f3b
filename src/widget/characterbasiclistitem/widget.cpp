#include "widget/characterbasiclistitem/widget.h"

#include <fmt/core.h>

#include <utility>

#include "internal/style/style.h"
#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::characterbasiclistitem {

namespace theme = velko::theme;
namespace st = platform::style;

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

std::string Widget::FilterValue() const {
  return fmt::format("{} {} {} {}", data.FirstName, data.LastName, data.Gender, data.RaceName);
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::characterbasiclistitem
