// The manual dialog opened over a host screen through the screen manager.
#include "screen/dialog/manual/screen.h"
#include "internal/route/route.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "internal/keybind/keybind.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/test_routes.h"
#include "support/unit.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace screen::dialog::manual {
namespace {

namespace rt = platform::runtime;
using ::testing::HasSubstr;
using ::testing::Not;

// Screen beneath the dialog: it draws nothing and keeps every DialogExitMsg it is sent, so tests
// can count the exits and read their DialogID and Param.
class Host : public velko::Screen {
 public:
  rt::Cmd OnEnter(const std::any&) override { return {}; }
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return nullptr; }
  rt::Cmd Update(const rt::Msg& msg) override {
    // rt::As yields null for any other message type, so only dialog exits are recorded and
    // everything else is ignored.
    if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) exits.push_back(*exit);
    return {};
  }
  std::vector<velko::DialogExitMsg> exits;
};

class ManualDialogTest : public testsupport::TranslatedTest {
 protected:
  // The order matters: keybindings are set up before their help contexts, and a dialog left over
  // from another test is dropped so it cannot take keys. The host is registered and made current
  // so the dialog has a screen beneath it, and the window is given a size before the first frame.
  // The host's help context is then switched and KeyN hidden, so the tests can check that closing
  // the dialog restores exactly this state.
  void SetUp() override {
    TranslatedTest::SetUp();
    platform::style::SetColorProfile(platform::style::Profile::NoColor);
    internal::keybind::Init();
    tipwell::Reset();
    velko::Init();
    velko::CurrentDialog.reset();
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    internal::style::InitHelpStyle();
    internal::keybind::InitContexts();
    host = std::make_shared<Host>();
    velko::RegisterScreen(testsupport::testroute::Host, host);
    velko::SwitchScreen(testsupport::testroute::Host);
    velko::Update(rt::WindowSizeMsg{90, 30});
    tipwell::SwitchContext(internal::route::help::ScriptEditorRulesList);
    tipwell::SetKeybindVisible(internal::keybind::KeyN, false);
  }
  // OpensInTheInterfaceLanguage switches the language, so it is reset to "en" here to keep the
  // next test in English.
  void TearDown() override {
    velko::CurrentDialog.reset();
    tipwell::Reset();
    velko::Init();
    quaro::SetLanguage("en");
  }
  // Delivers the command's message to velko and repeats with whatever command comes back, so a
  // chain such as open-then-enter completes. It stops at an empty command or after 8 rounds, so a
  // command that keeps producing commands cannot hang the test.
  static void run(rt::Cmd cmd) {
    for (int i = 0; cmd && i < 8; ++i) cmd = velko::Update(cmd());
  }
  // A key goes through the screen manager, so it reaches the open dialog, and the command it
  // yields is run to completion.
  static void press(const std::string& key) { run(velko::Update(testsupport::Key(key))); }
  // Renders the whole screen and strips its styling so that assertions compare plain text.
  static std::string frame() { return platform::style::Strip(velko::Render()); }

  std::shared_ptr<Host> host;
};

// Each language must open the dialog with its own title and first section. The "it" case expects
// the English texts.
TEST_F(ManualDialogTest, OpensInTheInterfaceLanguage) {
  struct Case {
    const char* tag;
    const char* title;
    const char* firstSection;
  };
  for (const Case& c : std::vector<Case>{{"en", "Scripts manual", "1. INTRODUCTION"},
                                         {"de-CH", "Skript-Handbuch", "1. EINFÜHRUNG"},
                                         {"fr", "Manuel des scripts", "1. INTRODUCTION"},
                                         {"it", "Scripts manual", "1. INTRODUCTION"}}) {
    SCOPED_TRACE(c.tag);
    quaro::SetLanguage(c.tag);
    // Open returns a command, and only running it opens the dialog and switches the help context
    // to Manual.
    run(Open("scripteditor"));
    ASSERT_TRUE(velko::CurrentDialog.has_value());
    EXPECT_EQ(velko::CurrentDialog->DialogID, internal::route::dialog::Manual);
    EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::Manual);
    const std::string f = frame();
    EXPECT_THAT(f, HasSubstr(c.title));
    EXPECT_THAT(f, HasSubstr(c.firstSection));
    // Indentation and the rules of the file come through as they are.
    EXPECT_THAT(f, HasSubstr("────────────────────────────────"));
    EXPECT_THAT(f, HasSubstr("│  "));
    EXPECT_THAT(f, HasSubstr("esc back"));
    // Closes the dialog so the next language opens a fresh one.
    press("esc");
  }
}

// Closing sends the host exactly one exit with the Manual id and no Param, and restores the host's
// help context.
TEST_F(ManualDialogTest, EscClosesAndGivesTheHostItsContextBack) {
  run(Open("scripteditor"));
  press("esc");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  ASSERT_EQ(host->exits.size(), 1u);
  EXPECT_EQ(host->exits[0].DialogID, internal::route::dialog::Manual);
  EXPECT_FALSE(host->exits[0].Param.has_value());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesList);
  // A context that was left comes back with every key visible.
  EXPECT_TRUE(tipwell::IsKeybindVisible(internal::keybind::KeyN));
}

// An unknown topic closes the dialog at once. Because the host's context was never left, KeyN
// stays hidden, unlike the esc case.
TEST_F(ManualDialogTest, TopicWithoutManualClosesAtOnce) {
  run(Open("nothing-here"));
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  ASSERT_EQ(host->exits.size(), 1u);
  EXPECT_EQ(host->exits[0].DialogID, internal::route::dialog::Manual);
  EXPECT_FALSE(host->exits[0].Param.has_value());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptEditorRulesList);
  EXPECT_FALSE(tipwell::IsKeybindVisible(internal::keybind::KeyN));

  // A parameter that is not a topic does the same.
  host->exits.clear();
  // The dialog is built and installed directly so that OnEnter can be given an int instead of a
  // topic string.
  auto dialog = New();
  velko::CurrentDialog = velko::Dialog{DialogID, dialog};
  run(dialog->OnEnter(42));
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(host->exits.size(), 1u);
}

// Scrolling is clamped at both ends. pgup and up at the top change nothing, and pgdown and down at
// the bottom change nothing. home and end jump to the first and last lines, and the dialog stays
// open throughout.
TEST_F(ManualDialogTest, Scrolling) {
  run(Open("scripteditor"));
  (void)frame();  // the layout settles its sizes on the first frame
  const std::string top = frame();
  press("pgup");
  EXPECT_TRUE(frame() == top);
  press("up");
  EXPECT_TRUE(frame() == top);

  press("pgdown");
  const std::string page2 = frame();
  EXPECT_THAT(page2, Not(HasSubstr("1. INTRODUCTION")));
  press("pgup");
  EXPECT_TRUE(frame() == top);
  press("down");
  // A single "down" moves the view by at least one line away from the top.
  EXPECT_TRUE(frame() != top);
  press("home");
  EXPECT_TRUE(frame() == top);

  press("end");
  const std::string bottom = frame();
  EXPECT_THAT(bottom, HasSubstr("editor's keys"));
  EXPECT_THAT(bottom, Not(HasSubstr("1. INTRODUCTION")));
  press("pgdown");
  EXPECT_TRUE(frame() == bottom);
  press("down");
  EXPECT_TRUE(frame() == bottom);
  EXPECT_TRUE(velko::CurrentDialog.has_value());
}

// The scroll position is not carried over: after scrolling to the end, closing and reopening, the
// first frame equals the top frame of the earlier opening.
TEST_F(ManualDialogTest, EveryOpeningStartsAtTheTop) {
  run(Open("scripteditor"));
  (void)frame();
  const std::string top = frame();
  press("end");
  press("esc");
  run(Open("scripteditor"));
  (void)frame();
  EXPECT_TRUE(frame() == top);
}

}  // namespace
}  // namespace screen::dialog::manual

namespace screen::dialog::manual {
namespace {

// The first "end" reaches the true last line: no "more below" mark is left, and a second "end" changes
// nothing.
TEST_F(ManualDialogTest, TheFirstEndReachesTheLastLine) {
  // Each size is set before the dialog opens, so the page height used by "end" comes from that
  // size.
  for (const auto& [width, height] : {std::pair{90, 30}, std::pair{120, 40}, std::pair{80, 24}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    velko::Update(rt::WindowSizeMsg{width, height});
    run(Open("scripteditor"));
    (void)frame();
    press("end");
    const std::string bottom = frame();
    EXPECT_THAT(bottom, Not(HasSubstr("↓│"))) << bottom;
    EXPECT_THAT(bottom, HasSubstr("first to use the editor's keys."));
    // A second "end" must leave the frame unchanged, which shows the first one already reached the
    // bottom.
    press("end");
    EXPECT_TRUE(frame() == bottom);
    press("esc");
  }
}

}  // namespace
}  // namespace screen::dialog::manual
