// Character selection through the screen manager against the fake game server.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "internal/helper/request.h"
#include "internal/route/route.h"
#include "platform/secret/secret.h"
#include "road_test.h"
#include "screen/characterselection/screen.h"

namespace roadtest {
namespace {

// Fixture for the real character selection screen. Dashboard, creation and settings are recorders,
// so a test reads where the selection sent the player through `CurrentScreen`, and what it handed
// on through the recorder's `lastParam` and `entries`.
class CharacterSelectionTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    // A fatal failure in the base setup leaves the harness unready, so nothing below may run on
    // it.
    if (HasFatalFailure()) return;
    login = Record(internal::route::Login);
    dashboard = Record(internal::route::Dashboard);
    creation = Record(internal::route::CharacterCreation);
    settings = Record(internal::route::UserSettings);
    // The real selection screen is registered after the recorders, so the routes it switches to
    // already exist.
    velko::RegisterScreen(internal::route::CharacterSelection, screen::characterselection::New());
    // Each test begins on the login route, as a player does.
    SwitchTo(internal::route::Login);
  }

  // The requests the login made are dropped before the switch, so `Paths()` afterwards lists only
  // what entering the selection sent; the exact two-entry list in the first test depends on this.
  void enterAs(const std::string& email, const std::string& password) {
    LogIn(email, password);
    ClearRequests();
    SwitchTo(internal::route::CharacterSelection);
  }

  std::shared_ptr<Recorder> login, dashboard, creation, settings;
};

// The player account has character 1 active, so entering fetches the list, then the active
// character, and forwards to the dashboard.
TEST_F(CharacterSelectionTest, ActiveCharacterForwardsToTheDashboard) {
  enterAs("player@example.com", "secret-pass");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
  EXPECT_EQ(ctx::ActiveCharacterID, 1u);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /character/all", "GET /character/active"}));

  // Back from the dashboard: no forwarding, whatever is active.
  ClearRequests();
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  // Coming back fetches only the list; the active check is skipped, so no forwarding happens and
  // both characters stay listed.
  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /character/all"}));
  EXPECT_TRUE(Shows("Aldric Venn"));
  EXPECT_TRUE(Shows("Mira Thorne"));
}

TEST_F(CharacterSelectionTest, NoActiveCharacterShowsTheListAndEnterChoosesTheRow) {
  enterAs("rival@example.com", "rival-pass");
  ASSERT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  EXPECT_TRUE(Shows("Character selection"));
  EXPECT_TRUE(Shows("Brann Oakheart"));
  EXPECT_TRUE(Shows("Sela Quill"));
  // "/" must not open a filter; "j" then moves the cursor one row down, so enter picks the second
  // row, which the fake server gives the ID 4.
  Press("/");  // not filterable
  Press("j");
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
  EXPECT_EQ(ctx::ActiveCharacterID, 4u);
  // The choice is the last request: a PUT carrying the ID as the `characterID` query value.
  const auto last = Requests().back();
  EXPECT_EQ(last.method, "PUT");
  EXPECT_EQ(last.path, "/character/setActive");
  EXPECT_EQ(last.Query("characterID"), "4");
}

TEST_F(CharacterSelectionTest, AccountWithoutCharactersGoesToCreationWithTheFlag) {
  enterAs("newcomer@example.com", "newcomer-pass");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterCreation);
  // `any_cast` on a pointer yields null when `lastParam` holds no bool; the ASSERT stops before
  // the dereference. True here, against the false that "n" hands on in the exit test.
  const bool* flag = std::any_cast<bool>(&creation->lastParam);
  ASSERT_NE(flag, nullptr);
  EXPECT_TRUE(*flag);
}

TEST_F(CharacterSelectionTest, FailedLoadShowsTheErrorAndStays) {
  // `LogIn` is used without the switch so that a failing answer for the list can be queued before
  // the screen is entered.
  LogIn("rival@example.com", "rival-pass");
  ASSERT_TRUE(Next("GET", "/character/all", {500, R"({"Errors":[{"Message":"Database unavailable"}]})"}));
  SwitchTo(internal::route::CharacterSelection);
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  // A failed load is not taken as an empty account: the creation screen is never entered.
  EXPECT_EQ(creation->entries, 0);
  EXPECT_TRUE(Shows("Database unavailable"));
  // enter on the empty list sends nothing.
  ClearRequests();
  Press("enter");
  EXPECT_TRUE(Paths().empty());
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
}

// A failing active check still shows the loaded list and the server's message, and does not
// forward.
TEST_F(CharacterSelectionTest, FailedActiveCheckShowsTheErrorWithoutForwarding) {
  LogIn("player@example.com", "secret-pass");
  ASSERT_TRUE(Next("GET", "/character/active", {500, R"({"Errors":[{"Message":"Try again later"}]})"}));
  SwitchTo(internal::route::CharacterSelection);
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  EXPECT_TRUE(Shows("Try again later"));
  EXPECT_TRUE(Shows("Aldric Venn"));
}

TEST_F(CharacterSelectionTest, RefusedChoiceKeepsTheScreenAndTheActiveCharacter) {
  enterAs("rival@example.com", "rival-pass");
  // Starting from 0 lets the check below prove that a refused choice sets no active character.
  ctx::ActiveCharacterID = 0;
  struct Case {
    int status;
    std::string body, message;
  };
  // A 400 shows the server's own message; a 204 with no body does not count as success and shows
  // the generic text.
  const Case cases[] = {
      {400, R"({"Errors":[{"Message":"Character not found"}]})", "Character not found"},
      {204, "", "Unexpected server response"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The canned answer is queued for the PUT that the following enter sends.
    ASSERT_TRUE(Next("PUT", "/character/setActive", {c.status, c.body}));
    Press("enter");
    EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
    EXPECT_EQ(ctx::ActiveCharacterID, 0u);
    EXPECT_TRUE(Shows(c.message));
  }
}

TEST_F(CharacterSelectionTest, LogoutAsksFirst) {
  // A token is saved first so that the logout has something to clear from the file.
  ASSERT_FALSE(config::SetLoginToken("fakejwt.2.1").has_value());
  ASSERT_FALSE(config::Write().has_value());
  enterAs("rival@example.com", "rival-pass");
  Press("esc");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(Shows("Are you sure")) << Frame();
  // "n" closes the dialog and keeps both the screen and the token.
  Press("n");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  EXPECT_NE(config::LoginToken(), "");

  Press("esc");
  // "y" ends the session: back to login, token empty, client cookies gone.
  Press("y");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
  EXPECT_EQ(config::LoginToken(), "");
  EXPECT_TRUE(ctx::APIClient->Cookies().empty());
  // The file was written without the token.
  config::Reset();
  ASSERT_TRUE(config::TryInit().has_value());
  EXPECT_EQ(config::LoginToken(), "");
}

// The settings file cannot be written: the player is told at the login form (which takes the text), and the
// token the file still holds no longer lets a start in.
TEST_F(CharacterSelectionTest, ALogoutThatCannotBeSavedStillLetsNobodyInAgain) {
  ASSERT_FALSE(config::SetLoginToken("fakejwt.2.1").has_value());
  ASSERT_FALSE(config::Write().has_value());
  const std::string file = config::Settings().Path();
  // Snapshot of the file while it still holds the token, used to restore it below.
  const std::string saved = SettingsFile();
  enterAs("rival@example.com", "rival-pass");
  std::filesystem::remove(file);
  // A directory in place of the file makes the logout's write fail with "Is a directory".
  std::filesystem::create_directory(file);
  Press("esc");
  Press("y");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
  EXPECT_TRUE(ctx::APIClient->Cookies().empty());
  // The failure text waits in the context for the login form, which takes it.
  EXPECT_EQ(ctx::TakeLogoutFailure(),
            "Logout not saved, automatic login turned off: cannot replace " + file + ": Is a directory");
  EXPECT_TRUE(std::any_of(log_.begin(), log_.end(), [&](const std::string& line) {
    return line.find("could not save config :  cannot replace " + file) != std::string::npos;
  }));

  // The next start reads the old file back.
  std::filesystem::remove(file);
  // The old file, token included, is put back as a next start would find it.
  std::ofstream(file) << saved;
  config::Reset();
  // The secret cache is dropped so the next init reads everything afresh.
  platform::secret::ResetCache();
  ASSERT_TRUE(config::TryInit().has_value());
  // The raw setting is still non-empty, yet `LoginToken()` is empty: the stored token no longer
  // leads to an automatic start.
  EXPECT_NE(config::Settings().GetString(config::KeyLoginToken), "");
  EXPECT_EQ(config::LoginToken(), "");
}

// A login whose saves failed: the player reads which file before going on, so the account's active
// character does not forward to the dashboard.
TEST_F(CharacterSelectionTest, ASaveFailureOfTheLoginStaysOnTheList) {
  LogIn(testsupport::Player);
  ClearRequests();
  // `OnEnter` is called directly to hand in an Error, as the login does after a failed save;
  // `CurrentScreen` is set by hand because `SwitchTo` is bypassed, and `Run` executes the commands
  // `OnEnter` returns.
  auto* selection = velko::ScreenRegistry[internal::route::CharacterSelection].get();
  velko::CurrentScreen = internal::route::CharacterSelection;
  Run(selection->OnEnter(
      internal::route::CharacterSelection.Carry(internal::helper::Error{"could not save config : cannot save x"})));
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  EXPECT_TRUE(Shows("could not save config : cannot save x")) << Frame();
  EXPECT_TRUE(Shows("Aldric Venn"));
  // With an error handed in, only the list is fetched; the active check and its forwarding are
  // skipped.
  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /character/all"}));
  // Enter still picks the row and reaches the dashboard.
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
}

TEST_F(CharacterSelectionTest, EveryExitDropsTheCharacterCacheAndChat) {
  enterAs("rival@example.com", "rival-pass");
  // "n" leads to creation and "u" to settings; each pass seeds chat and the character cache so
  // that clearing them on exit is visible.
  for (const std::string k : {"n", "u"}) {
    SCOPED_TRACE(k);
    ctx::ChatLines = {"hello"};
    ctx::CachedCharacterInfo = core::data::api::CharacterInfoResponse{};
    Press(k);
    EXPECT_EQ(velko::CurrentScreen, k == "n" ? velko::ScreenID(internal::route::CharacterCreation)
                                             : velko::ScreenID(internal::route::UserSettings));
    EXPECT_TRUE(ctx::ChatLines.empty());
    EXPECT_FALSE(ctx::CachedCharacterInfo.has_value());
    if (k == "n") {
      const bool* flag = std::any_cast<bool>(&creation->lastParam);
      ASSERT_NE(flag, nullptr);
      // Choosing "n" hands on false, unlike the true an account without characters gets.
      EXPECT_FALSE(*flag);
    }
    Press("esc");  // back; no character is active, so the list stays
    EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  }
}

// `ShowAll` is shared help state; "?" flips it each press.
TEST_F(CharacterSelectionTest, QuestionMarkTogglesTheFullHelp) {
  enterAs("rival@example.com", "rival-pass");
  EXPECT_FALSE(Shows("move up"));
  Press("?");
  EXPECT_TRUE(tipwell::ShowAll);
  EXPECT_TRUE(Shows("move up"));
  Press("?");
  EXPECT_FALSE(tipwell::ShowAll);
}

// An error belongs to the visit that met it: the next entry, and a load that succeeds, clear it.
TEST_F(CharacterSelectionTest, TheStatusLineIsClearedOnEntryAndAfterAGoodLoad) {
  // The error texts come from the server, so the same strings are checked under every language.
  for (const char* lang : {"en", "de", "fr"}) {
    SCOPED_TRACE(lang);
    SetLanguage(lang);
    LogIn("rival@example.com", "rival-pass");
    ASSERT_TRUE(Next("GET", "/character/all", {500, R"({"Errors":[{"Message":"Database unavailable"}]})"}));
    SwitchTo(internal::route::CharacterSelection);
    ASSERT_TRUE(Shows("Database unavailable"));
    // Leaving and re-entering clears the old error, and the load that now succeeds lists the
    // characters again.
    SwitchTo(internal::route::UserSettings);
    SwitchTo(internal::route::CharacterSelection);
    EXPECT_FALSE(Shows("Database unavailable")) << Frame();
    EXPECT_TRUE(Shows("Brann Oakheart"));

    // The active-character check fails on a later entry; the entry after that is clean again.
    SwitchTo(internal::route::Login);
    // Only the next active check fails, so the entry after it is clean.
    ASSERT_TRUE(Next("GET", "/character/active", {500, R"({"Errors":[{"Message":"Lookup failed"}]})"}));
    SwitchTo(internal::route::CharacterSelection);
    ASSERT_TRUE(Shows("Lookup failed"));
    SwitchTo(internal::route::Login);
    SwitchTo(internal::route::CharacterSelection);
    EXPECT_FALSE(Shows("Lookup failed")) << Frame();
    // Each pass ends on login so the next language's `LogIn` starts from the same place.
    SwitchTo(internal::route::Login);
  }
}

}  // namespace
}  // namespace roadtest
