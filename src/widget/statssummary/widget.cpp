/*
 * Builds the stats panel's body for the shared summary panel. UpdateData turns the stat list into
 * a map. content(), lineCount() and contentWidth() each walk StatCodes in order and skip codes the
 * map lacks, so all three agree on which rows exist. content() fills a Column with names on the
 * left and values on the right, and the panel calls the returned function with the width it draws
 * at.
 */
#include "widget/statssummary/widget.h"

#include <algorithm>
#include <string>

#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::statssummary {

namespace style = platform::style;
namespace theme = velko::theme;

namespace {

class Column {
 public:
  void AddReturn() {
    Left += "\n";
    Middle += "\n";
    Right += "\n";
  }

  [[nodiscard]] std::string Render(int width) const {
    const std::string names = style::JoinHorizontal(style::Top, {Left, Middle});
    style::Style values;
    // The values take whatever width the names leave, right-aligned, so every value ends at the
    // panel's right edge; e.g. width 20 with names 8 wide gives a values column of 12.
    values.Width(width - style::Width(names)).Align(style::Right);
    return style::JoinHorizontal(style::Center, {names, values.Render(Right)});
  }

  std::string Left, Middle, Right;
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
  Column col;
  bool first = true;
  for (const auto& code : StatCodes) {
    // A stat the character does not have gets no row: a nameless 0 would read as a broken value.
    const auto it = statMap.find(code);
    if (it == statMap.end()) continue;
    if (!first) col.AddReturn();
    first = false;
    col.Left += themeStyle(theme::StyleText).Render(it->second.Name);
    col.Right += std::to_string(it->second.Value);
  }
  return [col](int w) { return col.Render(w); };
}

int Widget::lineCount() const {
  int n = 0;
  for (const auto& code : StatCodes) n += statMap.contains(code) ? 1 : 0;
  return n;
}

int Widget::contentWidth() const {
  // The widest name and the widest value, a blank apart.
  int names = 0;
  int values = 0;
  for (const auto& code : StatCodes) {
    const auto it = statMap.find(code);
    if (it == statMap.end()) continue;
    names = std::max(names, style::Width(it->second.Name));
    values = std::max(values, style::Width(std::to_string(it->second.Value)));
  }
  return names + 1 + values;
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::statssummary
