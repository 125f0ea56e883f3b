/*
 * Exercises the horizontal layouts: fixed-ratio rows that split the width by given shares, grow
 * rows that split it evenly among active elements, and their full-height form, plus fixed-ratio
 * rows inside vertical holders whose side margins must give way. Test boxes record the size each
 * layout gives them, and the rendered text is measured with platform::style::Width and Height. A
 * death test checks that a bad ratio sum ends the program with code 1 only after the installed
 * fatal hook has run.
 */
#include "velko/layout/horizontal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/style/style.h"
#include "unit/velko/layout/box.h"
#include "velko/layout/vertical.h"

namespace velko::layout {
namespace {

using testing::NewBox;

// Reads each box's current width in order, to compare with a case's wanted widths.
std::vector<int> widths(const std::vector<std::shared_ptr<testing::Box>>& boxes) {
  std::vector<int> out;
  for (const auto& b : boxes) out.push_back(b->GetSize().Width);
  return out;
}

TEST(HBoxFixedRatio, WidthsAndCompensator) {
  struct Case {
    const char* name;
    int margin, gap, compensator;
    int own;
    std::vector<double> ratios;
    std::vector<int> want;
    int rowWidth;
  };
  // With 100 columns and a gap of 1 the two panels share 99; 0.3 of it is 29.7 and gives 29, and
  // the compensator at index 1 takes the other 70. With a margin of 10 the share is 89 and the row
  // draws only 90 wide; each half is 44, and the compensator at index 0 takes 45.
  const std::vector<Case> cases = {
      {"gap taken off, rounding to the second", 0, 1, 1, 100, {0.3, 0.7}, {29, 70}, 100},
      {"margin is not drawn", 10, 1, 0, 100, {0.5, 0.5}, {45, 44}, 90},
      {"three columns, no gap", 0, 0, 1, 100, {0.2, 0.6, 0.2}, {20, 60, 20}, 100},
      {"odd width", 0, 0, 0, 99, {0.25, 0.75}, {25, 74}, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::shared_ptr<testing::Box>> boxes;
    std::vector<FixedRatioRenderable> entries;
    for (double r : c.ratios) {
      boxes.push_back(NewBox({1, 1}, {1, 1}));
      entries.push_back({r, boxes.back()});
    }
    auto row = NewHBoxFixedRatioLayout(c.margin, c.gap, c.compensator, entries);
    row->Resize({c.own, 3});
    const std::string out = row->Render();
    EXPECT_EQ(widths(boxes), c.want);
    EXPECT_EQ(platform::style::Width(out), c.rowWidth);
    EXPECT_EQ(platform::style::Height(out), 3);
  }
}

// Side-by-side panels at fixed ratios: the side margins around them (of the row and of the stacks that hold it)
// make way before a panel is narrower than what it needs, and stay where nothing needs them.
TEST(SideMargins, MakeWayBeforeAPanelIsCut) {
  struct Case {
    const char* name;
    int width;
    int needed;    // of the narrow panel
    int leftWant;  // its width in each holder
  };
  // The wanted widths fit 10 columns of side margin in every holder: 60 leaves 49 after the gap
  // and 0.3 of it is 14; with no margin 59 gives 17, the most the narrow panel can reach, so a
  // need of 30 still gets 17; 80 leaves 69, giving 20.
  const std::vector<Case> cases = {
      {"nothing needed: the margins stay", 60, 0, 14},
      {"the margins make way", 60, 17, 17},
      {"as far as they can", 60, 30, 17},
      {"room enough with the margins", 80, 17, 20},
  };
  struct Holder {
    const char* name;
    std::function<RenderablePtr(RenderablePtr)> wrap;
  };
  const std::vector<Holder> holders = {
      {"defined width",
       [](RenderablePtr row) {
         return NewDefinedWidthVerticalLayout(35, 120, Size{10, 4}, row);
       }},
      {"full width",
       [](RenderablePtr row) {
         return NewMaxWidthVBoxFullLayout(Size{10, 4}, 0, row);
       }},
      {"the row's own margin", [](RenderablePtr row) { return row; }},
  };
  for (const auto& h : holders) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(h.name) + ": " + c.name);
      auto left = NewBox({1, 1}, {1, 1});
      auto right = NewBox({1, 1}, {1, 1});
      left->needed = c.needed;
      // Only the bare row carries its own margin; wrapped rows get none, so the margin comes from
      // the holder.
      const int rowMargin = std::string(h.name) == "the row's own margin" ? 10 : 0;
      auto row = NewHBoxFixedRatioLayout(rowMargin, 1, 1, {{0.3, left}, {0.7, right}});
      auto holder = h.wrap(row);
      holder->Resize({c.width, 10});
      (void)holder->Render();
      EXPECT_EQ(left->GetSize().Width, c.leftWant);
      // The wide panel takes what the ratio leaves it: never less than before.
      EXPECT_GE(right->GetSize().Width, 34);
    }
  }
}

TEST(HBoxFixedRatio, EntriesStayOutsideTheElementList) {
  auto a = NewBox({4, 2}, {10, 3});
  auto b = NewBox({6, 1}, {8, 5});
  auto row = NewHBoxFixedRatioLayout(0, 0, 0, {{0.5, a}, {0.5, b}});
  // Entries passed by ratio are not kept in the element list, and switching the row off leaves its
  // entries' flags as they were.
  EXPECT_TRUE(row->GetElements().empty());
  b->SetActive(false);
  row->SetActive(false);
  EXPECT_FALSE(row->IsActive());
  EXPECT_TRUE(a->IsActive());
  // Sized and drawn whatever their own flags.
  row->Resize({20, 2});
  row->Render();
  EXPECT_EQ(b->GetSize(), (Size{10, 2}));
  // The sizes match the largest entry size divided by its ratio: minimum width 6 / 0.5 is 12,
  // preferred 10 / 0.5 is 20; the heights are the largest minimum, 2, and the largest preferred,
  // 5.
  EXPECT_EQ(row->GetMinSize(), (Size{12, 2}));
  EXPECT_EQ(row->GetPreferredSize(), (Size{20, 5}));
}

TEST(HBoxFixedRatio, RatioSumsWithinRoundingAreAccepted) {
  // 0.7 + 0.2 + 0.1 adds up to 0.9999999999999999; that must not end the program.
  for (const auto& ratios : {std::vector<double>{0.7, 0.2, 0.1}, std::vector<double>{0.1, 0.2, 0.7}}) {
    std::vector<FixedRatioRenderable> entries;
    for (double r : ratios) entries.push_back({r, NewBox({1, 1}, {1, 1})});
    EXPECT_NE(NewHBoxFixedRatioLayout(0, 0, 0, entries), nullptr);
  }
}

// Set as the fatal hook, its stderr line lets the death test see that the hook ran before the
// fatal message.
void restoreMarker() {
  std::fputs("terminal restored\n", stderr);
}

TEST(HBoxFixedRatioDeathTest, BadRatioSumIsFatalAfterRestoringTheTerminal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto build = [](std::vector<double> ratios) {
    platform::log::SetFatalHook(restoreMarker);
    std::vector<FixedRatioRenderable> entries;
    for (double r : ratios) entries.push_back({r, NewBox({1, 1}, {1, 1})});
    NewHBoxFixedRatioLayout(0, 1, 0, entries);
  };
  // The pattern needs the hook's line first; the three cases sum to 0.9, 1.1 and, with no entries,
  // 0.
  EXPECT_EXIT(build({0.5, 0.4}), ::testing::ExitedWithCode(1),
              "terminal restored\n.*HBoxFixedRatioLayout : Total elements ratio not equals 1.");
  EXPECT_EXIT(build({0.5, 0.5, 0.1}), ::testing::ExitedWithCode(1), "Total elements ratio not equals 1.");
  EXPECT_EXIT(build({}), ::testing::ExitedWithCode(1), "Total elements ratio not equals 1.");
}

TEST(HBoxGrowLayout, CompensatorTakesTheLeftover) {
  struct Case {
    const char* name;
    int compensator;
    bool firstActive;
    std::vector<int> want;  // widths of A, B, C
    int rowWidth;
  };
  // With 100 columns and a gap of 1 between active elements, three share 98, 32 each, and the
  // compensator at position 1 takes 34; with A off, B and C share 99 and C, now position 1, takes
  // 50; a compensator at 2 matches no active element, so the row is 99 wide.
  const std::vector<Case> cases = {
      {"middle of three", 1, true, {32, 34, 32}, 100},
      {"positions count active elements only", 1, false, {0, 49, 50}, 100},
      {"compensator beyond the active elements", 2, false, {0, 49, 49}, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = NewBox({1, 1}, {1, 1}, 'a');
    auto b = NewBox({1, 1}, {1, 1}, 'b');
    auto cc = NewBox({1, 1}, {1, 1}, 'c');
    a->SetActive(c.firstActive);
    auto row = NewHBoxGrowLayout(1, c.compensator, a, b, cc);
    row->Resize({100, 1});
    const std::string out = row->Render();
    EXPECT_EQ(widths({a, b, cc}), c.want);
    EXPECT_EQ(platform::style::Width(out), c.rowWidth);
  }
}

TEST(HBoxGrowLayout, RowHeight) {
  struct Case {
    bool fullHeight;
    int own;
    int want;
  };
  // A plain row gets a height between the largest minimum, 5, and the largest preferred, 12: 40
  // given yields 12, and 4 given still yields 5; a full-height row takes what it is given either
  // way.
  for (const auto& c : {Case{false, 40, 12}, Case{false, 4, 5}, Case{true, 40, 40}, Case{true, 4, 4}}) {
    SCOPED_TRACE(::testing::Message() << "full " << c.fullHeight << " own " << c.own);
    auto a = NewBox({1, 3}, {1, 10});
    auto b = NewBox({1, 5}, {1, 12});
    auto row = c.fullHeight ? NewHBoxGrowFullHeightLayout(0, 0, a, b) : NewHBoxGrowLayout(0, 0, a, b);
    row->Resize({20, c.own});
    row->Render();
    EXPECT_EQ(a->GetSize().Height, c.want);
    EXPECT_EQ(b->GetSize().Height, c.want);
  }
}

TEST(HBoxGrowLayout, SizesAndAlignment) {
  auto a = NewBox({3, 1}, {0, 0}, 'a');
  auto b = NewBox({5, 2}, {0, 0}, 'b');
  b->Resize({7, 4});
  auto row = NewHBoxGrowLayout(1, 0, a, b);
  EXPECT_EQ(row->GetMinSize(), (Size{10, 2}));
  // A 0 x 0 report counts with the current size.
  EXPECT_EQ(row->GetPreferredSize(), (Size{14, 4}));

  auto tall = testing::NewText("t\nt\nt");
  auto low = testing::NewText("l");
  auto centred = NewHBoxGrowFullHeightLayout(0, 0, tall, low);
  centred->Resize({2, 3});
  // By default the one-row text sits on the middle of the three rows, padded with spaces; Align 0
  // moves it to the top.
  EXPECT_EQ(centred->Render(), "t \ntl\nt ");
  centred->Align = 0;
  EXPECT_EQ(centred->Render(), "tl\nt \nt ");
}

TEST(HBoxGrowLayout, NoActiveElement) {
  auto a = NewBox({1, 1}, {1, 1});
  a->SetActive(false);
  auto row = NewHBoxGrowLayout(1, 0, a);
  row->Resize({100, 10});
  EXPECT_EQ(row->Render(), "");
  EXPECT_EQ(row->GetMinSize(), (Size{0, 0}));
}

// Only that nothing fails is checked, including gaps of -3.
TEST(HorizontalLayouts, ZeroAndNegativeSizesDoNotFail) {
  for (Size s : {Size{0, 0}, Size{-20, -20}, Size{1, 1}, Size{2, -1}}) {
    SCOPED_TRACE(::testing::Message() << s.Width << "x" << s.Height);
    std::vector<std::shared_ptr<Layout>> layouts = {
        NewHBoxGrowLayout(1, 1, NewBox({5, 1}, {20, 2}), NewBox({5, 1}, {20, 2}), NewBox({5, 1}, {20, 2})),
        NewHBoxGrowFullHeightLayout(1, 0, NewBox({5, 1}, {20, 2})),
        NewHBoxFixedRatioLayout(10, 1, 1, {{0.3, NewBox({1, 1}, {1, 1})}, {0.7, NewBox({1, 1}, {1, 1})}}),
        NewHBoxGrowLayout(-3, 0, NewBox({5, 1}, {20, 2}), NewBox({5, 1}, {20, 2})),
        NewHBoxFixedRatioLayout(0, -3, 5, {{0.5, NewBox({1, 1}, {1, 1})}, {0.5, NewBox({1, 1}, {1, 1})}}),
    };
    for (const auto& l : layouts) {
      l->Resize(s);
      l->Render();
    }
  }
}

}  // namespace
}  // namespace velko::layout
