/*
 * Tests TextArea's editing keys, paste handling, sizing, wrapping, scrolling and rendering through
 * its public methods. Most tests focus an area, set its value and press keys through Press. They
 * then compare Value, Line and Column, or compare the View after Strip. The last test drives two
 * copies of one area with random edits. After every step it checks that WrappedRows matches a wrap
 * computed from scratch by WrapFromScratch, and that the copy whose rows are never asked for
 * renders and moves the same.
 */
#include "platform/widget/textarea.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/style/style.h"
#include "platform/text/text.h"
#include "unit/platform/widget/keys.h"

namespace platform::widget {
namespace {

using testing::Key;
using testing::Press;

TextArea FocusedArea(std::string_view value = "") {
  TextArea ta;
  // Focus comes first, since an unfocused area ignores keys and pastes, as
  // IgnoresKeysUnlessFocused shows.
  ta.Focus();
  ta.SetValue(value);
  return ta;
}

TEST(TextAreaTest, EditingKeys) {
  struct Case {
    std::string start;
    std::vector<std::string> keys;
    std::string value;
    // line and col are the zero-based cursor position after the keys. Columns count characters, so
    // the "öl école" row ends at column 8.
    int line, col;
  };
  const std::vector<Case> cases = {
      {"", {"a", "b", "enter", "c"}, "ab\nc", 1, 1},
      {"", {"a", "ctrl+m", "b"}, "a\nb", 1, 1},
      {"abcd\nx", {"up"}, "abcd\nx", 0, 1},
      {"abcd\nx", {"up", "end", "down"}, "abcd\nx", 1, 1},
      {"abcd\nx\nabcd", {"up", "up"}, "abcd\nx\nabcd", 0, 4},  // the column is kept across a short line
      {"ab\ncd", {"ctrl+p", "ctrl+n"}, "ab\ncd", 1, 2},
      {"ab\ncd", {"down"}, "ab\ncd", 1, 2},
      {"ab\ncd", {"home", "backspace"}, "abcd", 0, 2},
      {"ab\ncd", {"up", "end", "delete"}, "abcd", 0, 2},
      {"ab\ncd", {"up", "ctrl+d"}, "abcd", 0, 2},
      {"ab\ncd", {"ctrl+h", "ctrl+h", "ctrl+h"}, "ab", 0, 2},
      {"ab\ncd", {"ctrl+home"}, "ab\ncd", 0, 0},
      {"ab\ncd", {"alt+<", "alt+>"}, "ab\ncd", 1, 2},
      {"ab\ncd", {"alt+<", "ctrl+end"}, "ab\ncd", 1, 2},
      {"a\nb", {"home", "left"}, "a\nb", 0, 1},
      {"a\nb", {"up", "right", "ctrl+f"}, "a\nb", 1, 1},
      {"a\nb", {"alt+<", "ctrl+a", "ctrl+e"}, "a\nb", 0, 1},
      {"one two\nthree", {"alt+b"}, "one two\nthree", 1, 0},
      {"one two\nthree", {"alt+b", "alt+left"}, "one two\nthree", 0, 4},
      {"one two\nthree", {"alt+<", "alt+f", "alt+right", "alt+f"}, "one two\nthree", 1, 5},
      {"one two", {"ctrl+w"}, "one ", 0, 4},
      {"one two", {"alt+backspace", "alt+backspace"}, "", 0, 0},
      {"a\nb", {"home", "ctrl+w"}, "ab", 0, 1},
      {"one two", {"home", "alt+d"}, " two", 0, 0},
      {"one\ntwo", {"up", "alt+delete", "alt+d"}, "one", 0, 3},
      {"one two\nx", {"up", "home", "right", "ctrl+k"}, "o\nx", 0, 1},
      {"one two", {"left", "left", "ctrl+u"}, "wo", 0, 0},
      {"hello wORLD", {"home", "alt+c", "alt+l"}, "Hello world", 0, 11},
      {"öl école", {"home", "alt+u", "alt+c"}, "ÖL École", 0, 8},
      {"abc", {"ctrl+t"}, "acb", 0, 3},
      {"abc", {"left", "ctrl+t"}, "acb", 0, 3},
      {"abc", {"home", "ctrl+t"}, "abc", 0, 0},
      {"ab", {"alt+x", "f5", "tab"}, "ab", 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + " | " + ::testing::PrintToString(c.keys));
    auto ta = FocusedArea(c.start);
    // Press sends the keys in order and keeps only the last command.
    Press(ta, c.keys);
    EXPECT_EQ(ta.Value(), c.value);
    EXPECT_EQ(ta.Line(), c.line);
    EXPECT_EQ(ta.Column(), c.col);
  }
}

TEST(TextAreaTest, NewlineBindingIsReplaceable) {
  auto ta = FocusedArea("a");
  // Rebinding InsertNewline to ctrl+y takes the binding from enter, so enter inserts nothing.
  ta.KeyMap.InsertNewline.SetKeys({"ctrl+y"});
  Press(ta, {"enter", "b", "ctrl+y", "c"});
  EXPECT_EQ(ta.Value(), "ab\nc");
}

TEST(TextAreaTest, PasteIsCleanedAndLimited) {
  auto ta = FocusedArea();
  ta.Update(runtime::PasteMsg{"a\tb\r\nc\x1b[2J\x07"});
  // Tab becomes a space, CR LF becomes a line feed, and ESC and BEL are dropped. The cursor ends
  // on the pasted second line.
  EXPECT_EQ(ta.Value(), "a b\nc[2J");
  EXPECT_EQ(ta.Line(), 1);
  // ctrl+v returns a command but leaves the value as it was.
  EXPECT_TRUE(ta.Update(Key("ctrl+v")));
  EXPECT_EQ(ta.Value(), "a b\nc[2J");

  auto limited = FocusedArea();
  limited.CharLimit = 4;
  limited.Update(runtime::PasteMsg{"ab\ncdef"});
  // CharLimit counts the line feed: a, b, the newline and c reach 4, so the rest of the paste is
  // cut and later keys add nothing.
  EXPECT_EQ(limited.Value(), "ab\nc");
  Press(limited, {"enter", "x"});
  EXPECT_EQ(limited.Value(), "ab\nc");
}

TEST(TextAreaTest, IgnoresKeysUnlessFocused) {
  TextArea ta;
  Press(ta, {"a", "enter"});
  ta.Update(runtime::PasteMsg{"b"});
  EXPECT_EQ(ta.Value(), "");
}

TEST(TextAreaTest, SizesKeepOneTextColumnAndTheLimits) {
  struct Case {
    std::string prompt;
    bool numbers;
    int width, height;
    int gotWidth, textWidth, gotHeight;
  };
  // Line numbers take 4 columns (38 becomes 34), and the prompt takes 2 more (32). Sizes below the
  // minimum give width 5, text width 1 and height 1, and 900 by 400 is capped at 500 by 99.
  const std::vector<Case> cases = {
      {"", false, 38, 5, 38, 38, 5}, {"", true, 38, 5, 38, 34, 5},        {"┃ ", true, 38, 5, 38, 32, 5},
      {"", false, 38, 1, 38, 38, 1}, {"", false, 38, 0, 38, 38, 1},       {"", true, -4, -7, 5, 1, 1},
      {"", false, 0, 0, 1, 1, 1},    {"", false, 900, 400, 500, 500, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " numbers " << c.numbers);
    auto ta = FocusedArea("some text\nmore");
    ta.Prompt = c.prompt;
    ta.ShowLineNumbers = c.numbers;
    ta.SetWidth(c.width);
    ta.SetHeight(c.height);
    EXPECT_EQ(ta.Width(), c.gotWidth);
    EXPECT_EQ(ta.TextWidth(), c.textWidth);
    EXPECT_EQ(ta.Height(), c.gotHeight);
    auto view = ta.View();
    // The rendered view has exactly the reported width and height.
    EXPECT_EQ(style::Width(view), c.gotWidth);
    EXPECT_EQ(style::Height(view), c.gotHeight);
  }
}

TEST(TextAreaTest, WrapsLongLinesAndScrollsToTheCursor) {
  auto ta = FocusedArea();
  ta.Prompt = "";
  ta.ShowLineNumbers = false;
  ta.SetWidth(6);
  ta.SetHeight(2);
  ta.SetValue("hello world\nxyz");
  // At width 6, "hello world" wraps into "hello " and "world ". With height 2 and the cursor at
  // the end, the view scrolls down one row.
  EXPECT_EQ(style::Strip(ta.View()), "world \nxyz   ");
  EXPECT_EQ(ta.ScrollYOffset(), 1);
  Press(ta, {"alt+<"});
  EXPECT_EQ(style::Strip(ta.View()), "hello \nworld ");
  Press(ta, {"down"});  // down moves by screen row inside a wrapped line
  EXPECT_EQ(ta.Line(), 0);
  // Column 6 is the w just after the space, the first character of the second row.
  EXPECT_EQ(ta.Column(), 6);
  Press(ta, {"down", "down"});
  EXPECT_EQ(ta.Line(), 1);
  EXPECT_EQ(style::Strip(ta.View()), "world \nxyz   ");

  ta.SetValue("日本語日本語");  // wide characters never straddle a row
  ta.SetHeight(3);
  // Each CJK character takes two cells, so three of them fill a six-cell row.
  EXPECT_EQ(style::Strip(ta.View()), "日本語\n日本語\n      ");
}

TEST(TextAreaTest, LineNumbersPlaceholderAndEndOfBuffer) {
  TextArea ta;
  ta.Prompt = "";
  ta.SetWidth(12);
  ta.SetHeight(3);
  ta.Placeholder = "Mail content";
  // Unfocused, and with line numbers on by default, the placeholder wraps beside the first line's
  // number.
  EXPECT_EQ(style::Strip(ta.View()), "  1 Mail    \n    content \n            ");
  ta.Focus();
  ta.SetValue("a\nb");
  ta.EndOfBufferCharacter = "~";
  // EndOfBufferCharacter marks the rows past the last line.
  EXPECT_EQ(style::Strip(ta.View()), "  1 a       \n  2 b       \n    ~       ");
  ta.Reset();
  // Reset clears the value, so the placeholder returns, now with the end-of-buffer mark on its
  // third row.
  EXPECT_EQ(style::Strip(ta.View()), "  1 Mail    \n    content \n    ~       ");
}

// The placeholder wraps at blanks like a label; only a word wider than the row is broken.
TEST(TextAreaTest, PlaceholderWrapsAtWords) {
  struct Case {
    const char* placeholder;
    int width;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"Description du script", 11, "Description\ndu script  \n           "},
      {"Script description", 10, "Script    \ndescriptio\nn         "},
      {"Skriptbeschreibung", 8, "Skriptbe\nschreibu\nng      "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placeholder);
    TextArea ta;
    ta.Prompt = "";
    ta.ShowLineNumbers = false;
    // An empty end-of-buffer character leaves the rows past the text blank.
    ta.EndOfBufferCharacter = "";
    ta.SetWidth(c.width);
    ta.SetHeight(3);
    ta.Placeholder = c.placeholder;
    EXPECT_EQ(style::Strip(ta.View()), c.want);
  }
}

}  // namespace
}  // namespace platform::widget

namespace platform::widget {
namespace {

TEST(TextAreaTest, ACombiningMarkTypedAloneJoinsTheCharacterBeforeTheCursor) {
  const std::string acute = "\xCC\x81";  // U+0301
  TextArea ta = FocusedArea();
  Press(ta, {"e", acute});
  EXPECT_EQ(ta.Value(), "e\xCC\x81");
  // The mark joins e into one character, so the cursor still stands at column 1.
  EXPECT_EQ(ta.Column(), 1);
  Press(ta, {"x", "enter", acute});
  EXPECT_EQ(ta.Value(), "e\xCC\x81x\n\xCC\x81") << "at a line's start it stands alone";
  EXPECT_EQ(ta.Column(), 1);
  // Right from home puts the cursor after e and its mark, so the new mark stacks onto that
  // cluster.
  Press(ta, {"up", "home", "right", acute});
  EXPECT_EQ(ta.Value(), "e\xCC\x81\xCC\x81x\n\xCC\x81");
  EXPECT_EQ(ta.Column(), 1);
}

// The rows of a text wrapped from scratch: greedy word wrap at width cells, a row breaking after its
// last space when it has one, a wide character never split, the cell after a line's end counted.
std::vector<std::array<int, 3>> WrapFromScratch(const std::string& value, int width) {
  // Each row is {line index, first grapheme, grapheme after the last}. A line's last row ends at n
  // + 1 so that it includes the cursor cell past the line's end.
  std::vector<std::array<int, 3>> out;
  int li = 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t nl = value.find('\n', from);
    const auto line = text::Graphemes(value.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    const int n = static_cast<int>(line.size());
    // cw gives a grapheme's cell width, at least 1, and counts the position past the line's end as
    // one cell.
    auto cw = [&](int i) { return i < n ? std::max(1, text::StringWidth(line[static_cast<std::size_t>(i)])) : 1; };
    int start = 0, used = 0, afterSpace = -1;
    for (int i = 0; i <= n; ++i) {
      // While the next cell would overflow a non-empty row, the row is cut. For "hello world" at
      // width 6, w at i = 6 overflows, afterSpace is 6, and row {0, 0, 6} is pushed.
      while (used + cw(i) > width && i > start) {
        // A break after a space only counts when it lies past start, since a break at start would
        // make an empty row.
        const int brk = afterSpace > start ? afterSpace : i;
        out.push_back({li, start, brk});
        start = brk;
        used = 0;
        // The width is recomputed for the graphemes carried over to the new row.
        for (int j = start; j < i; ++j) used += cw(j);
        afterSpace = -1;
      }
      used += cw(i);
      // afterSpace points past the space, so the space stays on the row it ends.
      if (i < n && line[static_cast<std::size_t>(i)] == " ") afterSpace = i + 1;
    }
    // The final row runs to n + 1. In the example it is {0, 6, 12}, "world " plus the cursor cell.
    out.push_back({li, start, n + 1});
    if (nl == std::string::npos) return out;
    from = nl + 1;
    ++li;
  }
}

// Long texts get their rows wrapped again only from each change on, and only as far as the window
// and the cursor need; whatever the keys, the rows are the ones a wrap from scratch gives, and an area
// whose rows are never all asked for looks and moves exactly like one whose rows always are.
TEST(TextAreaTest, RowsAfterAnyEditAreTheRowsOfAWrapFromScratch) {
  const std::vector<std::string> keys = {"a",     "b",         "c",      " ",      " ",      "漢",
                                         "enter", "backspace", "delete", "ctrl+k", "ctrl+u", "alt+backspace",
                                         "alt+d", "alt+c",     "alt+u",  "alt+l",  "ctrl+t", "left",
                                         "right", "up",        "down",   "home",   "end",    "alt+<",
                                         "alt+>", "alt+f",     "alt+b"};
  const std::string pasteChars = "ab  c\n漢";
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    // pick draws from the seeded generator, so every step repeats identically for a given seed.
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    TextArea ta;
    (void)ta.Focus();
    // Even seeds show line numbers and odd seeds do not.
    ta.ShowLineNumbers = seed % 2 == 0;
    ta.SetWidth(8 + static_cast<int>(pick(10)));
    ta.SetHeight(5);
    // lazy is a copy taken before any content is set, and only ta is ever asked for WrappedRows.
    TextArea lazy = ta;
    // Long lines of words and of no spaces at all; with line numbers, close to a hundred lines so the
    // numbers' column widens and narrows.
    std::string start;
    // Every seventh character is a space, and w and x alternate in runs of 25, so lines have both
    // word breaks and long unbroken stretches.
    for (int i = 0; i < 400; ++i) start += i % 7 == 6 ? " " : (i % 50 < 25 ? "w" : "x");
    start += "\n" + std::string(120, 'z');
    // The 96 extra line feeds make 98 lines, so the number column changes width as edits join and
    // split lines.
    if (ta.ShowLineNumbers) start += std::string(96, '\n');
    for (TextArea* a : {&ta, &lazy}) {
      a->SetValue(start);
      a->MoveToBegin();
    }
    for (int step = 0; step < 1500; ++step) {
      // One step in 40 is a paste, one is a width change, and the rest are key presses.
      const std::size_t what = pick(40);
      std::string did;
      if (what == 0) {
        std::string paste;
        for (std::size_t k = pick(30); k > 0; --k) {
          const auto i = pick(6);
          // Index 5 stands for the wide character, so a draw picks one of the first five bytes or
          // that character.
          paste += i == 5 ? std::string("漢") : std::string(1, pasteChars[i]);
        }
        for (TextArea* a : {&ta, &lazy}) a->Update(runtime::PasteMsg{paste});
        did = "paste " + paste;
      } else if (what == 1) {
        // The new width ranges from 6 to 19.
        const int width = 6 + static_cast<int>(pick(14));
        for (TextArea* a : {&ta, &lazy}) a->SetWidth(width);
        did = "width " + std::to_string(width);
      } else {
        did = keys[pick(keys.size())];
        for (TextArea* a : {&ta, &lazy}) Press(*a, {did});
      }
      // Only ta's rows are checked against the reference. lazy is compared by view and cursor
      // alone, so its rows are never all requested.
      ASSERT_EQ(ta.WrappedRows(), WrapFromScratch(ta.Value(), ta.TextWidth())) << "step " << step << ": " << did;
      ASSERT_EQ(lazy.View(), ta.View()) << "step " << step << ": " << did;
      ASSERT_EQ((std::array<int, 3>{lazy.ScrollYOffset(), lazy.Line(), lazy.Column()}),
                (std::array<int, 3>{ta.ScrollYOffset(), ta.Line(), ta.Column()}))
          << "step " << step << ": " << did;
    }
  }
}

}  // namespace
}  // namespace platform::widget
