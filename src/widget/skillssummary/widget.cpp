#include "widget/skillssummary/widget.h"

#include <algorithm>

#include "internal/helper/format.h"
#include "internal/keybind/keybind.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::skillssummary {

namespace style = platform::style;
namespace theme = velko::theme;

namespace {

platform::style::Style themeStyle(theme::StyleID id) {
  return velko::GetTheme()->Style(id);
}

class column {
 public:
  void addReturn() {
    left += "\n";
    middle += "\n";
    right += "\n";
  }

  void renderCategory(const std::string& name) {
    left += themeStyle(theme::StyleTitle).Render(name);
    addReturn();
  }

  void renderSkill(const core::data::api::CharacterSkillResponse& skill) {
    left += themeStyle(theme::StyleText).Render("  " + skill.Name);
    middle += themeStyle(theme::StyleHighlight)
                  .Render("(" + std::to_string(skill.CurrentXp) + " / " + std::to_string(skill.NextLevelXp) + ")");
    right += themeStyle(theme::StyleText)
                 .Render(quaro::L("lvl.") + " " + themeStyle(theme::StyleName).Render(std::to_string(skill.Level)));
  }

  [[nodiscard]] std::string render(int width) const {
    style::Style block;
    block.Width(width / 3);
    return style::JoinHorizontal(style::Center, {style::Style(block).Align(style::Left).Render(left),
                                                 style::Style(block).Align(style::Center).Render(middle),
                                                 style::Style(block).Align(style::Right).Render(right)});
  }

  std::string left, middle, right;
};

}  // namespace

Widget::Widget() : BaseFocusable(this), title(quaro::L("Skills")) {
  OnBlur();
}

void Widget::UpdateData(const std::vector<core::data::api::CharacterSkillResponse>& s) {
  skills = s;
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
  bool craftsShown = false;
  for (std::size_t i = 0; i < skills.size(); ++i) {
    if (i == 0) col.renderCategory(quaro::L("Fighting"));
    // The server lists fighting skills first; whatever follows the first crafting skill stays under it.
    if (!craftsShown && !skills[i].IsFightingSkill) {
      craftsShown = true;
      col.addReturn();
      col.renderCategory(quaro::L("Craftsmanship"));
    }
    col.renderSkill(skills[i]);
    if (i + 1 < skills.size()) col.addReturn();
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

}  // namespace widget::skillssummary
