/*
 * Tests fitting styled text into a given number of terminal cells. FitLine lays out pieces on a
 * left and a right side with blanks between them. It shrinks a line that is too wide by dropping
 * optional pieces in rank order and by cutting cut pieces with an ellipsis. FitColumns pairs the
 * lines of two texts, and FitRows wraps words into a number of rows with an optional tail. Width
 * counts the cells of a result, with escape sequences counting none, and Strip removes those
 * sequences.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/style/style.h"

namespace platform::style {
namespace {

// A row of an auction's parts in three ranks: the item and its quantity on the left; the prices, their words and
// the time left on the right. Here the time goes first, then the words, then the buy price; the name is cut, never
// a digit.
std::vector<Piece> auctionRow(int keep) {
  // The drop values set the order, lowest first, and pieces without drop never go. right on the
  // bid piece starts the right side, and the pieces after it stay there; whole, the row is 17
  // cells on the left and 26 on the right.
  return {
      {.text = "Healing Potion", .cut = true, .keep = keep},
      {.text = " x5"},
      {.text = "bid ", .drop = 2, .right = true},
      {.text = "40Ǥ"},
      {.text = "  ", .drop = 3},
      {.text = "buy ", .drop = 2},
      {.text = "120Ǥ", .drop = 3},
      {.text = "  │  3h05", .drop = 1},
  };
}

TEST(FitLineTest, GivesUpWholePiecesBeforeCuttingADigit) {
  struct Case {
    const char* name;
    int width;
    int keep;
    std::string want;
  };
  // At width 44 the sides are one blank apart, the least gap, and at 50 the 7 spare cells widen
  // it. At 40 with keep 6 the 4 missing cells come out of the name, 14 cells down to 10; with keep
  // 14 the 9-cell time goes instead, leaving a gap of 6. At 32 the name needs only 3 cells cut and
  // shows 10 letters. At 12, with nothing left to drop, the name goes below keep to 5 cells.
  const std::vector<Case> cases = {
      {"everything fits, the rest between", 50, 14, "Healing Potion x5       bid 40Ǥ  buy 120Ǥ  │  3h05"},
      {"exactly fits", 44, 14, "Healing Potion x5 bid 40Ǥ  buy 120Ǥ  │  3h05"},
      {"the name gives what it need not keep first", 40, 6, "Healing P… x5 bid 40Ǥ  buy 120Ǥ  │  3h05"},
      {"then the time goes", 40, 14, "Healing Potion x5      bid 40Ǥ  buy 120Ǥ"},
      {"and a name cut before grows back", 32, 6, "Healing Po… x5 bid 40Ǥ  buy 120Ǥ"},
      {"then the words", 30, 14, "Healing Potion x5    40Ǥ  120Ǥ"},
      {"then the buy price", 22, 14, "Healing Potion x5  40Ǥ"},
      {"then the name is cut below what it keeps", 12, 14, "Heal… x5 40Ǥ"},
      {"down to its ellipsis", 8, 14, "… x5 40Ǥ"},
      {"only then are the uncut pieces cut", 6, 14, "… x5 …"},
      {"no width", 0, 14, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = FitLine(auctionRow(c.keep), c.width);
    EXPECT_EQ(line, c.want);
    // Every result fills the width exactly, blanks included.
    EXPECT_EQ(Width(line), c.width);
  }
}

// A cut piece that yields before a rank is cut down to "…" before that rank goes, and grows back into the room the
// rank leaves: the auction row keeps its bid and its time left, dropping its words, then its name, then its buy
// price.
TEST(FitLineTest, APieceThatYieldsIsCutBeforeItsRankGoes) {
  // keep 10 lets the name shrink to 10 cells before any rank drops, and yieldsBefore 2 lets it go
  // down to the ellipsis before rank 2 goes. The time has no drop and stays in every case here.
  const std::vector<Piece> row = {
      {.text = "Healing Potion", .cut = true, .keep = 10, .yieldsBefore = 2},
      {.text = " x5"},
      {.text = "bid ", .drop = 1, .right = true},
      {.text = "40Ǥ"},
      {.text = "  ", .drop = 2},
      {.text = "buy ", .drop = 1},
      {.text = "120Ǥ", .drop = 2},
      {.text = "  │  3h05"},
  };
  struct Case {
    const char* name;
    int width;
    std::string want;
  };
  // At 36 the name at 10 cells would still need 40, so rank 1 goes and the name is whole again. At
  // 23 the name shrinks to 1 cell (1 + 3 + 1 + 18 = 23), which spares rank 2. At 22 that no longer
  // fits, so rank 2 goes and the name returns with 6 cells.
  const std::vector<Case> cases = {
      {"the name keeps its letters while the words can go", 40, "Healing P… x5 bid 40Ǥ  buy 120Ǥ  │  3h05"},
      {"the words went: the name grows back", 36, "Healing Potion x5 40Ǥ  120Ǥ  │  3h05"},
      {"the name gives up what it keeps before the buy price goes", 23, "… x5 40Ǥ  120Ǥ  │  3h05"},
      {"the buy price went: the name grows back", 22, "Heali… x5 40Ǥ  │  3h05"},
      {"the least the row holds whole", 17, "… x5 40Ǥ  │  3h05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitLine(row, c.width), c.want);
  }
}

TEST(FitLineTest, PiecesOfOneSideOnly) {
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    int width;
    std::string want;
  };
  // In the fifth case the first piece gives up 7 of the 10 cells it may lose, 14 down to 7, and
  // the second stays whole. In the last case 4 + 1 + 7 = 12 leaves the right piece 7 cells, which
  // would end in a blank before the ellipsis. That blank goes, so the piece takes 6 cells and the
  // freed cell widens the gap to 2.
  const std::vector<Case> cases = {
      {"left only is padded", {{.text = "Cave Rat", .cut = true}, {.text = " (8)"}}, 14, "Cave Rat (8)  "},
      {"left only, cut", {{.text = "Marrow Queen Young", .cut = true}, {.text = " (45)"}}, 14, "Marrow Q… (45)"},
      {"right only is aligned right", {{.text = "1520", .right = true}}, 8, "    1520"},
      {"an empty side takes no blank",
       {{.text = "", .cut = true}, {.text = "16.12.2026 18:05", .right = true}},
       16,
       "16.12.2026 18:05"},
      {"two cut pieces give up cells in their order",
       {{.text = "Current bidder", .cut = true, .keep = 4},
        {.text = "Brann Oakheart", .cut = true, .keep = 4, .right = true}},
       22,
       "Curren… Brann Oakheart"},
      {"the second cut piece once the first keeps no more",
       {{.text = "Current bidder", .cut = true, .keep = 4},
        {.text = "Brann Oakheart", .cut = true, .keep = 4, .right = true}},
       12,
       "Cur…  Brann…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitLine(c.pieces, c.width), c.want);
  }
}

TEST(FitLineTest, KeepsStylesAndCountsCells) {
  const std::string red = "\x1b[31m120Ǥ\x1b[0m";
  // Each of the six wide characters takes two cells, so the name gets 10 - 4 - 1 = 5 cells: two
  // characters and the ellipsis. The styled right piece is copied with its escape sequences, which
  // count no cells.
  const std::string line = FitLine({{.text = "日本語の名前", .cut = true}, {.text = red, .right = true}}, 10);
  EXPECT_EQ(Strip(line), "日本… 120Ǥ");
  EXPECT_NE(line.find(red), std::string::npos);
  EXPECT_EQ(Width(line), 10);

  // The blank before the cut goes, past the sequence that closes the style.
  const std::string name = FitLine({{.text = "\x1b[31mBrann Oakheart\x1b[0m", .cut = true}}, 7);
  EXPECT_EQ(Strip(name), "Brann… ");
  // The search runs on the raw line, where the dropped blank would otherwise sit just before the
  // closing escape; Strip shows the freed cell moved to the end as padding.
  EXPECT_EQ(name.find("Brann \x1b"), std::string::npos) << name;
}

TEST(FitColumnsTest, EachRightLineWholeAndTheLeftCut) {
  struct Case {
    const char* name;
    std::string left;
    std::string right;
    int width;
    std::string want;
  };
  // Lines are paired by index and each pair is fitted on its own, so the gap differs per line: at
  // 24 the 16-cell left line takes 3 blanks before its 5-cell right line. Right lines stay whole,
  // so at 20 the 23-cell left line gets 20 - 4 - 1 = 15 cells. Missing left lines become blanks.
  const std::vector<Case> cases = {
      {"as two halves when both fit", "Oak Plank\nStack count : 1", "40\n< 0 >", 30,
       "Oak Plank                   40\nStack count : 1          < 0 >"},
      {"a left line longer than its half takes the room the right one leaves", "Oak Plank\nStapelanzahl : 1",
       "40\n< 0 >", 24, "Oak Plank             40\nStapelanzahl : 1   < 0 >"},
      {"a left line cut with an ellipsis", "Marrow Queen Young (45)", "1520", 20, "Marrow Queen Y… 1520"},
      {"as high as the higher column", "a", "1\n2\n3", 3, "a 1\n  2\n  3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitColumns(c.left, c.right, c.width), c.want);
  }
}

TEST(FitRowsTest, WrapsIntoItsRowsAndSaysWhenMoreFollows) {
  struct Case {
    const char* name;
    std::string text;
    std::string tail;
    int width;
    int rows;
    std::string want;
  };
  // rows below 1 sets no limit. The tail comes after the text. It stays whole by cutting the text
  // (11 + 5 = 16 cells), moves to the next row without its leading blank when the rows allow, and
  // is cut with the rest when it is as wide as the line or wider. A blank just before an ellipsis
  // is dropped, so the last case shows only 5 cells.
  const std::vector<Case> cases = {
      {"fits", "Gold and bids", "", 9, 2, "Gold and\nbids"},
      {"as many rows as it takes below 1", "one two three", "", 5, 0, "one\ntwo\nthree"},
      {"the last row ends in an ellipsis", "one two three four", "", 5, 2, "one\ntwo…"},
      {"a word wider than the width is cut", "Ausrüstungsplatz", "", 8, 1, "Ausrüst…"},
      {"the tail stays whole", "Your winning bids", " (12)", 16, 1, "Your winni… (12)"},
      {"the tail wraps where the rows allow", "Your winning bids", " (12)", 17, 2, "Your winning bids\n(12)"},
      {"a tail as wide as the line is cut with the rest", "Bids", " (12345)", 6, 1, "Bids…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitRows(c.text, c.width, c.rows, c.tail), c.want);
  }
}

}  // namespace
}  // namespace platform::style
