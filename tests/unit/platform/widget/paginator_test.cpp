/*
 * Tests Paginator's page arithmetic, its paging by method and by key, and its two views.
 * SetTotalPages derives the page count from an item count and PerPage. ItemsOnPage and
 * GetSliceBounds give the current Page's share of the items. PrevPage, NextPage and the KeyMap
 * bindings move Page without passing either end.
 */
#include "platform/widget/paginator.h"

#include <gtest/gtest.h>

#include "unit/platform/widget/keys.h"

namespace platform::widget {
namespace {

using testing::Press;

TEST(PaginatorTest, PagesAndSliceBounds) {
  struct Case {
    int perPage, items, page;
    int totalPages, onPage, start, end;
  };
  // For {4, 10, 2}: pages of 4 make 3 pages, and page 2 holds items 8 and 9, so it shows 2 items
  // with bounds 8 to 10.
  const std::vector<Case> cases = {
      {4, 10, 0, 3, 4, 0, 4},
      {4, 10, 2, 3, 2, 8, 10},
      {4, 8, 1, 2, 4, 4, 8},
      {1, 1, 0, 1, 1, 0, 1},
      {4, 0, 0, 1, 0, 0, 0},
      {4, -3, 0, 1, 0, 0, 0},
      {4, 10, 5, 3, 0, 10, 10},  // a page past the items shows none,
                                 // never a negative count
      {0, 5, 1, 5, 1, 1, 2},     // a page size below 1 counts as 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.perPage << " per page, " << c.items << " items, page " << c.page);
    Paginator p;
    p.PerPage = c.perPage;
    EXPECT_EQ(p.SetTotalPages(c.items), c.totalPages);
    p.Page = c.page;
    EXPECT_EQ(p.ItemsOnPage(c.items), c.onPage);
    EXPECT_EQ(p.GetSliceBounds(c.items), std::make_pair(c.start, c.end));
  }
}

TEST(PaginatorTest, StepsStopAtTheEnds) {
  Paginator p;
  p.TotalPages = 3;
  EXPECT_TRUE(p.OnFirstPage());
  p.PrevPage();
  EXPECT_EQ(p.Page, 0);
  // Three forward keys from page 0 stop at the last page, 2.
  Press(p, {"pgdown", "right", "l"});
  EXPECT_EQ(p.Page, 2);
  EXPECT_TRUE(p.OnLastPage());
  // x is not bound, so only pgup moves the page.
  Press(p, {"pgup", "x"});
  EXPECT_EQ(p.Page, 1);

  p.KeyMap.NextPage.SetKeys({"n"});
  // After NextPage is rebound to n, pgdown no longer moves the page.
  Press(p, {"pgdown"});
  EXPECT_EQ(p.Page, 1);

  Paginator none;
  none.TotalPages = 0;
  none.NextPage();
  EXPECT_EQ(none.Page, 0);
  // With no pages, NextPage leaves Page at 0, and that page counts as the last.
  EXPECT_TRUE(none.OnLastPage());
}

TEST(PaginatorTest, Views) {
  Paginator p{.Page = 1, .TotalPages = 3, .ActiveDot = "A", .InactiveDot = "i"};
  // With Type left unset, the view draws one dot per page, with ActiveDot at Page.
  EXPECT_EQ(p.View(), "iAi");
  p.Type = PaginatorType::Arabic;
  // The Arabic view shows the one-based page over the total.
  EXPECT_EQ(p.View(), "2/3");
  p.Type = PaginatorType::Dots;
  p.TotalPages = 0;
  EXPECT_EQ(p.View(), "");
}

}  // namespace
}  // namespace platform::widget
