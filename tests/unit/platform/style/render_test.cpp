/*
 * Checks Style::Render and the Style getters. A Style is built by chained setters, and Render
 * turns a text into a block: wrapped to Width, aligned, padded, bordered, given margins, cut to
 * max sizes and coloured with SGR escapes. The colour profile is shared by every Style through
 * SetColorProfile, so the fixture resets it before each test. Most layout cases go through
 * CheckLooks, which strips escapes and compares visible cells only. StyledText and the profile
 * test compare exact escape bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/style/style.h"

namespace platform::style {
namespace {

class RenderTest : public ::testing::Test {
 protected:
  // ProfilesDegradeColours leaves the profile at NoColor, so without this reset a later test would
  // render with no colours.
  void SetUp() override { SetColorProfile(Profile::TrueColor); }
};

struct LookCase {
  const char* name;
  Style style;
  std::string text;
  std::string want;  // escapes stripped
};

void CheckLooks(const std::vector<LookCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Strip(c.style.Render(c.text)), c.want);
  }
}

TEST_F(RenderTest, WidthWrapsAndPads) {
  // In "width includes padding", Width(10) minus 2 + 2 padding leaves 6 cells, so the text wraps
  // as "abcdef" and "gh". When padding alone exceeds the width, the text is kept whole and the
  // block is 7 cells wide.
  CheckLooks({
      {"one word in a 10 x 3 label", Style().Width(10).Height(3), "word", "word      \n          \n          "},
      {"wraps at word boundaries", Style().Width(10), "a text longer than ten", "a text    \nlonger    \nthan ten  "},
      {"more lines than the height are all kept", Style().Width(10).Height(2), "a text longer than ten",
       "a text    \nlonger    \nthan ten  "},
      {"width includes padding", Style().Width(10).Padding(0, 2), "abcdefgh", "  abcdef  \n  gh      "},
      {"empty text fills the width", Style().Width(3), "", "   "},
      {"padding larger than the width does not wrap", Style().Width(1).Padding(0, 2), "abc", "  abc  "},
      {"narrow width does not cut a wide cluster", Style().Width(1), "日本", "日\n本"},
      {"tab becomes four spaces", Style().Width(8), "a\tb", "a    b  "},
      {"crlf is one break", Style().Width(2), "a\r\nb", "a \nb "},
      {"lone carriage return dropped", Style().Bold(), "ab\rc", "abc"},
  });
}

TEST_F(RenderTest, HorizontalAlignment) {
  // Centring 3 cells in 10 leaves 7, split 3 left and 4 right. Align(0.25) in width 9 puts 0.25 *
  // 8 = 2 cells on the left. Align(7.0) acts as the far right, with all 3 spare cells on the left.
  CheckLooks({
      {"centre: odd cell goes right", Style().Width(10).Align(Center), "abc", "   abc    "},
      {"centre: even gap split evenly", Style().Width(7).Align(Center), "abc", "  abc  "},
      {"right", Style().Width(6).Align(Right), "ab\nabcd", "    ab\n  abcd"},
      {"quarter", Style().Width(9).Align(0.25), "a", "  a      "},
      {"without width lines pad to the block", Style().Align(Right), "a\nabc", "  a\nabc"},
      {"centre without width", Style().Align(Center), "a\nabcd", " a  \nabcd"},
      {"left pads short lines", Style().Bold(), "a\nabc", "a  \nabc"},
      {"each wrapped line centred", Style().Width(8).Align(Center), "one two three", "one two \n three  "},
      {"out of range position is clamped", Style().Width(4).Align(7.0), "a", "   a"},
  });
}

TEST_F(RenderTest, HeightPadsButNeverCuts) {
  // A height of 4 around one line leaves 3 spare lines, split 1 above and 2 below.
  CheckLooks({
      {"top", Style().Height(3), "a", "a\n \n "},
      {"middle", Style().Height(3).AlignVertical(Center), "a", " \na\n "},
      {"middle: odd line goes below", Style().Height(4).AlignVertical(Center), "a", " \na\n \n "},
      {"bottom", Style().Height(3).AlignVertical(Bottom), "a", " \n \na"},
      {"taller text is kept whole", Style().Height(2), "a\nb\nc", "a\nb\nc"},
      {"height includes padding", Style().Height(4).Padding(1, 0), "a", " \na\n \n "},
      {"both alignments", Style().Width(3).Height(3).Align(Center, Center), "x", "   \n x \n   "},
  });
}

TEST_F(RenderTest, PaddingAndMargins) {
  // Padding(0, 1, 1, 3) reads top, right, bottom, left: 3 cells left, 1 right and one line below.
  // Margins and padding strip to the same blanks.
  CheckLooks({
      {"padding", Style().Padding(1, 2), "ab", "      \n  ab  \n      "},
      {"padding per side", Style().Padding(0, 1, 1, 3), "ab", "   ab \n      "},
      {"margin", Style().Margin(1, 2), "ab", "      \n  ab  \n      "},
      {"margin outside the border", Style().BorderStyle(NormalBorder()).MarginLeft(2), "ab", "  ┌──┐\n  │ab│\n  └──┘"},
      {"single setters", Style().PaddingLeft(1).PaddingRight(2).MarginTop(1), "a", "    \n a  "},
  });
}

TEST_F(RenderTest, Borders) {
  // Border fields in order are top, bottom, left, right, then the top-left, top-right, bottom-left
  // and bottom-right corners. A multi-character edge such as "=-" repeats and is cut to the
  // content width. The boolean arguments of BorderStyle in the cases below read top, right,
  // bottom, left.
  Border custom{"=-", "~", "[", "]", "<", ">", "{", "}"};
  CheckLooks({
      {"rounded", Style().BorderStyle(RoundedBorder()), "ab", "╭──╮\n│ab│\n╰──╯"},
      {"normal", Style().BorderStyle(NormalBorder()), "a\nbcd", "┌───┐\n│a  │\n│bcd│\n└───┘"},
      {"thick", Style().BorderStyle(ThickBorder()), "a", "┏━┓\n┃a┃\n┗━┛"},
      {"double", Style().BorderStyle(DoubleBorder()), "a", "╔═╗\n║a║\n╚═╝"},
      {"hidden keeps the size", Style().BorderStyle(HiddenBorder()), "ab", "    \n ab \n    "},
      {"bottom only: a rule as wide as the text", Style().BorderStyle(NormalBorder(), false, false, true, false),
       "Title", "Title\n─────"},
      {"rule under an empty text", Style().Width(4).BorderStyle(NormalBorder(), false, false, true, false), "",
       "    \n────"},
      {"left and right only", Style().BorderStyle(NormalBorder(), false, true, false, true), "ab", "│ab│"},
      {"top and left only", Style().BorderStyle(NormalBorder(), true, false, false, true), "ab", "┌──\n│ab"},
      {"side on without glyphs uses the normal border", Style().BorderTop(true).BorderLeft(true), "ab", "┌──\n│ab"},
      {"side switched off afterwards", Style().BorderStyle(RoundedBorder()).BorderBottom(false), "a", "╭─╮\n│a│"},
      {"custom glyphs repeat and fill", Style().BorderStyle(custom), "abcde", "<=-=-=>\n[abcde]\n{~~~~~}"},
      {"width excludes the border", Style().Width(6).Padding(0, 1).BorderStyle(RoundedBorder()), "ab",
       "╭──────╮\n│ ab   │\n╰──────╯"},
      {"check box mark", Style().BorderStyle(RoundedBorder()), " X ", "╭───╮\n│ X │\n╰───╯"},
  });
}

TEST_F(RenderTest, MaxSizesCutTheRenderedBlock) {
  // The max sizes cut the finished block, border and margins included. The 6-cell bordered "abcd"
  // keeps its first 3 cells. With Margin(1, 2), the 7-cell block keeps a blank top line and then "
  // a".
  CheckLooks({
      {"max width cuts border too", Style().BorderStyle(NormalBorder()).MaxWidth(3), "abcd", "┌──\n│ab\n└──"},
      {"max height drops rows below", Style().BorderStyle(NormalBorder()).MaxHeight(2), "ab", "┌──┐\n│ab│"},
      {"window cut keeps the top-left part", Style().MaxWidth(3).MaxHeight(2), "abcde\nfghij\nklmno", "abc\nfgh"},
      {"wrap first, then cut", Style().Width(10).MaxWidth(4), "abcdefgh ij", "abcd\nij  "},
      {"margins count", Style().Margin(1, 2).MaxWidth(3).MaxHeight(2), "abc", "   \n  a"},
      {"larger max sizes change nothing", Style().MaxWidth(10).MaxHeight(10), "ab\nc", "ab\nc "},
      {"max cuts a wide cluster whole", Style().MaxWidth(3), "日本", "日"},
      {"max height inside the top margin", Style().MarginTop(2).MaxHeight(1), "ab", "  "},
  });
}

TEST_F(RenderTest, ZeroAndNegativeSizesNeverFail) {
  // Every negative size or spacing acts as 0, so the text comes back unchanged and the getters
  // report 0. An empty bordered text still draws its corners and sides with nothing between.
  const Style s =
      Style().Width(-5).Height(-1).MaxWidth(-3).MaxHeight(-2).Padding(-2).Margin(-1, -4).PaddingTop(-1).MarginLeft(-7);
  EXPECT_EQ(s.Render("ab\ncd"), "ab\ncd");
  EXPECT_EQ(s.GetWidth(), 0);
  EXPECT_EQ(s.GetPaddingLeft(), 0);
  EXPECT_EQ(s.GetHorizontalFrameSize(), 0);
  EXPECT_EQ(Style().Width(0).Height(0).Render(""), "");
  EXPECT_EQ(Strip(Style().BorderStyle(RoundedBorder()).Render("")), "╭╮\n││\n╰╯");
}

TEST_F(RenderTest, PlainStyleLeavesTextUnchanged) {
  // With no setting at all, Render returns the text unchanged, escapes and tab included, whereas
  // styled renders expand tabs.
  for (const std::string text : {"", "a\nbcd", "\x1b[31mx\x1b[0m\n\ty"}) {
    EXPECT_EQ(Style().Render(text), text);
  }
}

TEST_F(RenderTest, FrameSizes) {
  struct Case {
    const char* name;
    Style style;
    int horizontal, vertical;
  };
  // Margin(1, 3, 2, 4) with a 2-cell padding on each side and a border gives horizontal 4 + 3 + 2
  // + 2 + 2 = 13 and vertical 1 + 2 + 1 + 1 + 2 = 7.
  const std::vector<Case> cases = {
      {"nothing", Style(), 0, 0},
      {"rounded border", Style().BorderStyle(RoundedBorder()), 2, 2},
      {"border and padding", Style().BorderStyle(RoundedBorder()).Padding(1, 2), 6, 4},
      {"border, padding and margin", Style().BorderStyle(RoundedBorder()).Padding(1, 2).Margin(1, 3, 2, 4), 13, 7},
      {"bottom rule only", Style().BorderStyle(NormalBorder(), false, false, true, false), 0, 1},
      {"hidden border", Style().BorderStyle(HiddenBorder()), 2, 2},
      {"sides without glyphs", Style().BorderLeft(true).BorderTop(true), 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.style.GetHorizontalFrameSize(), c.horizontal);
    EXPECT_EQ(c.style.GetVerticalFrameSize(), c.vertical);
    // The rendered block is exactly the content plus the frame.
    const std::string out = c.style.Render("abc\nde");
    EXPECT_EQ(Width(out), 3 + c.horizontal);
    EXPECT_EQ(Height(out), 2 + c.vertical);
  }
}

TEST_F(RenderTest, WidgetSizes) {
  const Style bordered = Style().BorderStyle(RoundedBorder());
  // A text area of 40 x 7 with the bordered style: content 38 x 5, renders exactly 40 x 7.
  const std::string area = Style(bordered).Width(38).Height(5).Render("hello");
  EXPECT_EQ(Width(area), 40);
  EXPECT_EQ(Height(area), 7);
  // Check box: a 5 x 3 box beside a caption block with invisible border, 46 cells in all.
  const std::string box = Style(bordered).Render(" X ");
  // The caption is 39 + 2 cells for its hidden border; with the 5-cell box the row is 46.
  const std::string caption = Style(bordered).BorderStyle(HiddenBorder()).Width(39).Render("Newsletter");
  const std::string row = JoinHorizontal(Center, {box, caption});
  EXPECT_EQ(Width(box), 5);
  EXPECT_EQ(Height(box), 3);
  EXPECT_EQ(Width(row), 46);
  EXPECT_EQ(Height(row), 3);
  // A caption that wraps makes the row taller and the box is centred against it.
  const std::string longCaption = Style(bordered).BorderStyle(HiddenBorder()).Width(5).Render("one two three four");
  const std::string tall = Strip(JoinHorizontal(Center, {box, longCaption}));
  EXPECT_EQ(Height(tall), 6);
  EXPECT_EQ(tall.substr(0, 5), "     ");
  EXPECT_EQ(tall.substr(tall.find('\n') + 1, std::size_t{5} * 3), "╭───╮");
}

TEST_F(RenderTest, StyledText) {
  struct Case {
    const char* name;
    Style style;
    std::string text, want;
  };
  // Colours given as "#RRGGBB" become true colour, "0" to "15" the basic and bright ANSI codes,
  // and larger numbers the 256-colour palette. Attributes come out in a fixed order whatever the
  // setter order, before the colours. After an inner reset the outer style is opened again.
  const std::vector<Case> cases = {
      {"true colour foreground", Style().Foreground("#FF0000"), "x", "\x1b[38;2;255;0;0mx\x1b[0m"},
      {"ansi background", Style().Background("4"), "x", "\x1b[44mx\x1b[0m"},
      {"bright ansi", Style().Foreground("12"), "x", "\x1b[94mx\x1b[0m"},
      {"palette colour", Style().Foreground("196"), "x", "\x1b[38;5;196mx\x1b[0m"},
      {"attributes in order", Style().Strikethrough().Reverse().Underline().Italic().Faint().Bold(), "x",
       "\x1b[1;2;3;4;7;9mx\x1b[0m"},
      {"attributes before colours", Style().Bold().Foreground("1").Background("#000000"), "x",
       "\x1b[1;31;48;2;0;0;0mx\x1b[0m"},
      {"invalid colours ignored", Style().Foreground("red").Background("#12345"), "x", "x"},
      {"broken escape dropped", Style().Bold(), "a\x1b[31", "\x1b[1ma\x1b[0m"},
      {"every line styled on its own", Style().Foreground("1"), "a\nb", "\x1b[31ma\x1b[0m\n\x1b[31mb\x1b[0m"},
      {"style put back after an inner reset", Style().Foreground("1"), "a\x1b[1mb\x1b[0mc",
       "\x1b[31ma\x1b[1mb\x1b[0m\x1b[31mc\x1b[0m"},
      {"alignment spaces stay unstyled without background", Style().Underline().Width(3).Align(Right), "a",
       "  \x1b[4ma\x1b[0m"},
      {"background fills padding", Style().Background("2").Padding(0, 1), "a",
       "\x1b[42m \x1b[0m\x1b[42ma\x1b[0m\x1b[42m \x1b[0m"},
      {"border colours", Style().BorderStyle(NormalBorder(), false, true, false, true).BorderForeground("2"), "a",
       "\x1b[32m│\x1b[0ma\x1b[32m│\x1b[0m"},
      {"border background", Style().BorderStyle(NormalBorder(), false, false, false, true).BorderBackground("7"), "a",
       "\x1b[47m│\x1b[0ma"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.style.Render(c.text), c.want);
  }
}

TEST_F(RenderTest, StyledTextCanBeStyledAgain) {
  // The inner render's escapes survive inside the outer one, as the find below shows, while the
  // stripped text still lines up in cells.
  const std::string inner = Style().Foreground("#00FF00").Bold().Render("ok");
  const std::string outer = Style().BorderStyle(RoundedBorder()).Width(7).Align(Center).Render(inner + " 日本");
  EXPECT_EQ(Strip(outer), "╭───────╮\n│ok 日本│\n╰───────╯");
  const std::string twice = Style().Foreground("1").Padding(0, 1).Render(outer);
  EXPECT_EQ(Strip(twice), " ╭───────╮ \n │ok 日本│ \n ╰───────╯ ");
  EXPECT_NE(twice.find(inner), std::string::npos);
}

TEST_F(RenderTest, ProfilesDegradeColours) {
  // Under ANSI256 the true-colour red becomes palette 196. Under ANSI16 both colours become their
  // bright-red codes. NoColor keeps only the bold attribute.
  const Style s = Style().Foreground("#FF0000").Background("196").Bold();
  struct Case {
    Profile profile;
    std::string want;
  };
  const std::vector<Case> cases = {
      {Profile::TrueColor, "\x1b[1;38;2;255;0;0;48;5;196mx\x1b[0m"},
      {Profile::ANSI256, "\x1b[1;38;5;196;48;5;196mx\x1b[0m"},
      {Profile::ANSI16, "\x1b[1;91;101mx\x1b[0m"},
      {Profile::NoColor, "\x1b[1mx\x1b[0m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.profile));
    SetColorProfile(c.profile);
    EXPECT_EQ(s.Render("x"), c.want);
  }
  // NoColor drops border colours as well, leaving just the glyphs.
  SetColorProfile(Profile::NoColor);
  EXPECT_EQ(Style().Foreground("#FF0000").BorderStyle(RoundedBorder()).BorderForeground("2").Render("x"),
            "╭─╮\n│x│\n╰─╯");
}

TEST_F(RenderTest, Getters) {
  // The getters return colour strings as given and border flags as passed, and GetBorder returns
  // the glyph set, so each can be checked on its own.
  const Style s = Style()
                      .Foreground("1")
                      .Background("2")
                      .BorderStyle(ThickBorder(), true, false, true, false)
                      .BorderForeground("3")
                      .BorderBackground("4")
                      .Strikethrough()
                      .Align(Right, Bottom)
                      .Width(7)
                      .MaxHeight(3);
  EXPECT_EQ(s.GetForeground(), "1");
  EXPECT_EQ(s.GetBackground(), "2");
  EXPECT_EQ(s.GetBorderForeground(), "3");
  EXPECT_EQ(s.GetBorderBackground(), "4");
  EXPECT_TRUE(s.GetStrikethrough());
  EXPECT_TRUE(s.HasBorder());
  EXPECT_TRUE(s.GetBorderTop());
  EXPECT_FALSE(s.GetBorderRight());
  EXPECT_TRUE(s.GetBorderBottom());
  EXPECT_FALSE(s.GetBorderLeft());
  EXPECT_EQ(s.GetBorder().Top, "━");
  EXPECT_EQ(s.GetAlignHorizontal(), Right);
  EXPECT_EQ(s.GetAlignVertical(), Bottom);
  EXPECT_EQ(s.GetWidth(), 7);
  EXPECT_EQ(s.GetMaxHeight(), 3);
  EXPECT_FALSE(Style().HasBorder());
}

}  // namespace
}  // namespace platform::style
