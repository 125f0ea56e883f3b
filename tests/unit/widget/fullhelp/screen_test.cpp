// Both help widgets in a screen driven through the screen manager, with the client's contexts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/test_routes.h"
#include "support/unit.h"
#include "tipwell/tipwell.h"
#include "velko/layout/vertical.h"
#include "velko/screen.h"
#include "widget/fullhelp/widget.h"
#include "widget/help/widget.h"

namespace widget {
namespace {

namespace rt = platform::runtime;
namespace kb = internal::keybind;
using ::testing::HasSubstr;
using ::testing::Not;

// Like the dashboard: "?" swaps the help line for the full help panel. Sign-up is refused, so its
// key is hidden every time the context is taken.
class DemoScreen : public velko::Screen {
 public:
  // The panel starts inactive; Render sets both widgets' activity from ShowAll on every draw, so
  // only one of the two is active at a time.
  DemoScreen() { panel->SetActive(false); }
  rt::Cmd OnEnter(const std::any&) override {
    // Hiding the key comes after the switch, so it acts on the Login context just taken. The
    // second test shows that rebuilding the contexts brings the key back.
    tipwell::SwitchContext(internal::route::help::Login);
    tipwell::SetKeybindVisible(kb::CtrlN, false);
    return {};
  }
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override {
    panel->SetActive(tipwell::ShowAll);
    line->SetActive(!tipwell::ShowAll);
    return velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{0, 0}, 1, velko::NewSimpleRenderable("Welcome"), panel,
                                                    line);
  }
  rt::Cmd Update(const rt::Msg& msg) override {
    // Only the Help binding is handled. It flips the global ShowAll, and the next Render picks up
    // the change.
    if (platform::key::MatchesMsg(msg, kb::Help)) tipwell::ShowAll = !tipwell::ShowAll;
    return {};
  }

  std::shared_ptr<fullhelp::Widget> panel = fullhelp::New();
  std::shared_ptr<help::Widget> line = help::New();
};

class HelpScreenTest : public testsupport::TranslatedTest {
 protected:
  void SetUp() override {
    TranslatedTest::SetUp();
    // Bindings come before contexts, and the theme and help style come before the first draw.
    // Switching to the demo screen runs its OnEnter, which the CtrlN check in the first test
    // relies on.
    kb::Init();
    tipwell::Reset();
    velko::Init();
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    internal::style::InitHelpStyle();
    kb::InitContexts();
    velko::RegisterScreen(testsupport::testroute::Demo, std::make_shared<DemoScreen>());
    velko::SwitchScreen(testsupport::testroute::Demo);
    // In an 80 by 12 window the expected frames are 80 cells wide (78 rule cells plus two
    // corners). With the panel shown they fill all twelve lines.
    velko::Update(rt::WindowSizeMsg{80, 12});
  }
  void TearDown() override {
    // All of this is global state, restored so that later tests start from English and fresh
    // bindings.
    tipwell::Reset();
    velko::Init();
    quaro::SetLanguage("en");
    kb::Init();
  }
  static std::string frame() { return platform::style::Strip(velko::Render()); }
  // Keys go through the screen manager, so they reach DemoScreen::Update the way real input does.
  static void press(const std::string& key) { velko::Update(testsupport::Key(key)); }
};

TEST_F(HelpScreenTest, HelpLineThenFullHelpPanel) {
  const std::string lines = frame();
  EXPECT_EQ(platform::style::Height(lines), 3);  // the text and the help line, wrapped in two
  EXPECT_THAT(lines, HasSubstr("ctrl+l switch languages • ctrl+r check for updates • enter submit • ctrl+c quit"));
  // The short line shows neither the hidden sign-up key nor the bindings that only the full help
  // lists.
  EXPECT_THAT(lines, Not(HasSubstr("new account")));
  EXPECT_THAT(lines, Not(HasSubstr("next focus")));
  EXPECT_FALSE(tipwell::IsKeybindVisible(kb::CtrlN));

  // Welcome is padded to the full 80 cells, and the panel's eleven lines fill the other rows. The
  // panel lists tab and shift+tab but still not the sign-up key.
  press("?");
  // The panel takes the rows the help line left; sign-up stays hidden.
  std::string rule;
  for (int i = 0; i < 78; ++i) rule += "─";
  EXPECT_EQ(frame(), "Welcome" + std::string(73, ' ') + "\n╭" + rule + "╮\n│Help" + std::string(74, ' ') + "│\n│" +
                         rule +
                         "│\n"
                         "│                                                                              │\n"
                         "│                  ctrl+l    switch languages   enter  submit                  │\n"
                         "│                  tab       next focus         ctrl+c quit                    │\n"
                         "│                  shift+tab prev. focus        ?      help                    │\n"
                         "│                  ctrl+r    check for updates                                 │\n"
                         "│                                                                              │\n"
                         "│                                                                              │\n"
                         "╰" +
                         rule + "╯");

  press("?");
  // A second press flips ShowAll back and restores the first frame exactly.
  EXPECT_EQ(frame(), lines);
}

TEST_F(HelpScreenTest, LanguageChangeShowsAtTheNextDraw) {
  // The language changes after SetUp. Rerunning Init and InitContexts rebuilds the labels in
  // German without re-entering the screen, so OnEnter does not hide the key this time.
  quaro::SetLanguage("de");
  kb::Init();
  kb::InitContexts();
  const std::string lines = frame();
  EXPECT_THAT(lines, HasSubstr(quaro::L("switch languages")));
  EXPECT_THAT(lines, HasSubstr(quaro::L("new account")));  // a rebuilt context hides nothing
  // The English label is gone, which shows the text found above is the translation.
  EXPECT_THAT(lines, Not(HasSubstr("switch languages")));
}

}  // namespace
}  // namespace widget
