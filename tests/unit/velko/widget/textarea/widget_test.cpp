/*
 * Tests the text area wrapper around the platform text area. It covers the defaults kept or
 * changed, how Resize turns the given size into the platform content size, width, height and text
 * width, and how OnFocus and OnBlur differ from a bare platform Focus. It also covers the
 * replaceable newline binding, Init clearing the text, and two areas driven through a focus
 * manager. Type simulates typing with one key message per character, and keys change the text only
 * while the platform area is focused.
 */
#include "velko/widget/textarea/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "support/keys.h"
#include "velko/focus_manager.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget::textarea {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;
namespace st = platform::style;

void Type(Widget& w, const std::string& text) {
  // Each byte of the text is sent as a one-character key name.
  for (char c : text) (void)w.Update(Key(std::string(1, c)));
}

class TextAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st::SetColorProfile(st::Profile::TrueColor);
    Init();
  }
};

TEST_F(TextAreaTest, NewTextAreaKeepsPlatformDefaultsExceptPromptAndWidth) {
  auto w = New();
  EXPECT_EQ(w->Prompt, "");
  EXPECT_EQ(w->Width(), 10);
  EXPECT_EQ(w->Height(), 6);
  EXPECT_TRUE(w->ShowLineNumbers);
  EXPECT_EQ(w->GetMinSize(), (Size{1, 1}));
  EXPECT_EQ(w->GetPreferredSize(), (Size{1, 1}));
  w->SetMinSize({10, 8});
  w->SetPreferredSize({10, 15});
  EXPECT_EQ(w->GetMinSize(), (Size{10, 8}));
  EXPECT_EQ(w->GetPreferredSize(), (Size{10, 15}));

  // A new area starts unfocused with the blurred frame colour, so the typed keys are ignored.
  EXPECT_FALSE(w->Focused());
  EXPECT_EQ(w->GetStyle().GetBorderForeground(), GetTheme()->Style(theme::StyleBlurred).GetBorderForeground());
  Type(*w, "abc");
  EXPECT_EQ(w->Value(), "");
}

// Focused and blurred looks are the same plain text look; focus shows on the frame alone.
TEST_F(TextAreaTest, LooksUseTheThemeTextStyle) {
  auto w = New();
  const std::string text = GetTheme()->Style(theme::StyleText).Render("x");
  // Both looks use a plain base, with the theme text style for text and cursor line, so only the
  // frame shows focus.
  for (const auto* look : {&w->FocusedStyle, &w->BlurredStyle}) {
    EXPECT_EQ(look->Base.Render("x"), "x");
    EXPECT_EQ(look->Text.Render("x"), text);
    EXPECT_EQ(look->CursorLine.Render("x"), text);
  }
  EXPECT_EQ(w->Cur.Style.Render("x"), text);
  EXPECT_EQ(w->Cur.TextStyle.Render("x"), text);
}

struct ResizeCase {
  const char* name;
  bool lineNumbers;
  Size given, content;
  int width, height, textWidth;
};

TEST_F(TextAreaTest, ResizeGivesThePlatformTheContentSize) {
  // The content is the given size less two cells each way (40x7 gives 38x5). The platform width is
  // capped at 500 and the height at 99, and the height never drops below 1. Line numbers take 4
  // cells of text width, so 38 becomes 34.
  const std::vector<ResizeCase> cases = {
      {"40x7", false, {40, 7}, {38, 5}, 38, 5, 38},
      {"40x7 with line numbers", true, {40, 7}, {38, 5}, 38, 5, 34},
      {"height 2", false, {40, 2}, {38, 0}, 38, 1, 38},
      {"height 3", false, {40, 3}, {38, 1}, 38, 1, 38},
      {"taller than the platform allows", false, {40, 200}, {38, 198}, 38, 99, 38},
      {"wider than the platform allows", false, {600, 7}, {598, 5}, 500, 5, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = New();
    w->ShowLineNumbers = c.lineNumbers;
    w->Resize(c.given);
    EXPECT_EQ(w->GetSize(), c.given);
    EXPECT_EQ(w->GetContentSize(), c.content);
    EXPECT_EQ(w->Width(), c.width);
    EXPECT_EQ(w->Height(), c.height);
    EXPECT_EQ(w->TextWidth(), c.textWidth);
    EXPECT_FALSE(w->Focused());
  }
}

TEST_F(TextAreaTest, RendersExactlyItsSize) {
  for (bool focused : {false, true}) {
    SCOPED_TRACE(focused ? "focused" : "blurred");
    auto w = New();
    w->ShowLineNumbers = false;
    w->Placeholder = "Mail content";
    if (focused) w->OnFocus();
    w->Resize({40, 7});
    for (const std::string value : {"", "one\ntwo", "a line far longer than the thirty-eight cells of text we have"}) {
      w->SetValue(value);
      const std::string out = w->Render();
      EXPECT_EQ(st::Width(out), 40);
      EXPECT_EQ(st::Height(out), 7);
    }
  }
}

TEST_F(TextAreaTest, ResizeScrollsAnUnfocusedTextAreaToItsCursor) {
  auto w = New();
  w->ShowLineNumbers = false;
  std::string text;
  // Ten lines, line0 to line9, with no newline after the last.
  for (int i = 0; i < 10; ++i) text += "line" + std::to_string(i) + (i < 9 ? "\n" : "");
  w->SetValue(text);
  w->Resize({20, 5});
  EXPECT_EQ(w->ScrollYOffset(), 7);
  const std::string out = st::Strip(w->Render());
  EXPECT_NE(out.find("line9"), std::string::npos);
  EXPECT_EQ(out.find("line6"), std::string::npos);
  EXPECT_FALSE(w->Focused());
}

TEST_F(TextAreaTest, NewlineKeyIsReplaceable) {
  struct Case {
    const char* name;
    bool replaced;
    const char* key;
    bool breaks;
  };
  const std::vector<Case> cases = {
      {"enter by default", false, "enter", true},
      {"ctrl+m by default", false, "ctrl+m", true},
      {"enter left to the host", true, "enter", false},
      {"ctrl+y replaces it", true, "ctrl+y", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = New();
    // With the binding replaced by ctrl+y, enter inserts nothing, and only ctrl+y breaks the line.
    if (c.replaced) w->KeyMap.InsertNewline = platform::key::Binding{{"ctrl+y"}, {"ctrl+y", "new line"}, true};
    w->OnFocus();
    Type(*w, "ab");
    (void)w->Update(Key(c.key));
    Type(*w, "c");
    EXPECT_EQ(w->Value(), c.breaks ? "ab\nc" : "abc");
  }
}

TEST_F(TextAreaTest, InitEmptiesTheTextAndShowsThePlaceholder) {
  auto w = New();
  w->ShowLineNumbers = false;
  w->Placeholder = "Script description";
  w->SetValue("old\ntext");
  // Init clears the value and returns a command whose message starts the cursor blink.
  rt::Cmd cmd = w->Init();
  EXPECT_EQ(w->Value(), "");
  ASSERT_TRUE(cmd);
  EXPECT_NE(rt::As<platform::widget::CursorBlinkStartMsg>(cmd()), nullptr);
  w->Resize({40, 5});
  EXPECT_NE(st::Strip(w->Render()).find("Script description"), std::string::npos);
}

TEST_F(TextAreaTest, BlurGivesUpThePlatformFocus) {
  auto w = New();
  w->OnFocus();
  EXPECT_TRUE(w->Focused());
  EXPECT_EQ(w->GetStyle().GetBorderForeground(), GetTheme()->Style(theme::StyleFocused).GetBorderForeground());
  Type(*w, "hi");
  w->OnBlur();
  EXPECT_FALSE(w->Focused());
  // Blurring also hides the cursor, and later keys leave the value unchanged.
  EXPECT_FALSE(w->Cur.Visible());
  Type(*w, "x");
  EXPECT_EQ(w->Value(), "hi");
}

// The chat screen focuses the platform text area directly and keeps the blurred frame.
TEST_F(TextAreaTest, PlatformFocusAloneLeavesTheFrame) {
  auto w = New();
  (void)w->Focus();
  Type(*w, "hi");
  EXPECT_EQ(w->Value(), "hi");
  EXPECT_FALSE(w->IsFocused());
  EXPECT_EQ(w->GetStyle().GetBorderForeground(), GetTheme()->Style(theme::StyleBlurred).GetBorderForeground());
}

TEST_F(TextAreaTest, DrivenThroughAFocusManager) {
  auto area = New();
  auto other = New();
  FocusManager fm;
  fm.Add(area.get());
  fm.Add(other.get());
  // The first area added takes focus.
  fm.FocusFirst();

  for (const char* k : {"h", "i", "enter", "y", "o"}) (void)fm.Update(Key(k));
  // A bracketed paste arrives whole and keeps its lines; escape sequences in it are dropped.
  (void)fm.Update(rt::PasteMsg{"\npasted\x1b[31m red\nlines"});
  // Enter breaks the line. In the paste only the escape byte is dropped, so "[31m" stays in the
  // text.
  EXPECT_EQ(area->Value(), "hi\nyo\npasted[31m red\nlines");

  (void)fm.Update(Key("tab"));
  EXPECT_FALSE(area->Focused());
  EXPECT_TRUE(other->IsFocused());
  EXPECT_TRUE(other->Focused());
  EXPECT_EQ(area->Value().find('\t'), std::string::npos);
  (void)fm.Update(Key("z"));
  EXPECT_EQ(other->Value(), "z");

  // After ForceInput, escape ends inputting on the focused area, and shift+tab then returns focus
  // to the first area.
  fm.ForceInput();
  (void)fm.Update(Key("esc"));
  EXPECT_FALSE(other->IsInputting());
  (void)fm.Update(Key("shift+tab"));
  EXPECT_TRUE(area->IsFocused());
}

TEST_F(TextAreaTest, ZeroAndNegativeSizesDoNotFail) {
  for (Size s : {Size{0, 0}, Size{-4, -9}, Size{1, 1}, Size{2, 2}, Size{3, 3}}) {
    SCOPED_TRACE(testing::Message() << s.Width << "x" << s.Height);
    for (bool lineNumbers : {false, true}) {
      auto w = New();
      w->ShowLineNumbers = lineNumbers;
      w->SetValue("some text\nover two lines");
      w->OnFocus();
      w->Resize(s);
      // Any size up to 3x3, negative included, still leaves one platform row and at least one cell
      // of text width, so typing and rendering keep working.
      EXPECT_EQ(w->Height(), 1);
      EXPECT_GE(w->TextWidth(), 1);
      (void)w->Update(Key("x"));
      EXPECT_FALSE(w->Render().empty());
    }
  }
}

}  // namespace
}  // namespace velko::widget::textarea
