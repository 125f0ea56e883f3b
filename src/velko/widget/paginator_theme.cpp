/*
 * Restyles a paginator's active and inactive dots from the theme current at each call, so callers
 * run it before drawing.
 */
#include "velko/widget/paginator_theme.h"

#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget {

void UpdatePaginatorTheme(platform::widget::Paginator& paginator) {
  const auto current = GetTheme();
  paginator.ActiveDot = current->Style(theme::StylePageDotActive).Render("•");
  paginator.InactiveDot = current->Style(theme::StylePageDotInactive).Render("•");
}

}  // namespace velko::widget
