/*
 * Tests the base renderable types. Covered here are how a size is split in two, a widget's default
 * sizes and the frame it takes from the theme, and how border, padding and margin reduce the
 * content size. It also checks how a simple text renderable measures and wraps itself, and which
 * children a layout reports as its elements. PlainWidget and ListLayout give the abstract bases an
 * empty Render so they can be built. The theme is global, so the one test that replaces it calls
 * Init at the end to put the default back for later tests.
 */
#include "velko/renderable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko {
namespace {

namespace st = platform::style;

// The odd cell goes to the first half, so 7 splits as 4 and 3; 1 and 0 show the edges, where the
// second half can be empty.
TEST(SizeTest, DivideSizeFullGivesTheOddCellToTheFirstHalf) {
  struct Case {
    int n, first, second;
  };
  for (const auto& c : std::vector<Case>{{7, 4, 3}, {6, 3, 3}, {1, 1, 0}, {0, 0, 0}}) {
    SCOPED_TRACE(c.n);
    auto [first, second] = DivideSizeFull(c.n);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

// Gives BaseWidget an empty Render so it can be built and its inherited defaults read.
class PlainWidget : public BaseWidget {
 public:
  std::string Render() override { return ""; }
};

// A new widget is active with a 0x0 size while its minimum and preferred sizes are 1x1. It has a
// frame in the default theme's blurred border colour, and Init and Update return empty commands.
TEST(BaseWidgetTest, StartsBlurredWithTheBaseValues) {
  PlainWidget w;
  EXPECT_TRUE(w.IsActive());
  EXPECT_EQ(w.GetSize(), NewSize(0, 0));
  EXPECT_EQ(w.GetMinSize(), NewSize(1, 1));
  EXPECT_EQ(w.GetPreferredSize(), NewSize(1, 1));
  EXPECT_EQ(w.GetContentSize(), NewSize(0, 0));
  EXPECT_TRUE(w.GetStyle().HasBorder());
  EXPECT_EQ(w.GetStyle().GetBorderForeground(), "#186318");
  EXPECT_FALSE(w.Init());
  EXPECT_FALSE(w.Update(std::string("x")));
}

TEST(BaseWidgetTest, ContentSizeIsWhatTheFrameLeaves) {
  struct Case {
    const char* name;
    st::Style style;
    Size size;
    Size content;
  };
  st::Style bordered;
  bordered.BorderStyle(st::RoundedBorder());
  st::Style framed = bordered;
  framed.Padding(1, 2).Margin(1);  // 2 + 4 + 2 across, 2 + 2 + 2 down
  // The content is the size minus the frame: 20x10 with the framed style leaves 20-8 by 10-6, so
  // 12x4. A size smaller than the frame gives 0x0 rather than a negative content size.
  const std::vector<Case> cases = {
      {"plain", st::Style{}, {10, 5}, {10, 5}},
      {"border", bordered, {10, 5}, {8, 3}},
      {"border, padding and margin", framed, {20, 10}, {12, 4}},
      {"smaller than the frame", framed, {3, 2}, {0, 0}},
      {"exactly the frame", bordered, {2, 2}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlainWidget w;
    w.SetStyle(c.style);
    // Resize keeps the given size as it is, even below the frame; only the content size is
    // clamped.
    w.Resize(c.size);
    EXPECT_EQ(w.GetSize(), c.size);
    EXPECT_EQ(w.GetContentSize(), c.content);
  }
}

// The frame style is read from the theme when the widget is built, so `before` keeps the old
// border colour after SetTheme.
TEST(BaseWidgetTest, TakesItsFrameFromTheThemeCurrentWhenBuilt) {
  class GreyFrames : public theme::DefaultDarkTheme {
   public:
    [[nodiscard]] st::Color Color(theme::ColorID id) const override {
      // Only colour 8 is changed, and the border colour of a newly built widget follows it.
      return id == 8 ? "#5C5C5C" : DefaultDarkTheme::Color(id);
    }
  };
  PlainWidget before;
  SetTheme(std::make_shared<GreyFrames>());
  PlainWidget after;
  EXPECT_EQ(before.GetStyle().GetBorderForeground(), "#186318");
  EXPECT_EQ(after.GetStyle().GetBorderForeground(), "#5C5C5C");
  // Puts the default theme back, since the theme is global and later tests expect the default
  // frame.
  Init();
}

// The text measures 5x2: its widest line is "hello" and it has two lines.
TEST(SimpleRenderableTest, UnsetSizesAreMeasuredFromTheText) {
  auto r = NewSimpleRenderable("hello\nyou");
  EXPECT_EQ(r->GetMinSize(), NewSize(5, 2));
  EXPECT_EQ(r->GetPreferredSize(), NewSize(5, 2));
  // A minimum of 1x1 reads as unset and is measured from the text. Any other value is kept as
  // given, even one narrower than the text (2 against 5), and so is a 0x0 preferred size.
  r->SetMinSize(NewSize(1, 1));
  EXPECT_EQ(r->GetMinSize(), NewSize(5, 2));
  r->SetMinSize(NewSize(2, 3));
  r->SetPreferredSize(NewSize(0, 0));
  EXPECT_EQ(r->GetMinSize(), NewSize(2, 3));
  EXPECT_EQ(r->GetPreferredSize(), NewSize(0, 0));

  // With a rounded border the measured minimum adds one cell on each side: 5+2 by 2+2 gives 7x4.
  r->Style.BorderStyle(st::RoundedBorder());
  r->SetMinSize(NewSize(1, 1));
  EXPECT_EQ(r->GetMinSize(), NewSize(7, 4));
}

// A blank line asks for two rows and draws two empty lines. Each call builds a new object, so the
// two pointers differ.
TEST(SimpleRenderableTest, BlankLineIsTwoEmptyLinesOfItsOwn) {
  const auto blank = NewBlankLine();
  EXPECT_EQ(blank->GetMinSize(), NewSize(0, 2));
  EXPECT_EQ(st::Strip(blank->Render()), "\n");
  EXPECT_NE(NewBlankLine(), blank);
}

// Without SizeConstraint the text draws at its natural 4x3 even when resized to 6x4. With it, the
// drawing fills the whole 6x4 area.
TEST(SimpleRenderableTest, SizeConstraintFillsTheGivenArea) {
  auto r = NewSimpleRenderable("ab");
  r->Style.BorderStyle(st::RoundedBorder());
  r->Resize(NewSize(6, 4));
  EXPECT_EQ(st::Strip(r->Render()), "╭──╮\n│ab│\n╰──╯");
  r->SizeConstraint = true;
  EXPECT_EQ(st::Strip(r->Render()), "╭────╮\n│ab  │\n│    │\n╰────╯");
  // "abcdef" plus its border needs 8 cells, but with SizeConstraint set the drawing stays exactly
  // 5 wide.
  r->SetValue("abcdef");
  r->Resize(NewSize(5, 4));
  EXPECT_EQ(st::Width(r->Render()), 5);
}

// It asks for the rows it draws: a text that wraps at its width is as high as it wraps, and a new width is
// measured again (an item's description asked for one row and drew three, and lost its last lines).
TEST(SimpleRenderableTest, AConstrainedTextAsksForTheRowsItWrapsTo) {
  // At width 7, "one two three" wraps to "one two" and "three", so 2 rows. The preferred width
  // stays 13, the length of the unwrapped text.
  auto r = NewSimpleRenderable("one two three");
  r->Resize(NewSize(7, 1));
  EXPECT_EQ(r->GetPreferredSize(), NewSize(13, 1)) << "unconstrained, it draws on one line";
  r->SizeConstraint = true;
  EXPECT_EQ(r->GetPreferredSize(), NewSize(13, 2));
  EXPECT_EQ(r->GetMinSize(), NewSize(13, 2));
  // A narrower width is measured again rather than cached: at 4 cells the text takes 4 rows.
  r->Resize(NewSize(4, 1));
  EXPECT_EQ(r->GetPreferredSize(), NewSize(13, 4)) << "one / two / thre / e";
  EXPECT_EQ(st::Height(r->Render()), 4);
}

// Gives BaseLayout an empty Render so its element handling can be tested.
class ListLayout : public BaseLayout {
 public:
  using BaseLayout::BaseLayout;
  std::string Render() override { return ""; }
};

// GetElements leaves out inactive children. Deactivating the layout deactivates every child, and
// reactivating it turns all three back on, including `second`, which was inactive from the start.
TEST(BaseLayoutTest, ElementsAreTheActiveOnesAndActivationSpreads) {
  auto first = NewSimpleRenderable("a");
  auto second = NewSimpleRenderable("b");
  auto third = NewSimpleRenderable("c");
  second->SetActive(false);
  ListLayout layout({first, second, third});
  EXPECT_EQ(layout.GetElements(), (std::vector<RenderablePtr>{first, third}));

  layout.SetActive(false);
  EXPECT_FALSE(layout.IsActive());
  EXPECT_TRUE(layout.GetElements().empty());
  layout.SetActive(true);
  EXPECT_EQ(layout.GetElements().size(), 3U);
}

}  // namespace
}  // namespace velko
