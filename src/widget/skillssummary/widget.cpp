#include "widget/skillssummary/widget.h"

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

Widget::Widget() : Panel("Skills") {}

void Widget::UpdateData(const std::vector<core::data::api::CharacterSkillResponse>& s) {
  skills = s;
}

std::function<std::string(int)> Widget::content() const {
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
  return [col](int w) { return col.render(w); };
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::skillssummary
