/*
 * Tests a scrolling viewport. Key presses and direct scroll calls move YOffset only within
 * 0..MaxYOffset, replacing the content pulls the offset back when it is past the new bottom, and
 * View cuts and pads the content to Width by Height cells, border included. Each test builds a
 * Viewport from a width and height, gives it numbered lines from Lines, and checks the offset, the
 * top and bottom flags or the stripped view.
 */
#include "platform/widget/viewport.h"

#include <gtest/gtest.h>

#include "platform/style/style.h"
#include "unit/platform/widget/keys.h"

namespace platform::widget {
namespace {

using testing::Press;

// Joins "1" to "n" with line feeds and no trailing one. For example, Lines(3) is "1\n2\n3", and n
// <= 0 gives an empty string.
std::string Lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s.append(i > 1 ? "\n" : "").append(std::to_string(i));
  return s;
}

TEST(ViewportTest, ScrollingStaysInRange) {
  struct Case {
    int lines, height;
    std::vector<std::string> keys;
    int offset;
    bool atTop, atBottom;
  };
  // Ten lines in a height of 4 give a largest offset of 6. So "pgdown", "f", " " try 4, 8 and 12
  // but stop at 6 and report the bottom. Content shorter than the height is at both top and bottom
  // with offset 0.
  const std::vector<Case> cases = {
      {10, 4, {}, 0, true, false},
      {10, 4, {"down", "j"}, 2, false, false},
      {10, 4, {"down", "up", "up", "k"}, 0, true, false},
      {10, 4, {"pgdown"}, 4, false, false},
      {10, 4, {"pgdown", "f", " "}, 6, false, true},
      {10, 4, {"pgdown", "pgdown", "pgup"}, 2, false, false},
      {10, 4, {"ctrl+d", "d"}, 4, false, false},
      {10, 4, {"pgdown", "ctrl+u"}, 2, false, false},
      {3, 4, {"down", "pgdown"}, 0, true, true},
      {1, 4, {"down", "pgdown", "d"}, 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines, keys " + ::testing::PrintToString(c.keys));
    Viewport vp(5, c.height);
    vp.SetContent(Lines(c.lines));
    Press(vp, c.keys);
    EXPECT_EQ(vp.YOffset, c.offset);
    EXPECT_EQ(vp.AtTop(), c.atTop);
    EXPECT_EQ(vp.AtBottom(), c.atBottom);
  }
}

TEST(ViewportTest, DirectScrollsClampAndNeverOverflow) {
  Viewport vp(5, 4);
  vp.SetContent(Lines(10));
  vp.ScrollDown(3);
  EXPECT_EQ(vp.YOffset, 3);
  // A scroll far past the end clamps to MaxYOffset (10 - 4 = 6) instead of overflowing. The
  // negative ScrollUp that follows leaves the offset unchanged.
  vp.ScrollDown(1 << 30);
  EXPECT_EQ(vp.YOffset, 6);
  vp.ScrollUp(-5);
  EXPECT_EQ(vp.YOffset, 6);
  vp.ScrollUp(1 << 30);
  EXPECT_EQ(vp.YOffset, 0);
  vp.GotoBottom();
  EXPECT_EQ(vp.YOffset, 6);
  vp.GotoTop();
  EXPECT_EQ(vp.YOffset, 0);
}

TEST(ViewportTest, ReplacingContentKeepsTheOffsetUnlessPastTheBottom) {
  Viewport vp(5, 4);
  vp.SetContent(Lines(20));
  vp.SetYOffset(5);
  vp.SetContent(Lines(30));
  EXPECT_EQ(vp.YOffset, 5);
  // Seven lines in a height of 4 allow at most offset 3, so the kept offset 5 is pulled back to 3.
  vp.SetContent(Lines(7));
  EXPECT_EQ(vp.YOffset, 3);
  EXPECT_TRUE(vp.AtBottom());
  vp.SetContent("");
  EXPECT_EQ(vp.YOffset, 0);
}

TEST(ViewportTest, ViewIsCutAndPaddedToItsSize) {
  Viewport vp(4, 3);
  vp.SetContent("abcdef\nxy\n1\n2\n3");
  // Width 4 cuts "abcdef" to "abcd", and shorter lines are padded with spaces to 4 cells.
  EXPECT_EQ(style::Strip(vp.View()), "abcd\nxy  \n1   ");
  vp.ScrollDown(5);
  EXPECT_EQ(style::Strip(vp.View()), "1   \n2   \n3   ");
  vp.SetContent("日本語");
  vp.GotoTop();
  // Each of these characters takes two cells, so only two of them fit in a width of 4.
  EXPECT_EQ(style::Strip(vp.View()), "日本\n    \n    ");

  vp.Style = style::Style().BorderStyle(style::NormalBorder());
  vp.Width = 6;
  vp.Height = 4;
  vp.SetContent("abcdef\nb\nc");
  // The border takes two rows and two columns, which leaves a 4 by 2 area. Three lines in 2 rows
  // give a largest offset of 1.
  EXPECT_EQ(vp.MaxYOffset(), 1);
  EXPECT_EQ(style::Strip(vp.View()), "┌────┐\n│abcd│\n│b   │\n└────┘");

  for (auto [w, h] : {std::pair{0, 0}, {-1, 5}, {5, -1}, {1, 1}}) {
    Viewport tiny(w, h);
    tiny.SetContent("some\ntext");
    tiny.ScrollDown(1);
    // A zero or negative size still renders one line; otherwise the view is exactly h lines high.
    EXPECT_EQ(style::Height(tiny.View()), w < 1 || h < 1 ? 1 : h);
  }
}

}  // namespace
}  // namespace platform::widget
