// Every built screen and dialog as a whole frame at 120x40, compared with frames/<name>.txt beside this file.
// The screens are registered as the client registers them; a deliberate change of a look is accepted with
//   KESTRUNE_ACCEPT_FRAMES=1 ctest --test-dir build/test -R frames_integration
// and checked with git diff. Login and dashboard carry their colours as well.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/screens.h"
#include "platform/style/style.h"
#include "screen/dialog/abilityselection/screen.h"
#include "screen/dialog/manual/screen.h"
#include "screen/dialog/ruletypeselection/screen.h"
#include "support/harness.h"

namespace {

using platform::style::Profile;

constexpr testsupport::FrameOptions Plain{.width = 120, .height = 40};
constexpr testsupport::FrameOptions Styled{.width = 120, .height = 40, .styles = true};

class FramesTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    SetWindowSize(120, 40);
    app::RegisterScreens();
  }
};

TEST_F(FramesTest, Login) {
  SetColorProfile(Profile::TrueColor);
  SwitchTo(internal::route::Login);
  ExpectFrame("login", Styled);
}

TEST_F(FramesTest, AccountCreation) {
  SwitchTo(internal::route::AccountCreation);
  ExpectFrame("accountcreation", Plain);
}

TEST_F(FramesTest, CharacterSelection) {
  LogIn(testsupport::Rival);  // no active character, so the list stays
  SwitchTo(internal::route::CharacterSelection);
  ASSERT_EQ(CurrentScreen(), internal::route::CharacterSelection);
  ExpectFrame("characterselection", Plain);
}

TEST_F(FramesTest, CharacterCreation) {
  LogIn(testsupport::Newcomer);
  SwitchTo(internal::route::CharacterCreation);
  ASSERT_EQ(CurrentScreen(), internal::route::CharacterCreation);
  ExpectFrame("charactercreation", Plain);
}

TEST_F(FramesTest, Dashboard) {
  SetColorProfile(Profile::TrueColor);
  LogIn();
  SwitchTo(internal::route::Dashboard);
  ExpectFrame("dashboard", Styled);
}

TEST_F(FramesTest, Chat) {
  LogIn();
  SwitchTo(internal::route::Chat);
  ExpectFrame("chat", Plain);
}

TEST_F(FramesTest, LogFull) {
  LogIn();
  SwitchTo(internal::route::Dashboard);
  Press("enter");
  ASSERT_EQ(CurrentScreen(), internal::route::LogFull);
  ExpectFrame("logfull", Plain);
}

TEST_F(FramesTest, CharacterSheet) {
  LogIn();
  SwitchTo(internal::route::CharacterSheet);
  ExpectFrame("charactersheet", Plain);
}

TEST_F(FramesTest, CharacterLocationList) {
  LogIn();
  SwitchTo(internal::route::CharacterLocationList);
  ExpectFrame("characterlocationlist", Plain);
}

TEST_F(FramesTest, CharacterInspector) {
  LogIn();
  SwitchTo(internal::route::CharacterLocationList);
  Press("enter");
  ASSERT_EQ(CurrentScreen(), internal::route::CharacterInspector);
  ExpectFrame("characterinspector", Plain);
}

TEST_F(FramesTest, UserSettings) {
  LogIn();
  SwitchTo(internal::route::UserSettings);
  ExpectFrame("usersettings", Plain);
}

TEST_F(FramesTest, SendFeedback) {
  LogIn();
  SwitchTo(internal::route::SendFeedback);
  ExpectFrame("sendfeedback", Plain);
}

TEST_F(FramesTest, PopupOverCharacterSelection) {
  LogIn(testsupport::Rival);
  SwitchTo(internal::route::CharacterSelection);
  Press("esc");  // asks whether to log out
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  ExpectFrame("popup", Plain);
}

TEST_F(FramesTest, Manual) {
  Record(testsupport::testroute::Host);
  SwitchTo(testsupport::testroute::Host);
  Run(screen::dialog::manual::Open("scripteditor"));
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  ExpectFrame("manual", Plain);
}

TEST_F(FramesTest, RuleTypeSelection) {
  LogIn();
  Record(testsupport::testroute::Host);
  SwitchTo(testsupport::testroute::Host);
  OpenDialog(screen::dialog::ruletypeselection::DialogID, screen::dialog::ruletypeselection::New());
  ExpectFrame("ruletypeselection", Plain);
}

// In a short window the boxed fields draw in one row with no frame line at all, never as a box with sides only;
// the content (the race's description, the rules, the script's description) keeps its rows.
constexpr testsupport::FrameOptions Short{.width = 60, .height = 16};

TEST_F(FramesTest, CharacterCreationAt60x16) {
  LogIn(testsupport::Newcomer);
  SwitchTo(internal::route::CharacterCreation);
  ASSERT_EQ(CurrentScreen(), internal::route::CharacterCreation);
  ExpectFrame("60x16-charactercreation", Short);
}

TEST_F(FramesTest, ScriptEditorAt60x16) {
  LogIn();
  SwitchTo(internal::route::Dashboard);
  SwitchTo(internal::route::ScriptExplorer);
  Press("e");
  ASSERT_EQ(CurrentScreen(), internal::route::ScriptEditor);
  ExpectFrame("60x16-scripteditor", Short);
}

TEST_F(FramesTest, AbilitySelection) {
  LogIn();
  Record(testsupport::testroute::Host);
  SwitchTo(testsupport::testroute::Host);
  OpenDialog(screen::dialog::abilityselection::DialogID, screen::dialog::abilityselection::New());
  ExpectFrame("abilityselection", Plain);
}

}  // namespace
