/*
 * Exercises the center and pile layouts with the test boxes from box.h: each test builds fresh
 * elements, resizes the layout, then renders it or reads back sizes. Rendered text is split into
 * rows and compared with hand-built blocks of 'x', and activity flags are switched between calls
 * to see which element a layout measures and shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/velko/layout/box.h"
#include "velko/layout/center.h"
#include "velko/layout/pile.h"

namespace velko::layout {
namespace {

using testing::NewBox;
using testing::NewText;

// Starts with one empty row, so the result always has one more entry than there are newlines:
// "ab\nc" gives {"ab", "c"}, and "" gives {""}.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out{""};
  for (char ch : s) {
    if (ch == '\n') {
      out.emplace_back();
    } else {
      out.back() += ch;
    }
  }
  return out;
}

// A w by h rectangle of 'x' rows joined by newlines with none at the end; block(3, 2) is
// "xxx\nxxx", and h of 0 gives "".
std::string block(int w, int h) {
  std::string out;
  for (int row = 0; row < h; ++row) out.append(row > 0 ? "\n" : "").append(static_cast<std::size_t>(w), 'x');
  return out;
}

TEST(CenterLayout, PlacesTheContentInTheMiddle) {
  struct Case {
    int w, h, left, right, above, below;
  };
  // In the 100x40 area the 91x35 block leaves 9 columns and 5 rows, split 4 left and 5 right, 2
  // above and 3 below, so the odd one goes right and below.
  for (const auto& c : {Case{90, 36, 5, 5, 2, 2}, Case{91, 35, 4, 5, 2, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    auto content = NewText(block(c.w, c.h));
    auto center = NewCenterLayout(content);
    center->Resize({100, 40});
    const auto rows = split(center->Render());
    ASSERT_EQ(rows.size(), 40u);
    // The content is given the whole area; the centring comes from the layout padding its rendered
    // text.
    EXPECT_EQ(content->GetSize(), (Size{100, 40}));
    const std::string blank(100, ' ');
    const std::string middle = std::string(static_cast<std::size_t>(c.left), ' ') +
                               std::string(static_cast<std::size_t>(c.w), 'x') +
                               std::string(static_cast<std::size_t>(c.right), ' ');
    for (int i = 0; i < 40; ++i) {
      const bool inContent = i >= c.above && i < 40 - c.below;
      EXPECT_EQ(rows[static_cast<std::size_t>(i)], inContent ? middle : blank) << "row " << i;
    }
  }
}

TEST(CenterLayout, TooLargeContentIsLeftAsItIs) {
  // Content larger than the area is neither cut nor padded.
  auto center = NewCenterLayout(NewText(block(12, 3)));
  center->Resize({10, 2});
  EXPECT_EQ(center->Render(), block(12, 3));
}

TEST(PileLayout, ShowsTheLastActivePanel) {
  auto first = NewText("first");
  auto second = NewText("second");
  auto pile = NewPileLayout(first, second);
  pile->Resize({30, 5});
  EXPECT_EQ(pile->Render(), "second");
  // The hidden panel is still sized and rendered.
  EXPECT_EQ(first->GetSize(), (Size{30, 5}));

  second->SetActive(false);
  EXPECT_EQ(pile->Render(), "first");
  first->SetActive(false);
  second->SetActive(true);
  EXPECT_EQ(pile->Render(), "second");
}

TEST(CenterAndPile, SizesOfTheFirstActiveElement) {
  auto a = NewBox({4, 2}, {9, 3});
  auto b = NewBox({5, 5}, {6, 6});
  auto center = NewCenterLayout(a);
  // a is held by both layouts, so switching it off below changes what each of them reports.
  auto pile = NewPileLayout(a, b);
  EXPECT_EQ(center->GetMinSize(), (Size{4, 2}));
  EXPECT_EQ(center->GetPreferredSize(), (Size{9, 3}));
  EXPECT_EQ(pile->GetMinSize(), (Size{4, 2}));
  a->SetActive(false);
  EXPECT_EQ(pile->GetPreferredSize(), (Size{6, 6}));
  EXPECT_EQ(center->GetMinSize(), (Size{0, 0}));
  EXPECT_EQ(center->GetPreferredSize(), (Size{0, 0}));
  center->Resize({10, 10});
  EXPECT_EQ(center->Render(), "");
  b->SetActive(false);
  EXPECT_EQ(pile->GetMinSize(), (Size{0, 0}));
  pile->Resize({10, 10});
  EXPECT_EQ(pile->Render(), "");
}

TEST(CenterAndPile, ZeroAndNegativeSizesDoNotFail) {
  for (Size s : {Size{0, 0}, Size{-5, -5}, Size{1, 0}}) {
    auto center = NewCenterLayout(NewBox({3, 3}, {3, 3}));
    auto pile = NewPileLayout(NewBox({3, 3}, {3, 3}), NewText("x"));
    center->Resize(s);
    pile->Resize(s);
    center->Render();
    // The text box ignores its size, so the pile still shows it at 0x0 or negative sizes.
    EXPECT_EQ(pile->Render(), "x");
  }
}

}  // namespace
}  // namespace velko::layout
