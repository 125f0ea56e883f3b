/*
 * Holds the platform paginator in dot mode for the items a row lists inside itself. The
 * constructor fixes the page size and the keys, and SetItemCount sizes the pages from the count.
 * PageBounds gives the slice to show and Update passes keys on. Render draws arrows around the
 * dots only once there is more than one page.
 */
#include "velko/widget/itempager/widget.h"

#include <algorithm>

#include "velko/screen.h"
#include "velko/theme/theme.h"
#include "velko/widget/paginator_theme.h"

namespace velko::widget::itempager {

namespace rt = platform::runtime;

Widget::Widget(int perPage, platform::key::Binding previousPage, platform::key::Binding nextPage) {
  paginator.Type = platform::widget::PaginatorType::Dots;
  paginator.PerPage = std::max(1, perPage);
  paginator.KeyMap.PrevPage = std::move(previousPage);
  paginator.KeyMap.NextPage = std::move(nextPage);
}

void Widget::SetItemCount(int count) {
  itemCount = std::max(0, count);
  paginator.TotalPages = 1;
  paginator.SetTotalPages(itemCount);
  // Keeps the shown page among the new pages: page 2 with the count now filling two pages becomes
  // page 1.
  paginator.Page = std::clamp(paginator.Page, 0, paginator.TotalPages - 1);
}

std::pair<int, int> Widget::PageBounds() const {
  return paginator.GetSliceBounds(itemCount);
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  return paginator.Update(msg);
}

std::string Widget::Render() {
  if (paginator.TotalPages <= 1) return {};
  // The dots are restyled at each drawing, so a theme change shows on the next frame.
  UpdatePaginatorTheme(paginator);
  const auto arrows = GetTheme()->Style(theme::StyleName);
  return arrows.Render("< ") + paginator.View() + arrows.Render(" >");
}

std::shared_ptr<Widget> New(int perPage, platform::key::Binding previousPage, platform::key::Binding nextPage) {
  return std::make_shared<Widget>(perPage, std::move(previousPage), std::move(nextPage));
}

}  // namespace velko::widget::itempager
