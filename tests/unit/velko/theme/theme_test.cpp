/*
 * Tests the default dark theme: its table of colours, its sizes, its table of styles, that each
 * returned style is a separate copy, and how derived themes change colours. Styles get their
 * colours through the virtual Color. A theme that inherits the default, or one that embeds it and
 * points its Theme_ at itself, therefore recolours the default styles by overriding Color alone.
 */
#include "velko/theme/theme.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velko::theme {
namespace {

namespace st = platform::style;

// An unknown ID such as 9999 gives the same colour as ID 0, and Size returns 0 both for 0 and for
// an unknown ID.
TEST(DefaultDarkThemeTest, Colors) {
  const auto t = NewDefaultDarkTheme();
  const std::vector<std::pair<ColorID, std::string>> cases = {
      {0, "#18B718"},  {1, "#F5F5F5"},  {2, "#898989"},  {3, "#18B718"},  {4, "#C7FF37"},    {5, "#186318"},
      {6, "#18B718"},  {7, "#18B718"},  {8, "#186318"},  {9, "#186318"},  {10, "#DB0000"},   {11, "#27DB18"},
      {12, "#FF7B00"}, {13, "#039FFC"}, {14, "#D0D0D0"}, {15, "#18B718"}, {9999, "#18B718"},
  };
  for (const auto& [id, color] : cases) EXPECT_EQ(t->Color(id), color) << "colour " << id;
  EXPECT_EQ(t->Size(0), 0);
  EXPECT_EQ(t->Size(9999), 0);
}

// The expected attributes of one style; a default-built Look describes a style with nothing set.
struct Look {
  bool bold = false;
  bool italic = false;
  std::string fg;
  std::string borderFg;  // "" without a border
  st::Position align = st::Left;
};

// IDs 17 and 9999 are not in the table and come back as empty styles, like StylePlain. Only the
// five status styles are centred, and StyleFocused and StyleBlurred set a border colour but no
// foreground.
TEST(DefaultDarkThemeTest, Styles) {
  const auto t = NewDefaultDarkTheme();
  const std::vector<std::pair<StyleID, Look>> cases = {
      {StyleTitle, {true, false, "#18B718", "", st::Left}},
      {StyleHighlight, {false, false, "#F5F5F5", "", st::Left}},
      {StyleMuted, {false, false, "#898989", "", st::Left}},
      {StyleText, {false, false, "#18B718", "", st::Left}},
      {StyleName, {false, false, "#C7FF37", "", st::Left}},
      {StyleSecondary, {false, false, "#186318", "", st::Left}},
      {StyleSecondaryItalic, {false, true, "#186318", "", st::Left}},
      {StylePlain, {}},
      {StyleFocused, {false, false, "", "#18B718", st::Left}},
      {StyleBlurred, {false, false, "", "#186318", st::Left}},
      {StylePageDotActive, {true, false, "#18B718", "", st::Left}},
      {StylePageDotInactive, {false, false, "#186318", "", st::Left}},
      {StyleStatusError, {true, false, "#DB0000", "", st::Center}},
      {StyleStatusSuccess, {true, false, "#27DB18", "", st::Center}},
      {StyleStatusWarning, {false, false, "#FF7B00", "", st::Center}},
      {StyleStatusInfo, {false, false, "#039FFC", "", st::Center}},
      {StyleStatusNeutral, {false, false, "#D0D0D0", "", st::Center}},
      {17, {}},
      {9999, {}},
  };
  for (const auto& [id, want] : cases) {
    SCOPED_TRACE(id);
    const st::Style s = t->Style(id);
    EXPECT_EQ(s.GetBold(), want.bold);
    EXPECT_EQ(s.GetItalic(), want.italic);
    EXPECT_EQ(s.GetForeground(), want.fg);
    EXPECT_EQ(s.HasBorder(), !want.borderFg.empty());
    EXPECT_EQ(s.GetBorderForeground(), want.borderFg);
    EXPECT_EQ(s.GetAlignHorizontal(), want.align);
  }
}

TEST(DefaultDarkThemeTest, EmptyStylesLeaveTextUnchanged) {
  const auto t = NewDefaultDarkTheme();
  // An empty style draws the text exactly as given, with no escape codes or padding.
  for (StyleID id : {StylePlain, StyleID{17}, StyleID{9999}}) EXPECT_EQ(t->Style(id).Render("some text"), "some text");
}

TEST(DefaultDarkThemeTest, FramesAreRoundedBorders) {
  const auto t = NewDefaultDarkTheme();
  for (StyleID id : {StyleFocused, StyleBlurred}) {
    // Strip removes the colour codes, so only the shape of the rounded frame is compared.
    EXPECT_EQ(st::Strip(t->Style(id).Render("ab")), "╭──╮\n│ab│\n╰──╯");
  }
}

// Style returns a value, so changing the width and colour of one copy leaves the next call's style
// as it was.
TEST(DefaultDarkThemeTest, ReturnedStylesAreIndependentCopies) {
  const auto t = NewDefaultDarkTheme();
  st::Style mine = t->Style(StyleTitle);
  mine.Width(40).Foreground("#000000");
  const st::Style next = t->Style(StyleTitle);
  EXPECT_EQ(next.GetWidth(), 0);
  EXPECT_EQ(next.GetForeground(), "#18B718");
}

// A client theme: embeds the default theme and points its colour source at itself.
class BrightTitleTheme : public Theme {
 public:
  // Points the embedded theme's Theme_ at this object, so the styles it builds read colours
  // through this object's Color override.
  BrightTitleTheme() { base.Theme_ = this; }
  [[nodiscard]] st::Color Color(ColorID id) const override { return id == 0 ? "#F5F5F5" : base.Color(id); }
  [[nodiscard]] int Size(SizeID id) const override { return id == 9999 ? 120 : base.Size(id); }
  [[nodiscard]] st::Style Style(StyleID id) const override { return base.Style(id); }

  DefaultDarkTheme base;
};

// The same by inheritance: overriding Color alone re-colours the inherited styles.
class InheritedTitleTheme : public DefaultDarkTheme {
 public:
  [[nodiscard]] st::Color Color(ColorID id) const override { return id == 0 ? "#F5F5F5" : DefaultDarkTheme::Color(id); }
};

// Both ways turn the title's colour 0 to "#F5F5F5" and keep it bold. StyleText keeps its colour,
// so it does not draw on colour 0.
TEST(DefaultDarkThemeTest, DerivedThemesRecolourTheInheritedStyles) {
  BrightTitleTheme embedded;
  InheritedTitleTheme inherited;
  for (const Theme* t : std::vector<const Theme*>{&embedded, &inherited}) {
    const st::Style title = t->Style(StyleTitle);
    EXPECT_TRUE(title.GetBold());
    EXPECT_EQ(title.GetForeground(), "#F5F5F5");
    EXPECT_EQ(t->Style(StyleText).GetForeground(), "#18B718");
  }
  // The embedded default theme's own colours are untouched.
  EXPECT_EQ(embedded.base.Color(0), "#18B718");
  // The size override applies while all other IDs fall through to the embedded theme.
  EXPECT_EQ(embedded.Size(9999), 120);
}

}  // namespace
}  // namespace velko::theme
