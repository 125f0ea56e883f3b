#include "widget/statssummary/widget.h"

#include <algorithm>

#include "internal/helper/format.h"
#include "internal/keybind/keybind.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::statssummary {

namespace style = platform::style;
namespace theme = velko::theme;

namespace {

class column {
 public:
  void addReturn() {
    left += "\n";
    middle += "\n";
    right += "\n";
  }

  [[nodiscard]] std::string render(int width) const {
    const std::string names = style::JoinHorizontal(style::Top, {left, middle});
    style::Style values;
    values.Width(width - style::Width(names)).Align(style::Right);
    return style::JoinHorizontal(style::Center, {names, values.Render(right)});
  }

  std::string left, middle, right;
};

platform::style::Style themeStyle(theme::StyleID id) {
  return velko::GetTheme()->Style(id);
}

}  // namespace

Widget::Widget() : BaseFocusable(this), title(quaro::L("Stats")) {
  OnBlur();
}

void Widget::UpdateData(const std::vector<core::data::api::CharacterStatResponse>& stats) {
  statMap = core::data::NewStatMap(stats);
}

void Widget::GotoTop() {
  viewport.GotoTop();
}

platform::runtime::Cmd Widget::Update(const platform::runtime::Msg& msg) {
  const auto* key = platform::runtime::As<platform::runtime::KeyMsg>(msg);
  if (key == nullptr) return {};
  if (platform::key::Matches(*key, internal::keybind::Up)) {
    viewport.ScrollUp(1);
  } else if (platform::key::Matches(*key, internal::keybind::Down)) {
    viewport.ScrollDown(1);
  }
  return {};
}

void Widget::OnFocus() {
  BaseFocusable::OnFocus();
  arrowStyle = themeStyle(theme::StyleText);
}

void Widget::OnBlur() {
  BaseFocusable::OnBlur();
  arrowStyle = themeStyle(theme::StyleSecondary);
}

void Widget::Resize(velko::Size s) {
  const velko::Size previous = size;
  BaseWidget::Resize(s);
  viewport.Width = contentSize.Width;
  viewport.Height =
      std::max(contentSize.Height - style::Height(themeStyle(internal::theme::StyleSubtitleRule).Render(" ")), 0);
  if (previous != s) refresh();
}

void Widget::refresh() {
  column col;
  for (std::size_t i = 0; i < StatCodes.size(); ++i) {
    const auto it = statMap.find(StatCodes[i]);
    const core::data::Stat stat = it == statMap.end() ? core::data::Stat{} : it->second;
    col.left += themeStyle(theme::StyleText).Render(stat.Name);
    col.right += std::to_string(stat.Value);
    if (i + 1 < StatCodes.size()) col.addReturn();
  }
  internal::helper::SetScrollableContent(viewport, contentSize.Width, [&col](int w) { return col.render(w); });
}

std::string Widget::renderViewport() const {
  const std::string view = viewport.View();
  if (viewport.Width < 1 || viewport.Height < 1) return view;
  const int bottom = std::max(viewport.TotalLineCount() - viewport.Height + viewport.Style.GetVerticalFrameSize(), 0);
  return internal::helper::OverlayScrollArrows(view, viewport.Width, viewport.YOffset > 0, viewport.YOffset < bottom,
                                               arrowStyle);
}

std::string Widget::Render() {
  refresh();
  style::Style titleStyle = themeStyle(internal::theme::StyleSubtitleRule);
  titleStyle.Width(contentSize.Width);
  style::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  return frame.Render(style::JoinVertical(style::Left, {titleStyle.Render(title), renderViewport()}));
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::statssummary
