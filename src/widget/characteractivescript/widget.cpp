#include "widget/characteractivescript/widget.h"

#include <algorithm>

#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::characteractivescript {

namespace api = core::data::api;
namespace theme = velko::theme;
using platform::style::Style;

namespace {

Style themeStyle(theme::StyleID id) {
  return velko::GetTheme()->Style(id);
}

}  // namespace

Widget::Widget() = default;

void Widget::UpdateData() {
  auto script = internal::helper::FetchSuccess(core::request::ScriptGetActive());
  if (script) {
    data = std::move(*script);
  } else {
    data.ID.clear();
  }
  ++version;
}

std::string Widget::view() const {
  std::shared_ptr<const void> currentTheme = velko::GetTheme();
  const platform::style::Profile profile = platform::style::ColorProfile();
  std::string language = quaro::GetCurrentLanguage();
  if (drawn.valid && drawn.version == version && drawn.size == size && drawn.theme == currentTheme &&
      drawn.profile == profile && drawn.language == language && drawn.style == style) {
    return drawn.text;
  }
  drawn =
      Drawn{version, size, style, std::move(language), std::move(currentTheme), profile, draw(contentSize.Width), true};
  return drawn.text;
}

std::string Widget::draw(int width) const {
  // The heading shows whether or not a script is active, like every panel's.
  const std::string heading =
      themeStyle(internal::theme::StyleSubtitleRule).Width(width).Render(quaro::L("Active script"));
  std::string content;
  if (data.ID.empty()) {
    content = platform::style::JoinVertical(
        platform::style::Left,
        {heading, themeStyle(theme::StyleSecondary).Render(quaro::L("No active script selected"))});
  } else {
    const std::string left = themeStyle(theme::StyleTitle).Render(data.Name) + "\n" +
                             themeStyle(theme::StyleSecondary).Render(data.Description);
    std::string owner;
    if (!data.IsEditable) {
      owner = quaro::Lf("Author : %s", {data.AuthorName.empty() ? quaro::L("deleted user") : data.AuthorName});
    } else {
      owner = quaro::L(data.IsPrivate ? "Private" : "Public");
    }
    const auto [leftWidth, rightWidth] = velko::DivideSizeFull(width);
    Style leftBlock;
    leftBlock.Width(leftWidth).Align(platform::style::Left);
    Style rightBlock;
    rightBlock.Width(rightWidth).Align(platform::style::Right);
    const std::string columns = platform::style::JoinHorizontal(
        platform::style::Top,
        {leftBlock.Render(left), rightBlock.Render(themeStyle(theme::StyleSecondary).Render(owner))});
    content = platform::style::JoinVertical(platform::style::Left, {heading, columns});
  }
  Style frame = style;
  frame.Width(width);
  return frame.Render(content);
}

int Widget::height() const {
  const std::string text = view();
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::string Widget::Render() {
  return view();
}

velko::Size Widget::GetMinSize() const {
  return velko::Size{30, height()};
}

velko::Size Widget::GetPreferredSize() const {
  return velko::Size{45, height()};
}

velko::Heights Widget::HeightsAt(int width) const {
  if (width == size.Width) return Renderable::HeightsAt(width);
  const std::string text = draw(std::max(width - style.GetHorizontalFrameSize(), 0));
  const int h = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  return heightsOf(h, h);
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::characteractivescript
