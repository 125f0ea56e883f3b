#include "platform/widget/textinput.h"

#include <gtest/gtest.h>

#include "platform/style/style.h"
#include "unit/platform/widget/keys.h"

namespace platform::widget {
namespace {

using testing::Fire;
using testing::Key;
using testing::Press;

TextInput FocusedInput(std::string_view value = "") {
  TextInput in;
  in.Focus();
  in.SetValue(value);
  return in;
}

TEST(TextInputTest, EditingKeys) {
  struct Case {
    std::string start;
    std::vector<std::string> keys;
    std::string value;
    int pos;
  };
  const std::vector<Case> cases = {
      {"", {"a", "b", "c"}, "abc", 3},
      {"", {"h", "i", " ", "日", "é"}, "hi 日é", 5},
      {"abc", {"left", "left", "x"}, "axbc", 2},
      {"abc", {"ctrl+b", "ctrl+f", "right"}, "abc", 3},
      {"abc", {"home", "x"}, "xabc", 1},
      {"abc", {"ctrl+a", "ctrl+e", "x"}, "abcx", 4},
      {"abc", {"home", "end"}, "abc", 3},
      {"abc", {"backspace"}, "ab", 2},
      {"abc", {"ctrl+h", "ctrl+h", "ctrl+h", "ctrl+h"}, "", 0},
      {"abc", {"home", "delete"}, "bc", 0},
      {"abc", {"home", "ctrl+d"}, "bc", 0},
      {"abc", {"delete"}, "abc", 3},
      {"one two  three", {"alt+b"}, "one two  three", 9},
      {"one two  three", {"alt+b", "alt+left", "ctrl+left"}, "one two  three", 0},
      {"one two  three", {"home", "alt+f"}, "one two  three", 3},
      {"one two  three", {"home", "alt+right", "ctrl+right", "alt+f", "alt+f"}, "one two  three", 14},
      {"one two  three", {"ctrl+w"}, "one two  ", 9},
      {"one two  three", {"ctrl+w", "alt+backspace"}, "one ", 4},
      {"one two  three", {"home", "alt+d"}, " two  three", 0},
      {"one two  three", {"home", "alt+f", "alt+delete"}, "one  three", 3},
      {"one two", {"left", "left", "ctrl+k"}, "one t", 5},
      {"one two", {"left", "left", "ctrl+u"}, "wo", 0},
      {"a日b", {"left", "backspace"}, "ab", 1},
      {"e\xcc\x81x", {"left", "backspace"}, "x", 0},  // e + combining accent is one character
      {"abc", {"alt+x", "f5", "up"}, "abc", 3},       // unbound named keys do nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + " | " + ::testing::PrintToString(c.keys));
    auto in = FocusedInput(c.start);
    Press(in, c.keys);
    EXPECT_EQ(in.Value(), c.value);
    EXPECT_EQ(in.Position(), c.pos);
  }
}

TEST(TextInputTest, TabsLineBreaksAndControlsBecomeSafeText) {
  auto in = FocusedInput();
  in.SetValue("a\tb\nc");
  EXPECT_EQ(in.Value(), "a b c");
  EXPECT_EQ(in.Position(), 5);

  in.Reset();
  in.Update(runtime::PasteMsg{"x\r\ny\x1b]0;title\x07\xc2\x9bz"});
  EXPECT_EQ(in.Value(), "x y]0;titlez");
  EXPECT_EQ(in.Position(), 12);

  runtime::KeyMsg pasted{.Text = "", .Runes = "p\tq", .Alt = false, .Paste = true};
  in.Update(pasted);
  EXPECT_EQ(in.Value(), "x y]0;titlezp q");
}

TEST(TextInputTest, CtrlVReadsTheClipboardLater) {
  auto in = FocusedInput("ab");
  auto cmd = in.Update(Key("ctrl+v"));
  EXPECT_TRUE(cmd);
  EXPECT_EQ(in.Value(), "ab");
}

TEST(TextInputTest, IgnoresKeysUnlessFocused) {
  TextInput in;
  Press(in, {"a", "b"});
  in.Update(runtime::PasteMsg{"c"});
  EXPECT_EQ(in.Value(), "");
  in.Focus();
  Press(in, {"a"});
  in.Blur();
  Press(in, {"b", "backspace"});
  EXPECT_EQ(in.Value(), "a");
}

TEST(TextInputTest, CharLimitAndValidationNeverBlock) {
  auto in = FocusedInput();
  in.CharLimit = 3;
  in.Validate = [](const std::string& v) -> std::optional<std::string> {
    if (v.find_first_not_of("0123456789") != std::string::npos) return "Only numbers are allowed";
    return std::nullopt;
  };
  Press(in, {"1", "x", "2", "3"});
  EXPECT_EQ(in.Value(), "1x2");
  EXPECT_EQ(in.Err, "Only numbers are allowed");
  Press(in, {"left", "backspace"});
  EXPECT_EQ(in.Value(), "12");
  EXPECT_FALSE(in.Err);
  in.Update(runtime::PasteMsg{"3456"});
  EXPECT_EQ(in.Value(), "132");
  in.SetValue("98765");
  EXPECT_EQ(in.Value(), "987");
}

// The view after a width is set is always the prompt plus width + 1 cells, and shows the cursor.
TEST(TextInputTest, ScrollsHorizontallyToKeepTheCursorVisible) {
  struct Case {
    std::string value;
    int width;
    std::vector<std::string> keys;
    std::string shown;
  };
  // Scrolled out at the start, the first cell shows "…" (a wide character's two cells "… ") unless the cursor is on it.
  const std::vector<Case> cases = {
      {"abc", 5, {}, "abc   "},
      {"abcdefghij", 5, {}, "…ghij "},
      {"abcdefghij", 5, {"home"}, "abcdef"},
      {"abcdefghij", 5, {"home", "right", "right", "right", "right", "right", "right"}, "…cdefg"},
      {"abcdefghij", 5, {"left", "left", "left", "left", "left", "left"}, "efghij"},
      {"abcdefghij", 5, {"backspace", "backspace", "backspace"}, "…defg "},
      {"abcdefghij", 5, {"ctrl+u"}, "      "},
      {"日本語日本語", 5, {}, "… 語  "},
      {"日本語日本語", 5, {"home"}, "日本語"},
      {"abcdefghij", 0, {}, "abcdefghij "},
      {"abcdefghij", -3, {"home"}, "abcdefghij"},
      // A long value shows the same window as a short one: the window never depends on the length.
      {std::string(100000, 'x') + "abcdefghij", 5, {}, "…ghij "},
      {"abcdef" + std::string(100000, 'x'), 5, {"home"}, "abcdef"},
      {"abcdef" + std::string(100000, 'x') + "日本語", 5, {"home", "end", "left"}, "… 語  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.substr(0, 12) + " (" + std::to_string(c.value.size()) + " bytes) " + std::to_string(c.width) +
                 " " + ::testing::PrintToString(c.keys));
    auto in = FocusedInput(c.value);
    in.SetWidth(c.width);
    Press(in, c.keys);
    EXPECT_EQ(style::Strip(in.View()), c.shown);
  }
}

// Out of editing, a value cut at its end shows "…" in its last cell; while it is edited, the cells round the cursor
// show instead.
TEST(TextInputTest, AValueCutAtItsEndEndsInAnEllipsisOutOfEditing) {
  struct Case {
    std::string value;
    int width;
    bool focused;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"Careful fighter", 8, false, "Careful …"},
      {"Careful fighter", 8, true, "Careful f"},
      {"Careful", 8, false, "Careful  "},
      {"Careful f", 8, false, "Careful f"},
      {"日本語日本語", 4, false, "日本…"},
      {"日本語日本語", 3, false, "日… "},
      {"ab", 0, false, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value + " " + std::to_string(c.width) + (c.focused ? " focused" : ""));
    auto in = FocusedInput(c.value);
    Press(in, {"home"});
    if (!c.focused) in.Blur();
    in.SetWidth(c.width);
    EXPECT_EQ(style::Strip(in.View()), c.shown);
  }
}

TEST(TextInputTest, PromptPlaceholderAndPasswordEcho) {
  auto in = FocusedInput();
  in.Prompt = "Ǥ";
  in.Placeholder = "Amount of money";
  in.SetWidth(10);
  EXPECT_EQ(style::Strip(in.View()), "ǤAmount o…");
  in.Placeholder = "Sum";
  EXPECT_EQ(style::Strip(in.View()), "ǤSum      ");
  Cursor onFirst = in.Cur;
  onFirst.SetChar("S");
  EXPECT_NE(in.View().find(onFirst.View()), std::string::npos);

  auto pw = FocusedInput();
  pw.Echo = EchoMode::Password;
  Press(pw, {"s", "3", "c", "r", "e", "t"});
  EXPECT_EQ(pw.Value(), "s3cret");
  EXPECT_EQ(style::Strip(pw.View()), "•••••• ");
  Press(pw, {"home"});
  EXPECT_EQ(style::Strip(pw.View()), "••••••");
  Cursor onDot = pw.Cur;
  onDot.SetChar("•");
  EXPECT_EQ(pw.View().find(onDot.View()), 0u);
  EXPECT_EQ(pw.View().find('s'), std::string::npos);
}

TEST(TextInputTest, BlinkIgnoresStaleAndForeignTicks) {
  TextInput in;
  auto first = in.Focus();
  ASSERT_TRUE(first);
  EXPECT_TRUE(in.Cur.Visible());
  auto msg = Fire(first);
  const auto* blink = runtime::As<CursorBlinkMsg>(msg);
  ASSERT_NE(blink, nullptr);
  EXPECT_EQ(blink->Id, in.Cur.ID());

  auto next = in.Update(msg);
  EXPECT_TRUE(next);
  EXPECT_FALSE(in.Cur.Visible());
  EXPECT_FALSE(in.Update(msg));  // the same tick again is stale
  EXPECT_FALSE(in.Cur.Visible());

  TextInput other;
  other.Focus();
  EXPECT_FALSE(other.Update(Fire(next)));  // another cursor's tick

  // A key shows the cursor and starts a new chain, making the pending tick stale.
  auto afterKey = Press(in, {"x"});
  EXPECT_TRUE(in.Cur.Visible());
  EXPECT_FALSE(in.Update(Fire(next)));
  EXPECT_TRUE(in.Update(Fire(afterKey)));
  EXPECT_FALSE(in.Cur.Visible());

  // The start message begins a chain only on a focused cursor.
  EXPECT_TRUE(in.Update(Fire(Blink())));
  in.Blur();
  EXPECT_FALSE(in.Update(Fire(Blink())));
  EXPECT_FALSE(in.Cur.Visible());
}

}  // namespace
}  // namespace platform::widget

namespace platform::widget {
namespace {

// A combining accent typed as a key of its own completes the character before the cursor: one
// cluster, the cursor right after it, no blank cell.
TEST(TextInputTest, ACombiningMarkTypedAloneJoinsTheCharacterBeforeTheCursor) {
  const std::string acute = "\xCC\x81";  // U+0301
  struct Case {
    std::string start;
    std::vector<std::string> keys;
    std::string value;
    int pos;
  };
  const std::vector<Case> cases = {
      {"", {"e", acute}, "e\xCC\x81", 1},
      {"", {"e", acute, "x"}, "e\xCC\x81x", 2},
      {"ab",
       {"left", acute},
       "a\xCC\x81"
       "b",
       1},
      {"", {acute}, acute, 1},  // nothing to join: it stands alone
      {"a", {" ", acute}, "a \xCC\x81", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    TextInput in = FocusedInput(c.start);
    Press(in, c.keys);
    EXPECT_EQ(in.Value(), c.value);
    EXPECT_EQ(in.Position(), c.pos);
  }
  TextInput in = FocusedInput();
  in.CharLimit = 1;
  Press(in, {"e", acute});
  EXPECT_EQ(in.Value(), "e\xCC\x81") << "joining adds no character";
  // Drawn as if "é" had been set: no blank after it, the cursor right behind it.
  const TextInput set = FocusedInput("e\xCC\x81");
  EXPECT_EQ(in.View(), set.View());
}

}  // namespace
}  // namespace platform::widget
