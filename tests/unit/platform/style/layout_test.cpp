/*
 * Checks the block layout functions against hand-written expected strings. JoinHorizontal and
 * JoinVertical put multi-line blocks side by side or one above another, aligning shorter blocks by
 * a Position. Place, PlaceHorizontal and PlaceVertical set a text inside a box measured in cells.
 * Each table case runs under SCOPED_TRACE, so a failure names its case. The local helper Block
 * builds a solid rectangle of '#', and Measure reads back how far it sits from each edge, so
 * centring is checked by margins rather than by whole strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/style/style.h"

namespace platform::style {
namespace {

TEST(JoinTest, Horizontal) {
  struct Case {
    const char* name;
    Position pos;
    std::vector<std::string> blocks;
    std::string want;
  };
  // Every joined line is padded to the total width, here 4. With Center, the 1-line "x" among 3
  // lines has 2 spare lines, split 1 above and 1 below. "yy\nz" has 1 spare line, which goes
  // below, so it starts on the top row.
  const std::vector<Case> cases = {
      {"top", Top, {"a\nb\nc", "x", "yy\nz"}, "axyy\nb z \nc   "},
      {"centre: odd line goes below", Center, {"a\nb\nc", "x", "yy\nz"}, "a yy\nbxz \nc   "},
      {"bottom", Bottom, {"a\nb\nc", "x", "yy\nz"}, "a   \nb yy\ncxz "},
      {"lines padded to their block", Top, {"ab\nc", "d"}, "abd\nc  "},
      {"empty block takes no room", Top, {"", "ab"}, "ab"},
      {"no blocks", Top, {}, ""},
      {"one ragged block is squared", Top, {"a\nabc"}, "a  \nabc"},
      {"gap spacer", Top, {"a\nb", " ", "c\nd"}, "a c\nb d"},
      {"wide clusters", Top, {"日\n本語", "x"}, "日  x\n本語 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JoinHorizontal(c.pos, c.blocks), c.want);
  }
}

// The red block is 2 cells wide although its bytes are many more. Its second line "c" gets one
// space to reach width 2, and one more where the one-line "|" block has no line, so padding is
// counted in cells, not bytes.
TEST(JoinTest, HorizontalPadsByVisibleWidth) {
  const std::string red = "\x1b[31mab\x1b[0m\n\x1b[31mc\x1b[0m";
  EXPECT_EQ(JoinHorizontal(Top, {red, "|"}), "\x1b[31mab\x1b[0m|\n\x1b[31mc\x1b[0m  ");
}

TEST(JoinTest, Vertical) {
  struct Case {
    const char* name;
    Position pos;
    std::vector<std::string> blocks;
    std::string want;
  };
  // Centring "a" in width 4 leaves 3 spare cells, split 1 left and 2 right.
  const std::vector<Case> cases = {
      {"left", Left, {"a", "abcd"}, "a   \nabcd"},
      {"centre: odd cell goes right", Center, {"a", "abcd"}, " a  \nabcd"},
      {"right", Right, {"a", "abcd"}, "   a\nabcd"},
      {"blocks of several lines", Left, {"ab\nc", "d"}, "ab\nc \nd "},
      {"empty block is an empty line", Left, {"ab", "", "c"}, "ab\n  \nc "},
      {"no blocks", Left, {}, ""},
      {"escapes do not count", Right, {"\x1b[1mab\x1b[0m", "c"}, "\x1b[1mab\x1b[0m\n c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JoinVertical(c.pos, c.blocks), c.want);
  }
}

// Counts the blank lines above and below a placed block and the spaces left and right of its
// first content line.
struct Margins {
  int above = 0, below = 0, left = 0, right = 0;
};
// Splits on '\n' by hand rather than through the library, so Place is checked independently. A
// text of only blanks gives above equal to its line count, below 0, and left and right 0, since no
// content line exists.
Margins Measure(const std::string& placed) {
  Margins m;
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    const auto nl = placed.find('\n', start);
    // substr with npos takes the rest of the string, so a trailing '\n' yields an empty last line.
    lines.push_back(placed.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  auto blank = [](const std::string& l) { return l.find_first_not_of(' ') == std::string::npos; };
  std::size_t first = 0;
  while (first < lines.size() && blank(lines[first])) ++first;
  std::size_t last = lines.size();
  while (last > first && blank(lines[last - 1])) --last;
  m.above = static_cast<int>(first);
  m.below = static_cast<int>(lines.size() - last);
  if (first < lines.size()) {
    const std::string& l = lines[first];
    m.left = static_cast<int>(l.find_first_not_of(' '));
    // For a 100-cell line with '#' at columns 5 to 94, left is 5 and right is 100 - 1 - 94 = 5.
    m.right = static_cast<int>(l.size() - 1 - l.find_last_not_of(' '));
  }
  return m;
}

// A height of zero or less gives an empty string, and a width of zero gives lines of no
// characters.
std::string Block(int width, int height) {
  std::string b;
  for (int i = 0; i < height; ++i) {
    if (i > 0) b += '\n';
    b.append(static_cast<std::size_t>(width), '#');
  }
  return b;
}

TEST(PlaceTest, CentresWithOddCellRightAndOddLineBelow) {
  struct Case {
    int contentW, contentH;
    Margins want;
  };
  // In a 100 x 40 box, 90 x 36 leaves 10 cells and 4 lines, split evenly. 91 x 35 leaves 9 cells
  // (4 left, 5 right) and 5 lines (2 above, 3 below). 1 x 1 leaves 99 cells (49, 50) and 39 lines
  // (19, 20).
  const std::vector<Case> cases = {
      {90, 36, {2, 2, 5, 5}},
      {91, 35, {2, 3, 4, 5}},
      {100, 40, {0, 0, 0, 0}},
      {1, 1, {19, 20, 49, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.contentW) + "x" + std::to_string(c.contentH));
    const std::string placed = Place(100, 40, Center, Center, Block(c.contentW, c.contentH));
    EXPECT_EQ(Width(placed), 100);
    EXPECT_EQ(Height(placed), 40);
    const Margins m = Measure(placed);
    EXPECT_EQ(m.above, c.want.above);
    EXPECT_EQ(m.below, c.want.below);
    EXPECT_EQ(m.left, c.want.left);
    EXPECT_EQ(m.right, c.want.right);
  }
}

TEST(PlaceTest, Cases) {
  struct Case {
    const char* name;
    std::string got, want;
  };
  // A text wider or taller than the box keeps that size on that axis and is only padded on the
  // other. A zero or negative size returns the text unchanged. In "narrower lines…", the box width
  // equals the widest line, so "ab" is centred in 5 cells: 1 left, 2 right.
  const std::vector<Case> cases = {
      {"corner", Place(4, 2, Right, Bottom, "ab"), "    \n  ab"},
      {"top left", Place(3, 2, Left, Top, "a"), "a  \n   "},
      {"wider text unchanged across", Place(3, 3, Center, Center, "abcdef"), "      \nabcdef\n      "},
      {"taller text unchanged down", Place(5, 1, Center, Center, "a\nb"), "  a  \n  b  "},
      {"narrower lines placed in a text as wide", Place(5, 2, Center, Top, "ab\nabcde"), " ab  \nabcde"},
      {"each line placed", PlaceHorizontal(5, Right, "a\nabc"), "    a\n  abc"},
      {"zero size", Place(0, 0, Center, Center, "ab"), "ab"},
      {"negative size", Place(-3, -9, Center, Center, "ab\nc"), "ab\nc"},
      {"vertical keeps width", PlaceVertical(3, Bottom, "ab\nc"), "  \nab\nc"},
      {"escapes do not count", PlaceHorizontal(4, Center, "\x1b[1ma\x1b[0m"), " \x1b[1ma\x1b[0m  "},
      {"empty text", Place(2, 2, Center, Center, ""), "  \n  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

}  // namespace
}  // namespace platform::style
