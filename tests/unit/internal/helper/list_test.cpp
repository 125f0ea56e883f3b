/*
 * Tests list and viewport helpers. SliceRemove is checked by index, SetScrollableContent through a
 * render callback that reports the widths it was asked for, and OverlayScrollArrows on plain and
 * styled text.
 */
#include "internal/helper/list.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/style/style.h"
#include "platform/widget/viewport.h"
#include "quaro/quaro.h"

namespace {

using namespace internal::helper;

TEST(SliceRemove, LastTakesThePlace) {
  const std::vector<int> list = {1, 2, 3, 4};
  struct Row {
    std::ptrdiff_t index;
    std::vector<int> want;
  };
  // The removed slot is filled with the last element instead of shifting the rest, so order is not
  // kept. Indexes past the end or negative return the list unchanged.
  for (const Row& r :
       {Row{0, {4, 2, 3}}, Row{1, {1, 4, 3}}, Row{3, {1, 2, 3}}, Row{4, {1, 2, 3, 4}}, Row{-1, {1, 2, 3, 4}}}) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(SliceRemove(list, r.index), r.want);
  }
  EXPECT_TRUE(SliceRemove(std::vector<std::string>{"x"}, 0).empty());
  EXPECT_TRUE(SliceRemove(std::vector<std::string>{}, 0).empty());
}

TEST(SetScrollableContent, NarrowerWhenItOverflows) {
  // Lines of the given width; narrower text needs more lines, as wrapped text does.
  std::vector<int> widths;
  // The callback stands for wrapping: below width 10 it needs four lines instead of two.
  auto render = [&](int width) {
    widths.push_back(width);
    return width >= 10 ? std::string("short\ntext") : std::string("a\nb\nc\nd");
  };
  platform::widget::Viewport fits(20, 3);
  // Two lines fit the three-row viewport, so content is rendered once at the given width.
  SetScrollableContent(fits, 10, render);
  EXPECT_EQ(widths, std::vector<int>{10});
  EXPECT_EQ(fits.TotalLineCount(), 2);

  widths.clear();
  platform::widget::Viewport overflows(20, 3);
  // Four lines overflow three rows, so content is rendered again one column narrower and the
  // narrower result is kept.
  SetScrollableContent(overflows, 8, render);
  EXPECT_EQ(widths, (std::vector<int>{8, 7}));
  EXPECT_EQ(overflows.TotalLineCount(), 4);

  widths.clear();
  platform::widget::Viewport none(0, 0);
  // A zero-size viewport still takes the second pass, but the width stays at 0 rather than going
  // negative.
  SetScrollableContent(none, 0, render);
  EXPECT_EQ(widths, (std::vector<int>{0, 0}));
}

TEST(OverlayScrollArrows, ArrowsInTheLastColumn) {
  const platform::style::Style plain;
  struct Row {
    const char* name;
    const char* text;
    int width;
    bool up, down;
    const char* want;
  };
  for (const Row& r : {
           // The up arrow replaces the last cell of the first line and the down arrow that of the
           // last line, with short lines padded to the width. A single line only gets the down
           // arrow, a wide character cut in half leaves a space, and a width of zero or less
           // returns the text unchanged.
           Row{"both", "abcd\nefgh\nijkl", 4, true, true, "abc↑\nefgh\nijk↓"},
           Row{"padded", "a\nb", 3, true, true, "a ↑\nb ↓"},
           Row{"up only", "abcdef\nx", 4, true, false, "abc↑\nx"},
           Row{"one line keeps only down", "abcdef", 4, true, true, "abc↓"},
           Row{"wide characters cut by cells", "日本語", 4, true, false, "日 ↑"},
           Row{"width one", "abc", 1, false, true, "↓"},
           Row{"no arrows", "abcdef", 4, false, false, "abcdef"},
           Row{"no width", "abcdef", 0, true, true, "abcdef"},
           Row{"negative width", "abcdef", -3, true, true, "abcdef"},
       }) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(OverlayScrollArrows(r.text, r.width, r.up, r.down, plain), r.want);
  }

  platform::style::SetColorProfile(platform::style::Profile::ANSI256);
  platform::style::Style red;
  red.Foreground("9");
  // With the 256-colour profile the style emits escapes. The input's own styling must survive, and
  // the arrow must appear rendered in the given style. The detected profile is restored
  // afterwards.
  const std::string styled = OverlayScrollArrows("\x1b[1mabcdef\x1b[0m\nxy", 4, true, true, red);
  EXPECT_EQ(platform::style::Strip(styled), "abc↑\nxy ↓");
  EXPECT_NE(styled.find("\x1b[1m"), std::string::npos);
  EXPECT_NE(styled.find(red.Render("↓")), std::string::npos);
  platform::style::SetColorProfile(platform::style::DetectColorProfile());
}

}  // namespace
