// The script information block inside a focus manager, as the script editor holds it.
#include "widget/scriptinfoinput/widget.h"
#include "internal/route/route.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/keybind/keybind.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/keys.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/screen.h"
#include "velko/widget/textinput/widget.h"

namespace widget::scriptinfoinput {
namespace {

namespace rt = platform::runtime;
using ::testing::HasSubstr;
using ::testing::Not;

// The block sits at index 0 and a plain text input at index 1 of one focus manager, which is how
// the editor holds them; keys go through the manager, so "1" and "tab" move focus as they do in
// the editor.
class ScriptInfoInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::style::SetColorProfile(platform::style::Profile::NoColor);
    quaro::Init();
    quaro::SetLanguage("en");
    internal::keybind::Init();
    tipwell::Reset();
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    internal::style::InitHelpStyle();
    internal::keybind::InitContexts();
    // Starts from the rules-list help context, so HelpContexts can see the block switch the
    // context itself.
    tipwell::SwitchContext(internal::route::help::ScriptEditorRulesList);
    block = New();
    other = velko::widget::textinput::New();
    editor.Add(block.get());
    editor.Add(other.get());
    // Focus starts on the other input, so the block is blurred until a test presses "1".
    editor.Focus(1);
    (void)block->Init();
    block->Resize(velko::Size{40, 20});
  }
  void TearDown() override { tipwell::Reset(); }

  void press(const std::string& key) { (void)editor.Update(testsupport::Key(key)); }
  void keys(const std::vector<std::string>& list) {
    for (const auto& k : list) press(k);
  }
  void type(const std::string& text) {
    // Each byte is sent as its own key, which suits ASCII only; multi-byte runes are sent as whole
    // KeyMsg values in NothingIsRefused.
    for (char c : text) press(std::string(1, c));
  }
  std::string shown() { return platform::style::Strip(block->Render()); }

  std::shared_ptr<Widget> block;
  std::shared_ptr<velko::widget::textinput::Widget> other;
  // Declared after block and other, so it is destroyed first and never holds a pointer to a widget
  // that is already gone.
  velko::FocusManager editor;
};

TEST_F(ScriptInfoInputTest, InitGivesAnEmptyPrivateScript) {
  const Data d = block->GetData();
  EXPECT_EQ(d.Name, "");
  EXPECT_EQ(d.Description, "");
  EXPECT_TRUE(d.Private);
  const std::string s = shown();
  EXPECT_THAT(s, HasSubstr("Script information"));
  EXPECT_THAT(s, HasSubstr("Script name"));
  EXPECT_THAT(s, HasSubstr("Script description"));
  // " X " is the private checkbox's mark; it disappears once SetData is given a public script.
  EXPECT_THAT(s, HasSubstr(" X "));
  EXPECT_THAT(s, HasSubstr("Private"));
}

TEST_F(ScriptInfoInputTest, SetDataShowsTheScriptAndSurvivesMessages) {
  core::data::api::ScriptBody body;
  body.Name = "Duelist";
  body.Description = "first line\nsecond line";
  body.IsPrivate = false;
  block->SetData(body);
  EXPECT_THAT(shown(), Not(HasSubstr(" X ")));
  EXPECT_THAT(shown(), HasSubstr("Duelist"));
  // Sent while the block is not in input mode, these keys must leave the name, the two-line
  // description and the visibility untouched.
  keys({"1", "x", "2"});
  const Data d = block->GetData();
  EXPECT_EQ(d.Name, "Duelist");
  EXPECT_EQ(d.Description, "first line\nsecond line");
  EXPECT_FALSE(d.Private);
}

TEST_F(ScriptInfoInputTest, EditingTheFields) {
  keys({"1"});
  EXPECT_TRUE(block->IsFocused());
  // Focused but not editing: letters go nowhere.
  type("abc");
  EXPECT_EQ(block->GetData().Name, "");

  // "e" enters input mode on the name field, after which letters reach the name.
  keys({"e"});
  EXPECT_TRUE(block->IsInputting());
  press("D");
  EXPECT_EQ(block->GetData().Name, "D");
  type("uel: 1/2 ?");
  EXPECT_EQ(block->GetData().Name, "Duel: 1/2 ?");

  keys({"tab"});
  type("hit");
  // Inside the description, enter adds a line break instead of leaving the field.
  keys({"enter"});
  type("heal");
  EXPECT_EQ(block->GetData().Description, "hit\nheal");

  // Tab reaches the private checkbox and space toggles it: true from Init, then false, then true
  // again.
  keys({"tab", " "});
  EXPECT_FALSE(block->GetData().Private);
  keys({" "});
  EXPECT_TRUE(block->GetData().Private);

  // Wrapping both ways.
  keys({"tab"});
  // Tab from the checkbox wraps round to the name, so "!" is appended to it.
  press("!");
  EXPECT_EQ(block->GetData().Name, "Duel: 1/2 ?!");
  // Shift+tab from the name wraps back to the checkbox, whose toggle turns Private off.
  keys({"shift+tab", " "});
  EXPECT_FALSE(block->GetData().Private);

  // Esc leaves input mode, after which typed letters change neither the name nor the checkbox.
  keys({"esc"});
  EXPECT_FALSE(block->IsInputting());
  type("zz");
  EXPECT_EQ(block->GetData().Name, "Duel: 1/2 ?!");
  EXPECT_FALSE(block->GetData().Private);
}

TEST_F(ScriptInfoInputTest, InputAlwaysStartsOnTheName) {
  // Input is left while on the checkbox, yet "e" reopens it on the name, so "n" lands in the name
  // and Private keeps its initial value.
  keys({"1", "e", "tab", "tab", "esc", "e"});
  press("n");
  EXPECT_EQ(block->GetData().Name, "n");
  EXPECT_TRUE(block->GetData().Private);
}

TEST_F(ScriptInfoInputTest, NothingIsRefused) {
  // An empty name is kept; pasted control characters are dropped by the input, the rest is kept.
  keys({"1", "e"});
  (void)editor.Update(rt::PasteMsg{"\x1b[31mRed\x07 team"});
  const std::string name = block->GetData().Name;
  // The escape and bell bytes of the paste are removed, while the visible text around them is
  // kept.
  EXPECT_EQ(name.find('\x1b'), std::string::npos);
  EXPECT_EQ(name.find('\x07'), std::string::npos);
  EXPECT_THAT(name, HasSubstr("Red team"));
  keys({"tab"});
  // Multi-byte runes and a space arrive as single key messages and are kept exactly as given.
  for (const char* rune : {"é", " ", "ß"}) (void)editor.Update(rt::KeyMsg{rune, rune});
  EXPECT_EQ(block->GetData().Description, "é ß");
}

TEST_F(ScriptInfoInputTest, HelpContexts) {
  tipwell::ShowAll = true;
  keys({"1"});
  // Focusing the block switches help to its normal-mode context and leaves ShowAll as it was.
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorWidgetNormalMode);
  EXPECT_TRUE(tipwell::ShowAll);
  keys({"e"});
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::BasicEditMode);
  // Entering input mode switches to the basic edit context and turns ShowAll off.
  EXPECT_FALSE(tipwell::ShowAll);
  keys({"esc"});
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorWidgetNormalMode);
}

TEST_F(ScriptInfoInputTest, SizesAndFrame) {
  EXPECT_EQ(block->GetMinSize(), (velko::Size{1, 10}));  // the boxes in one row
  EXPECT_EQ(block->GetPreferredSize(), (velko::Size{1, 10}));
  block->Resize(velko::Size{40, 16});
  // Rendering fills exactly the size given: 16 rows and 40 columns.
  EXPECT_EQ(platform::style::Height(block->Render()), 16);
  EXPECT_EQ(platform::style::Width(block->Render()), 40);
  keys({"1"});
  // The border colour follows the theme's focused style, and then its blurred style once tab moves
  // focus to the other input.
  EXPECT_EQ(block->GetStyle().GetBorderForeground(),
            velko::GetTheme()->Style(velko::theme::StyleFocused).GetBorderForeground());
  keys({"tab"});
  EXPECT_FALSE(block->IsFocused());
  EXPECT_EQ(block->GetStyle().GetBorderForeground(),
            velko::GetTheme()->Style(velko::theme::StyleBlurred).GetBorderForeground());
}

TEST_F(ScriptInfoInputTest, ANarrowPaneKeepsToTheHeightItIsGiven) {
  // The title and the box's label wrap in a narrow pane; the frame still closes at the pane's height.
  for (int height : {15, 12, 4}) {
    // Width 13 with heights 15, 12 and 4; even 4, below the minimum height of 10, renders exactly
    // that many rows and ends on the bottom corner.
    block->Resize(velko::Size{13, height});
    const std::string frame = platform::style::Strip(block->Render());
    EXPECT_EQ(platform::style::Height(frame), height) << frame;
    EXPECT_THAT(frame.substr(frame.rfind('\n') + 1), HasSubstr("╰")) << frame;
  }
}

}  // namespace
}  // namespace widget::scriptinfoinput
