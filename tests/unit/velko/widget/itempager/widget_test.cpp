/*
 * Tests that the item pager splits an item count into pages of four, turns pages only on its own
 * page-up and page-down keys, and keeps its page in range when the count shrinks. It also checks
 * that the pager draws a dot line only when there is more than one page. The fixture sets a
 * colourless profile and the default dark theme first, because rendered output depends on both.
 */
#include "velko/widget/itempager/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/style/style.h"
#include "support/keys.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget::itempager {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;
namespace st = platform::style;

platform::key::Binding keys(std::vector<std::string> k) {
  platform::key::Binding b;
  b.Keys = std::move(k);
  return b;
}

class ItemPager : public ::testing::Test {
 protected:
  void SetUp() override {
    st::SetColorProfile(st::Profile::NoColor);
    SetTheme(theme::NewDefaultDarkTheme());
  }
  // Every pager holds four items a page and answers only "pgup" and "pgdown", so 9 items make the
  // pages [0,4), [4,8) and [8,9).
  static std::shared_ptr<Widget> pager(int items) {
    auto p = New(4, keys({"pgup"}), keys({"pgdown"}));
    p->SetItemCount(items);
    return p;
  }
};

TEST_F(ItemPager, PagesBoundsAndPagerLineFollowTheItemCount) {
  struct Case {
    int items, pages;
    std::pair<int, int> firstPage;
    std::string line;
  };
  // A single page draws no line, and negative counts act like zero. For 9 items the pages round up
  // to 3, giving three dots between the arrows.
  const std::vector<Case> cases = {
      {0, 1, {0, 0}, ""},       {3, 1, {0, 3}, ""},        {4, 1, {0, 4}, ""},
      {5, 2, {0, 4}, "< •• >"}, {9, 3, {0, 4}, "< ••• >"}, {-2, 1, {0, 0}, ""},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.items);
    auto p = pager(tc.items);
    EXPECT_EQ(p->TotalPages(), tc.pages);
    EXPECT_EQ(p->PageBounds(), tc.firstPage);
    EXPECT_EQ(st::Strip(p->Render()), tc.line);
  }
}

TEST_F(ItemPager, PageKeysStopAtBothEndsAndOtherKeysDoNothing) {
  auto p = pager(9);
  (void)p->Update(Key("pgup"));
  EXPECT_EQ(p->Page(), 0);
  // None of these keys is bound, so the page stays at 0.
  for (const char* k : {"right", "l", "left", "enter"}) (void)p->Update(Key(k));
  EXPECT_EQ(p->Page(), 0);
  (void)p->Update(Key("pgdown"));
  (void)p->Update(Key("pgdown"));
  EXPECT_EQ(p->Page(), 2);
  EXPECT_EQ(p->PageBounds(), std::make_pair(8, 9));
  (void)p->Update(Key("pgdown"));
  EXPECT_EQ(p->Page(), 2);
  (void)p->Update(Key("pgup"));
  EXPECT_EQ(p->PageBounds(), std::make_pair(4, 8));
}

TEST_F(ItemPager, FewerItemsKeepTheShownPageOneThatExists) {
  auto p = pager(9);
  (void)p->Update(Key("pgdown"));
  (void)p->Update(Key("pgdown"));
  // Going from 9 items to 5 leaves page 2 past the two pages that remain, so the pager falls back
  // to the last page, which now holds only item 4.
  p->SetItemCount(5);
  EXPECT_EQ(p->Page(), 1);
  EXPECT_EQ(p->PageBounds(), std::make_pair(4, 5));
  p->SetItemCount(0);
  EXPECT_EQ(p->Page(), 0);
  EXPECT_EQ(p->PageBounds(), std::make_pair(0, 0));
}

TEST_F(ItemPager, TheCurrentPagesDotTakesTheActiveLook) {
  // Colour is turned on so that active and inactive dots render differently. The expected line is
  // page 1 of 2: the arrows in the name style around one inactive dot, then one active dot.
  st::SetColorProfile(st::Profile::TrueColor);
  auto p = pager(5);
  (void)p->Update(Key("pgdown"));
  const auto th = GetTheme();
  const std::string active = th->Style(theme::StylePageDotActive).Render("•");
  const std::string inactive = th->Style(theme::StylePageDotInactive).Render("•");
  const auto arrows = th->Style(theme::StyleName);
  EXPECT_EQ(p->Render(), arrows.Render("< ") + inactive + active + arrows.Render(" >"));
}

}  // namespace
}  // namespace velko::widget::itempager
