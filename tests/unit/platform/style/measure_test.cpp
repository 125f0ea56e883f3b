/*
 * Checks how the style library measures and reshapes terminal text: Width and Height in cells,
 * Strip, Truncate, Wrap, WordWrap and CutToShown, plus the internal escape helpers that
 * HasBrokenEscape calls. Width is counted per grapheme cluster: wide characters take two cells,
 * combining marks and selectors none, tabs four, and escape sequences nothing, and each rule is
 * pinned to a string here. The last test builds texts from byte pieces with a fixed seed, so every
 * run feeds the same 3000 inputs. It checks that each call returns and that width bounds hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/style/internal.h"
#include "platform/style/style.h"

namespace platform::style {
namespace {

TEST(MeasureTest, WidthAndHeight) {
  struct Case {
    const char* name;
    std::string text;
    int width, height;
  };
  // Height is the number of line breaks plus one, so an empty text has height 1 and "\n" height 2.
  // "\r\n" counts as one break.
  const std::vector<Case> cases = {
      {"empty", "", 0, 1},
      {"line feed alone", "\n", 0, 2},
      {"ascii", "hello", 5, 1},
      {"widest line wins", "ab\nabcd\nabc", 4, 3},
      {"trailing line feed", "abc\n", 3, 2},
      {"crlf counts as one break", "ab\r\nabc", 3, 2},
      {"cjk is two cells", "日本語", 6, 1},
      {"cjk mixed with ascii", "a日b", 4, 1},
      {"combining mark adds nothing", "e\u0301te\u0301", 3, 1},
      {"hangul jamo cluster", "\u1100\u1161", 2, 1},
      {"emoji presentation", "\U0001F44D", 2, 1},
      {"text symbol made emoji by selector", "\u2764\uFE0F", 2, 1},
      {"keycap sequence", "1\uFE0F\u20E3", 2, 1},
      {"selector without a base", "\uFE0F", 0, 1},
      {"selector after a letter", "a\uFE0F b", 3, 1},
      {"zwj family is one cluster", "\U0001F468\u200D\U0001F469\u200D\U0001F467", 2, 1},
      {"flag is two regional indicators", "\U0001F1E9\U0001F1EA", 2, 1},
      {"skin tone modifier", "\U0001F44B\U0001F3FD", 2, 1},
      {"sgr ignored", "\x1b[1;31mred\x1b[0m", 3, 1},
      {"true colour sgr ignored", "\x1b[38;2;1;2;3mx\x1b[m", 1, 1},
      {"osc hyperlink with bel", "\x1b]8;;http://x.y/\x07link\x1b]8;;\x07", 4, 1},
      {"osc with string terminator", "\x1b]0;title\x1b\\ab", 2, 1},
      {"escape inside cjk text", "日\x1b[31m本\x1b[0m", 4, 1},
      {"escape between base and mark", "e\x1b[31m\u0301", 1, 1},
      {"lone escape at end", "ab\x1b", 2, 1},
      {"unterminated csi", "ab\x1b[31", 2, 1},
      {"csi never swallows a line", "\x1b[31\nabc", 3, 2},
      {"tab is four cells", "a\tb", 6, 1},
      {"stray byte is one cell", "a\xff", 2, 1},
      {"control characters are zero",
       "a\x07\x01"
       "b",
       2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Width(c.text), c.width);
    EXPECT_EQ(Height(c.text), c.height);
  }
}

// Long lines and wrapped texts are remembered between calls: a text of the same length that differs
// in one character, measured or wrapped right after, gets its own result.
TEST(MeasureTest, RememberedResultsFollowTheText) {
  // Both strings are 60 bytes long but measure 60 and 59 cells. Measuring each twice in turn means
  // the second round meets whatever the first round remembered.
  const std::string narrow = std::string(60, 'a');
  const std::string wide = "\xE6\x97\xA5" + std::string(57, 'a');  // the same bytes count, one wide character
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Width(narrow), 60);
    EXPECT_EQ(Width(wide), 59);
  }
  std::string text = "The caravan leaves the northern gate at dawn with traders and guards.";
  const std::string before = Wrap(text, 20);
  // Both edits keep the length. Index 11 is the blank after "caravan", so the '-' joins
  // "Caravan-leaves" into one word and the first wrapped line changes from the earlier result.
  text[4] = 'C';
  text[11] = '-';
  EXPECT_EQ(Wrap(text, 20), "The Caravan-leaves\nthe northern gate at\ndawn with traders\nand guards.");
  EXPECT_NE(Wrap(text, 20), before);
  EXPECT_EQ(Wrap(text, 30), "The Caravan-leaves the\nnorthern gate at dawn with\ntraders and guards.");
}

TEST(MeasureTest, StripRemovesEveryEscape) {
  // Both the bell-ended and the ESC-backslash-ended forms of an OSC sequence are removed, and so
  // is a lone ESC at the very end.
  EXPECT_EQ(Strip("\x1b[1mbold\x1b[0m and \x1b]8;;u\x07link\x1b]8;;\x1b\\"), "bold and link");
  EXPECT_EQ(Strip("plain\ntext"), "plain\ntext");
  EXPECT_EQ(Strip("x\x1b"), "x");
  EXPECT_EQ(Strip(""), "");
}

TEST(TruncateTest, Cases) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::string tail, want;
  };
  // In "tail counts in the width", width 4 minus the 3-cell tail leaves 1 cell of text. In "wide
  // cluster not split", two clusters take 4 cells and a third would make 6, so the cut stops at 4
  // rather than splitting one. When a styled line is cut, a reset follows the tail. A tab that
  // would pass the width is dropped whole.
  const std::vector<Case> cases = {
      {"fits", "hello", 5, "…", "hello"},
      {"cut", "hello world", 5, "", "hello"},
      {"cut with tail", "hello world", 6, "…", "hello…"},
      {"tail counts in the width", "abcdef", 4, "...", "a..."},
      {"tail wider than width is cut", "abcdef", 2, "...", ".."},
      {"zero width", "abc", 0, "", ""},
      {"negative width", "abc", -3, "…", ""},
      {"empty text", "", 3, "…", ""},
      {"wide cluster not split", "日本語", 5, "", "日本"},
      {"wide cluster with tail", "日本語", 5, "…", "日本…"},
      {"combining mark stays with its base", "e\u0301e\u0301e\u0301", 2, "", "e\u0301e\u0301"},
      {"every line cut", "abcdef\nxy\n123456", 3, "", "abc\nxy\n123"},
      {"style closed when cut", "\x1b[31mhello world\x1b[0m", 8, "…", "\x1b[31mhello w…\x1b[0m"},
      {"uncut styled line untouched", "\x1b[31mhi\x1b[0m", 8, "…", "\x1b[31mhi\x1b[0m"},
      {"reset before the cut is kept, no second reset", "\x1b[1mab\x1b[0mcd", 2, "", "\x1b[1mab\x1b[0m"},
      {"escapes ahead of the cut kept", "\x1b[32mab\x1b[1mcdef", 3, "", "\x1b[32mab\x1b[1mc\x1b[0m"},
      {"tab becomes spaces", "a\tb", 10, "", "a    b"},
      {"tab that does not fit is dropped", "a\tbcdef", 3, "", "a"},
      // A broken escape is not drawn, so the heart and its emoji selector stand together: two cells.
      {"measured without its broken escapes", "\u2764\x1b\uFE0F x", 3, "…", "\u2764\uFE0F…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Truncate(c.text, c.width, c.tail), c.want);
  }
}

TEST(WrapTest, BreaksLongWords) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::string want;
  };
  // At width 9, "one two" is 7 cells and adding " three" would make 13, so the line breaks there.
  // When escapes are carried over breaks, each output line reopens the active style and closes it
  // with a reset.
  const std::vector<Case> cases = {
      {"fits", "hello world", 11, "hello world"},
      {"at a blank", "hello world", 5, "hello\nworld"},
      {"several words per line", "one two three four", 9, "one two\nthree\nfour"},
      {"long word broken", "abcdefghij", 4, "abcd\nefgh\nij"},
      {"long word starts a new line", "ab cdefghij", 5, "ab\ncdefg\nhij"},
      {"inner blanks kept", "a  b", 10, "a  b"},
      {"blanks at a break dropped", "abc   def", 4, "abc\ndef"},
      {"trailing blanks kept while they fit", "ab   ", 3, "ab "},
      {"line breaks kept", "ab\ncd", 10, "ab\ncd"},
      {"empty lines kept", "a\n\nb", 10, "a\n\nb"},
      {"zero width counts as one", "ab", 0, "a\nb"},
      {"negative width counts as one", "ab", -4, "a\nb"},
      {"wide clusters", "日本語", 4, "日本\n語"},
      {"wide cluster wider than the width", "日本", 1, "日\n本"},
      {"combining marks stay", "e\u0301e\u0301e\u0301", 2, "e\u0301e\u0301\ne\u0301"},
      {"tab is a blank of four", "a\tb", 10, "a    b"},
      {"empty", "", 5, ""},
      {"escapes carried over breaks", "\x1b[31mred green\x1b[0m", 3,
       "\x1b[31mred\x1b[0m\n\x1b[31mgre\x1b[0m\n\x1b[31men\x1b[0m"},
      {"style ends before the break", "\x1b[1mab\x1b[0m cd", 2, "\x1b[1mab\x1b[0m\ncd"},
      {"escape at the end adds no line", "abc \x1b[0m", 3, "abc\x1b[0m"},
      {"style carried over existing breaks", "\x1b[4ma\nb\x1b[0m", 5, "\x1b[4ma\x1b[0m\n\x1b[4mb\x1b[0m"},
      {"measured without its broken escapes", "\u2764\x1b\uFE0F\u2764\uFE0F", 2, "\u2764\uFE0F\n\u2764\uFE0F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Wrap(c.text, c.width), c.want);
  }
}

TEST(WrapTest, NoLineWiderThanTheWidth) {
  const std::string text =
      "\x1b[1mLorem ipsum\x1b[0m dolor sit amet, 日本語の文章 consectetur-adipiscing elit, "
      "\U0001F44D sed do eiusmod tempor incididunt ut labore et dolore magna aliqua.";
  // Widths start at 2 because a two-cell cluster is kept whole and would overflow width 1. After
  // stripping escapes and erasing every blank and line feed, both strings must match, so Wrap
  // neither drops nor repeats visible characters.
  for (int width = 2; width < 40; ++width) {
    SCOPED_TRACE(width);
    const std::string wrapped = Wrap(text, width);
    EXPECT_LE(Width(wrapped), width);
    // Only blanks at the breaks are lost.
    std::string a = Strip(text), b = Strip(wrapped);
    std::erase(a, ' ');
    std::erase(b, ' ');
    std::erase(b, '\n');
    EXPECT_EQ(a, b);
  }
}

// The first rows of a text wrapped or cut at the width are the same whether the text is whole or cut
// to what can show; what is kept still fills the rows; what goes is the long tail.
TEST(CutToShownTest, KeepsEverythingThatCanShow) {
  // Each of the first rows is stripped of escapes and ends with '\n', so the comparison sees only
  // visible cells. The loop stops early at a row with no following '\n'.
  auto firstRows = [](const std::string& block, int rows) {
    std::string out;
    std::size_t start = 0;
    for (int r = 0; r < rows && start <= block.size(); ++r) {
      const std::size_t nl = block.find('\n', start);
      out += Strip(block.substr(start, nl == std::string::npos ? std::string::npos : nl - start)) + "\n";
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    return out;
  };
  struct Case {
    const char* name;
    std::string text;
    bool cut;
  };
  // One styled word of 5000 cells comes before the line feed, so any cut falls inside an open
  // style.
  const std::string styled = "\x1b[1;38;5;196m" + std::string(5000, 'A') + "\x1b[0m\nrace - gender";
  const std::vector<Case> cases = {
      {"short", "Aldric Venn", false},
      {"a few lines", "one\ntwo\nthree", false},
      {"one long word", std::string(1 << 16, 'A'), true},
      {"long words and blanks",
       [] {
         std::string t;
         for (int i = 0; i < 3000; ++i) t += "word" + std::to_string(i) + (i % 7 ? " " : "   ");
         return t;
       }(),
       true},
      {"many line feeds", std::string(5000, '\n') + "tail", true},
      {"wide graphemes",
       [] {
         std::string t;
         for (int i = 0; i < 2000; ++i) t += "日本";
         return t;
       }(),
       true},
      {"styled", styled, true},
      {"long lines below a long line", std::string(3000, 'A') + "\nsecond\n" + std::string(3000, 'B') + "\nlast", true},
  };
  const int width = 20;
  const int rows = 6;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string kept;
    // CutToShown reports whether it shortened the text and writes the shortened text to kept. When
    // it reports false, the test compares the whole text instead. The size bound here is 8 * 20 *
    // 6 + 64 = 1024 bytes.
    EXPECT_EQ(CutToShown(c.text, width, rows, kept), c.cut);
    if (c.cut) {
      EXPECT_LT(kept.size(), std::size_t{8 * width * rows + 64});
    } else {
      kept = c.text;
    }
    EXPECT_EQ(firstRows(Wrap(kept, width), rows), firstRows(Wrap(c.text, width), rows));
    EXPECT_EQ(firstRows(Truncate(kept, width), rows), firstRows(Truncate(c.text, width), rows));
    if (c.cut) {
      // The kept text must still wrap to at least 6 rows. Whether its widest line exceeds 20 cells
      // must match the whole text.
      EXPECT_GE(Height(Wrap(kept, width)), rows);
      EXPECT_EQ(Width(kept) > width, Width(c.text) > width);
    }
  }
}

TEST(WordWrapTest, KeepsLongWordsAndBreaksAfterHyphens) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::string want;
  };
  // Unlike Wrap, WordWrap never breaks inside a word and may break after a hyphen. At width 8, "a
  // well-" is 7 cells and "known" would bring it to 12.
  const std::vector<Case> cases = {
      {"at blanks", "one two three", 7, "one two\nthree"},
      {"after a hyphen", "a well-known word", 8, "a well-\nknown\nword"},
      {"hyphenated word fits", "well-known", 10, "well-known"},
      {"long word whole on its own line", "is supercalifragilistic ok", 5, "is\nsupercalifragilistic\nok"},
      {"width below one counts as one", "ab cd", 0, "ab\ncd"},
      {"line breaks kept", "a\nb c", 80, "a\nb c"},
      {"escapes take no room", "\x1b[1mbold\x1b[0m text", 9, "\x1b[1mbold\x1b[0m text"},
      {"escapes carried", "\x1b[3mab cd\x1b[0m", 2, "\x1b[3mab\x1b[0m\n\x1b[3mcd\x1b[0m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WordWrap(c.text, c.width), c.want);
  }
}

}  // namespace
}  // namespace platform::style

namespace platform::style {
namespace {

// Visits each ESC in turn, takes the span detail::EscapeLength gives for it, and returns true at
// the first span IsCompleteEscape rejects. A complete span is skipped whole before searching
// again.
bool HasBrokenEscape(std::string_view text) {
  for (std::size_t i = text.find('\x1b'); i != std::string_view::npos; i = text.find('\x1b', i)) {
    const std::size_t len = detail::EscapeLength(text, i);
    if (!detail::IsCompleteEscape(text.substr(i, len))) return true;
    i += len;
  }
  return false;
}

// Malformed UTF-8, cut escape sequences and control bytes in any order must never crash or hang,
// and cutting and wrapping must still respect the width.
TEST(RobustnessTest, ArbitraryBytes) {
  const std::string pieces[] = {"\x1b",
                                "[",
                                "31",
                                "m",
                                "]",
                                "\x07",
                                "\\",
                                "\n",
                                "\r",
                                "\t",
                                " ",
                                "-",
                                "a",
                                "\xe6\x97",
                                "\xa5",
                                "\xcc\x81",
                                "\xef\xb8\x8f",
                                "\xf0\x9f",
                                "\x91\x8d",
                                "\xff",
                                "\xc0\x80",
                                "\xed\xa0\x80",
                                "\xe2\x94\x80",
                                "\xd8\x80",
                                ";",
                                "0"};
  // A fixed-seed linear congruential generator: each call returns bits 16 to 30 of the new state,
  // 0 to 32767, in the same sequence on every run.
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  // Width 9 includes the padding, and the rounded border adds one cell on each side, which is why
  // the rendered width is expected to be 11.
  const Style styled = Style().BorderStyle(RoundedBorder()).Padding(0, 1).Width(9).Foreground("#102030");
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const unsigned count = next() % 24;
    for (unsigned k = 0; k < count; ++k) text += pieces[next() % std::size(pieces)];
    // Widths run from -1 to 6, so negative and zero widths are exercised as well.
    const int width = static_cast<int>(next() % 8) - 1;
    SCOPED_TRACE(::testing::PrintToString(text));
    (void)Height(text);
    (void)Strip(text);
    const std::string cut = Truncate(text, width, "…");
    const std::string wrapped = Wrap(text, width);
    (void)WordWrap(text, width);
    const std::string rendered = styled.Render(text);
    // Broken escapes are dropped from the output, which may join a digit to a following emoji
    // selector and so change a width; the bounds are checked on text without them.
    if (!HasBrokenEscape(text)) {
      // A negative width truncates to nothing, hence the bound of at least 0. Wrap is checked only
      // from width 2, since a two-cell cluster is kept whole.
      EXPECT_LE(Width(cut), std::max(width, 0));
      if (width >= 2) {
        EXPECT_LE(Width(wrapped), width);
      }
      EXPECT_EQ(Width(rendered), 11);
    }
    (void)JoinHorizontal(Center, {text, rendered});
    (void)Place(width, width, Center, Center, text);
  }
}

}  // namespace
}  // namespace platform::style
