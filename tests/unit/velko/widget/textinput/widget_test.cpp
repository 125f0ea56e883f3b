/*
 * Tests the text input widget by building it with New(), setting its prompt, placeholder and
 * value, and then driving it through Resize, focus changes and key messages. Each test checks the
 * widget's sizes, visible width, styles, validation state or rendered text. Type and Inner are the
 * shared helpers for typing text and reading the line inside the frame. The fixture fixes the
 * colour profile and calls Init before every test, so style renders compare the same way each run.
 */
#include "velko/widget/textinput/widget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "support/keys.h"
#include "velko/focus_manager.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget::textinput {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;
namespace st = platform::style;

// Each byte becomes its own one-character key message, and any command Update returns is dropped.
void Type(Widget& w, const std::string& text) {
  for (char c : text) (void)w.Update(Key(std::string(1, c)));
}

// The value line between the borders, escape sequences removed.
std::string Inner(Widget& w) {
  // The rendered box has three lines, so the text of the second one lies between the first two
  // newlines.
  const std::string out = st::Strip(w.Render());
  const auto first = out.find('\n');
  const auto second = out.find('\n', first + 1);
  std::string line = out.substr(first + 1, second - first - 1);
  // Drop the two border glyphs (three bytes each).
  return line.substr(3, line.size() - 6);
}

class TextInputTest : public ::testing::Test {
 protected:
  // A fixed TrueColor profile makes rendered styles carry the same escape codes each run, so the
  // style comparisons are stable.
  void SetUp() override {
    st::SetColorProfile(st::Profile::TrueColor);
    Init();
  }
};

TEST_F(TextInputTest, NewInputIsBlurredWithThemeTextLookAndIgnoresKeys) {
  auto w = New();
  EXPECT_EQ(w->Prompt, "");
  EXPECT_FALSE(w->IsFocused());
  EXPECT_FALSE(w->Focused());
  const auto text = GetTheme()->Style(theme::StyleText);
  EXPECT_EQ(w->TextStyle.Render("x"), text.Render("x"));
  EXPECT_EQ(w->Cur.Style.Render("x"), text.Render("x"));
  EXPECT_EQ(w->Cur.TextStyle.Render("x"), text.Render("x"));
  EXPECT_EQ(w->GetStyle().GetBorderForeground(), GetTheme()->Style(theme::StyleBlurred).GetBorderForeground());

  // A widget that has not been focused ignores typed keys, so its value stays empty.
  Type(*w, "abc");
  EXPECT_EQ(w->Value(), "");
}

TEST_F(TextInputTest, SizesAreFixedWhateverIsStored) {
  auto w = New();
  w->SetMinSize({5, 5});
  w->SetPreferredSize({100, 9});
  // The setters are overridden: whatever was stored, the minimum stays 26x1 and the preferred size
  // stays 46x3.
  EXPECT_EQ(w->GetMinSize(), (Size{26, 1}));
  EXPECT_EQ(w->GetPreferredSize(), (Size{46, 3}));
}

struct ResizeCase {
  const char* name;
  Size given;
  std::string prompt, value, placeholder;
  Size size, content;
  int visible;
};

TEST_F(TextInputTest, ResizeKeepsOneLineAndSetsTheVisibleWidth) {
  // Content is the given width less two border columns, for example 60 gives 58; text leaves one
  // cell for the cursor (57), an empty value with a placeholder uses all 58, and the prompt "Ǥ"
  // takes one more cell (56).
  const std::vector<ResizeCase> cases = {
      {"text", {60, 7}, "", "abc", "", {60, 3}, {58, 1}, 57},
      {"empty with placeholder", {60, 7}, "", "", "Email", {60, 3}, {58, 1}, 58},
      {"empty without placeholder", {60, 7}, "", "", "", {60, 3}, {58, 1}, 57},
      {"text beside placeholder", {60, 3}, "", "abc", "Email", {60, 3}, {58, 1}, 57},
      {"money prompt", {60, 3}, "Ǥ", "12", "", {60, 3}, {58, 1}, 56},
      {"money prompt, placeholder", {60, 3}, "Ǥ", "", "Amount", {60, 3}, {58, 1}, 58},
      {"minimum", {26, 3}, "", "x", "", {26, 3}, {24, 1}, 23},
      {"preferred", {46, 4}, "", "x", "", {46, 3}, {44, 1}, 43},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = New();
    w->Prompt = c.prompt;
    w->Placeholder = c.placeholder;
    w->SetValue(c.value);
    w->Resize(c.given);
    EXPECT_EQ(w->GetSize(), c.size);
    EXPECT_EQ(w->GetContentSize(), c.content);
    EXPECT_EQ(w->Width, c.visible);
    // The view fills the content width exactly.
    const std::string out = w->Render();
    EXPECT_EQ(st::Width(out), c.size.Width);
    EXPECT_EQ(st::Height(out), 3);
    // Resizing lends the platform focus only for the moment.
    EXPECT_FALSE(w->Focused());
  }
}

TEST_F(TextInputTest, ResizeFollowsTheValueAtTheNextResize) {
  auto w = New();
  w->Placeholder = "Email";
  w->Resize({60, 3});
  EXPECT_EQ(w->Width, 58);
  // The visible width is worked out only in Resize, so SetValue alone leaves it at 58 until the
  // next Resize lowers it to 57.
  w->SetValue("a");
  EXPECT_EQ(w->Width, 58);
  w->Resize({60, 3});
  EXPECT_EQ(w->Width, 57);
}

TEST_F(TextInputTest, ResizeScrollsAnUnfocusedInputToItsCursor) {
  auto w = New();
  w->SetValue("abcdefghijklmnopqrstuvwxyz");
  // Unfocused, the view ends at the cursor: an ellipsis, the last eight letters and the cursor
  // cell fill the 10 cells.
  w->Resize({12, 3});  // 10 cells: 9 for text, 1 for the cursor
  EXPECT_EQ(Inner(*w), "…stuvwxyz ");
  EXPECT_FALSE(w->Focused());

  w->OnFocus();
  (void)w->Update(Key("home"));
  EXPECT_EQ(Inner(*w), "abcdefghij");
  EXPECT_TRUE(w->Focused());
  // Resizing an input that already has focus leaves the platform focus on.
  w->Resize({12, 3});
  EXPECT_TRUE(w->Focused());
}

// The box is decoration: given fewer rows than it takes, the input is one row without any frame line, its text
// in the columns it had inside the box; focused, the text takes the frame's colour.
TEST_F(TextInputTest, GivenFewerRowsThanItsBoxTheInputIsOneRowWithoutFrame) {
  auto w = New();
  w->SetValue("abc");
  EXPECT_EQ(w->GetKind(), velko::layout::Kind::Decoration);
  EXPECT_EQ(w->GetMinSize(), (Size{26, 1}));
  EXPECT_EQ(w->GetPreferredSize(), (Size{46, 3}));
  for (const int given : {1, 2}) {
    w->Resize({12, given});
    EXPECT_EQ(w->GetSize(), (Size{12, 1})) << given;
    EXPECT_TRUE(w->IsOneRow());
    // The leading space is the column the left border took, so the text keeps its position from
    // inside the box.
    EXPECT_EQ(st::Strip(w->Render()), " abc        ") << given;
  }
  // The colour profile is set again so that the focused frame colour shows up as a difference in
  // the output; it is then returned to the detected profile.
  st::SetColorProfile(st::Profile::TrueColor);
  const std::string blurred = w->Render();
  w->OnFocus();
  EXPECT_NE(w->Render(), blurred);
  st::SetColorProfile(st::DetectColorProfile());
  w->OnBlur();
  w->Resize({12, 5});
  EXPECT_EQ(w->GetSize(), (Size{12, 3}));
  EXPECT_FALSE(w->IsOneRow());
  EXPECT_EQ(Inner(*w), "abc       ");
}

TEST_F(TextInputTest, SetValueTurnsTabsAndLineBreaksIntoSpaces) {
  auto w = New();
  w->SetValue("a\tb\nc");
  EXPECT_EQ(w->Value(), "a b c");
  // Each tab and line break becomes one space, so the length stays 5 and the cursor ends after the
  // last character.
  EXPECT_EQ(w->Position(), 5);
}

TEST_F(TextInputTest, PasswordEchoShowsDotsAndKeepsTheText) {
  auto w = New();
  w->Echo = platform::widget::EchoMode::Password;
  w->Resize({20, 3});
  w->OnFocus();
  Type(*w, "abc");
  EXPECT_EQ(w->Value(), "abc");
  const std::string inner = Inner(*w);
  // A dot is several bytes long, so the prefix is measured in the bytes of "•••" rather than in
  // three characters.
  EXPECT_EQ(inner.substr(0, std::string("•••").size()), "•••");
  EXPECT_EQ(inner.find('a'), std::string::npos);
}

TEST_F(TextInputTest, FocusSwitchesFrameAndPlatformFocus) {
  auto w = New();
  w->OnFocus();
  EXPECT_TRUE(w->Focused());
  EXPECT_EQ(w->GetStyle().GetBorderForeground(), GetTheme()->Style(theme::StyleFocused).GetBorderForeground());
  Type(*w, "hi");
  EXPECT_EQ(w->Value(), "hi");
  EXPECT_TRUE(w->Cur.Focused());

  w->OnBlur();
  EXPECT_FALSE(w->Focused());
  // After blur the cursor is hidden and typed keys are ignored again.
  EXPECT_FALSE(w->Cur.Visible());
  EXPECT_EQ(w->GetStyle().GetBorderForeground(), GetTheme()->Style(theme::StyleBlurred).GetBorderForeground());
  Type(*w, "x");
  EXPECT_EQ(w->Value(), "hi");
}

TEST_F(TextInputTest, InitEmptiesTheValueAndStartsTheBlink) {
  auto w = New();
  w->Placeholder = "Email";
  w->SetValue("someone@example.org");
  w->Resize({30, 3});
  // Init empties the value and returns a command whose message starts the cursor blink; the next
  // Resize then shows the placeholder.
  rt::Cmd cmd = w->Init();
  EXPECT_EQ(w->Value(), "");
  ASSERT_TRUE(cmd);
  EXPECT_NE(rt::As<platform::widget::CursorBlinkStartMsg>(cmd()), nullptr);
  w->Resize({30, 3});
  EXPECT_EQ(Inner(*w).substr(0, 5), "Email");
}

TEST_F(TextInputTest, ValidationIsRecordedButNeverBlocks) {
  auto w = New();
  w->Validate = [](const std::string& v) -> std::optional<std::string> {
    // Any character that is not a digit makes the check fail with this message.
    if (v.find_first_not_of("0123456789") != std::string::npos) return "Only numbers are allowed";
    return std::nullopt;
  };
  w->Resize({30, 3});
  w->OnFocus();
  Type(*w, "12");
  EXPECT_FALSE(w->Err.has_value());
  Type(*w, "a");
  // A failing check still lets the character in; the error is only recorded in Err.
  EXPECT_EQ(w->Value(), "12a");
  EXPECT_EQ(Inner(*w).substr(0, 3), "12a");
  EXPECT_EQ(w->Err, "Only numbers are allowed");
  (void)w->Update(Key("backspace"));
  EXPECT_FALSE(w->Err.has_value());
  // SetValue runs the check as well, so an invalid value set from code also records the error.
  w->SetValue("x");
  EXPECT_EQ(w->Err, "Only numbers are allowed");
}

// The focus manager hands every key to the focused input: only "tab" and "shift+tab" move away.
TEST_F(TextInputTest, DrivenThroughAFocusManager) {
  auto a = New();
  auto b = New();
  FocusManager fm;
  fm.Add(a.get());
  fm.Add(b.get());
  fm.FocusFirst();

  // The "backspace" removes the "x", leaving "hi ".
  for (const char* k : {"h", "i", " ", "x", "backspace"}) (void)fm.Update(Key(k));
  EXPECT_EQ(a->Value(), "hi ");

  (void)fm.Update(Key("tab"));
  EXPECT_FALSE(a->IsFocused());
  EXPECT_FALSE(a->Focused());
  EXPECT_TRUE(b->IsFocused());
  EXPECT_TRUE(b->Focused());
  (void)fm.Update(Key("y"));
  (void)fm.Update(rt::PasteMsg{"o\tu"});
  EXPECT_EQ(a->Value(), "hi ");
  EXPECT_EQ(b->Value(), "yo u");

  (void)fm.Update(Key("shift+tab"));
  EXPECT_TRUE(a->IsFocused());
  EXPECT_FALSE(b->Focused());

  // No key enters input mode; once forced, "esc" leaves it and "tab" moves on again.
  EXPECT_FALSE(a->GetEnterInputKeybind().has_value());
  EXPECT_FALSE(a->GetFocusKeybind().has_value());
  fm.ForceInput();
  EXPECT_TRUE(a->IsInputting());
  (void)fm.Update(Key("tab"));
  EXPECT_TRUE(a->IsFocused());
  (void)fm.Update(Key("esc"));
  EXPECT_FALSE(a->IsInputting());
  EXPECT_FALSE(fm.IsInputting());
  (void)fm.Update(Key("tab"));
  EXPECT_TRUE(b->IsFocused());
}

TEST_F(TextInputTest, ZeroAndNegativeSizesDoNotFail) {
  for (Size s : {Size{0, 0}, Size{-5, -5}, Size{1, 1}, Size{2, 3}, Size{3, 3}}) {
    SCOPED_TRACE(testing::Message() << s.Width << "x" << s.Height);
    for (const std::string& value : {std::string(), std::string("a longer value than fits")}) {
      auto w = New();
      w->Prompt = "Ǥ";
      w->SetValue(value);
      w->OnFocus();
      w->Resize(s);
      // The frame is kept only when at least three rows are given; with fewer, the input takes one
      // row and has no content height.
      const int rows = s.Height >= 3 ? 3 : 1;
      EXPECT_EQ(w->GetSize().Height, rows);
      EXPECT_EQ(w->GetContentSize(), (Size{std::max(s.Width - 2, 0), rows == 3 ? 1 : 0}));
      // Even at zero or negative widths the visible width never drops below one cell.
      EXPECT_GE(w->Width, 1);
      const std::string out = w->Render();
      EXPECT_EQ(st::Height(out), rows);
      // At most the prompt, one cell of text and the cursor inside the frame.
      EXPECT_LE(st::Width(out), std::max(s.Width, 2 + 3));
    }
  }
}

}  // namespace
}  // namespace velko::widget::textinput
