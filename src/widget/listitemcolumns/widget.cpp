/*
 * Helpers for list rows: one splits a width into a left-aligned and a right-aligned column style,
 * and one builds the themed name-over-description block.
 */
#include "widget/listitemcolumns/widget.h"

#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::listitemcolumns {

namespace st = platform::style;

Columns Split(int width) {
  // Both halves add up to the width; 41 gives 21 and 20.
  const auto [leftWidth, rightWidth] = velko::DivideSizeFull(width);
  Columns columns;
  columns.Left.Width(leftWidth).Align(st::Left);
  columns.Right.Width(rightWidth).Align(st::Right);
  return columns;
}

std::string NameOverDescription(const std::string& name, const std::string& description) {
  const auto theme = velko::GetTheme();
  return theme->Style(velko::theme::StyleName).Render(name) + "\n" +
         theme->Style(velko::theme::StyleSecondary).Render(description);
}

}  // namespace widget::listitemcolumns
