#include "widget/statssummary/widget.h"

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

Widget::Widget() : Panel("Stats") {}

void Widget::UpdateData(const std::vector<core::data::api::CharacterStatResponse>& stats) {
  statMap = core::data::NewStatMap(stats);
}

std::function<std::string(int)> Widget::content() const {
  column col;
  bool first = true;
  for (const auto& code : StatCodes) {
    // A stat the character does not have gets no row: a nameless 0 would read as a broken value.
    const auto it = statMap.find(code);
    if (it == statMap.end()) continue;
    if (!first) col.addReturn();
    first = false;
    col.left += themeStyle(theme::StyleText).Render(it->second.Name);
    col.right += std::to_string(it->second.Value);
  }
  return [col](int w) { return col.render(w); };
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::statssummary
