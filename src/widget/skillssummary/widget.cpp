#include "widget/skillssummary/widget.h"

#include <fmt/core.h>

#include <algorithm>
#include <string>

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

class Column {
 public:
  void AddReturn() {
    Left += "\n";
    Middle += "\n";
    Right += "\n";
  }

  void AddCategory(const std::string& name) {
    Left += themeStyle(theme::StyleTitle).Render(name);
    AddReturn();
  }

  void AddSkill(const core::data::api::CharacterSkillResponse& skill) {
    Left += themeStyle(theme::StyleText).Render("  " + skill.Name);
    Middle += themeStyle(theme::StyleHighlight)
                  .Render(std::string("(")
                              .append(std::to_string(skill.CurrentXp))
                              .append(" / ")
                              .append(std::to_string(skill.NextLevelXp))
                              .append(")"));
    Right += themeStyle(theme::StyleText)
                 .Render(quaro::L("lvl.") + " " + themeStyle(theme::StyleName).Render(std::to_string(skill.Level)));
  }

  [[nodiscard]] std::string Render(int width) const {
    style::Style block;
    block.Width(width / 3);
    // A heading or name wider than its column ends in "…": wrapped, it would push its row out of line with
    // the experience and level beside it.
    const std::string left = style::Truncate(Left, width / 3, "…");
    return style::JoinHorizontal(style::Center, {style::Style(block).Align(style::Left).Render(left),
                                                 style::Style(block).Align(style::Center).Render(Middle),
                                                 style::Style(block).Align(style::Right).Render(Right)});
  }

  std::string Left, Middle, Right;
};

}  // namespace

Widget::Widget() : Panel("Skills") {}

void Widget::UpdateData(const std::vector<core::data::api::CharacterSkillResponse>& s) {
  skills = s;
}

std::function<std::string(int)> Widget::content() const {
  Column col;
  bool craftsShown = false;
  for (std::size_t i = 0; i < skills.size(); ++i) {
    if (i == 0) col.AddCategory(quaro::L("Fighting"));
    // The server lists fighting skills first; whatever follows the first crafting skill stays under it.
    if (!craftsShown && !skills[i].IsFightingSkill) {
      craftsShown = true;
      col.AddReturn();
      col.AddCategory(quaro::L("Craftsmanship"));
    }
    col.AddSkill(skills[i]);
    if (i + 1 < skills.size()) col.AddReturn();
  }
  return [col](int w) { return col.Render(w); };
}

int Widget::lineCount() const {
  if (skills.empty()) return 0;
  // The fighting heading, then a blank line and the craftsmanship heading where the crafts begin.
  const bool crafts = std::any_of(skills.begin(), skills.end(), [](const auto& s) { return !s.IsFightingSkill; });
  return static_cast<int>(skills.size()) + 1 + (crafts ? 2 : 0);
}

int Widget::contentWidth() const {
  // Three equal columns: each as wide as the widest heading, name, experience or level.
  int widest = 0;
  auto fit = [&widest](const std::string& text) { widest = std::max(widest, style::Width(text)); };
  if (!skills.empty()) fit(quaro::L("Fighting"));
  if (std::any_of(skills.begin(), skills.end(), [](const auto& s) { return !s.IsFightingSkill; })) {
    fit(quaro::L("Craftsmanship"));
  }
  for (const auto& skill : skills) {
    // Formatted rather than joined with +: GCC's optimised build mistakes the joins for overlapping copies.
    fit(fmt::format("  {}", skill.Name));
    fit(fmt::format("({} / {})", skill.CurrentXp, skill.NextLevelXp));
    fit(fmt::format("{} {}", quaro::L("lvl."), skill.Level));
  }
  return 3 * widest;
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::skillssummary
