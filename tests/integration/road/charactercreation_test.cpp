// Character creation through the screen manager against the fake game server, reached from the real
// character selection.
#include <string>

#include "internal/route/route.h"
#include "road_test.h"
#include "screen/charactercreation/screen.h"
#include "screen/characterselection/screen.h"

namespace roadtest {
namespace {

class CharacterCreationTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    if (HasFatalFailure()) return;
    login = Record(internal::route::Login);
    dashboard = Record(internal::route::Dashboard);
    velko::RegisterScreen(internal::route::CharacterSelection, screen::characterselection::New());
    velko::RegisterScreen(internal::route::CharacterCreation, screen::charactercreation::New());
    SwitchTo(internal::route::Login);
  }

  // Rival has characters and none active: n opens creation with esc going back.
  void enterFromList() {
    LogIn("rival@example.com", "rival-pass");
    SwitchTo(internal::route::CharacterSelection);
    ASSERT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
    ClearRequests();
    Press("n");
    ASSERT_EQ(velko::CurrentScreen, internal::route::CharacterCreation);
  }

  // The body of the last creation request.
  json lastBody() {
    json body;
    for (const auto& r : Requests())
      if (r.path == "/character/create") body = json::parse(r.body, nullptr, false);
    return body;
  }

  std::shared_ptr<Recorder> login, dashboard;
};

TEST_F(CharacterCreationTest, AccountWithoutCharactersLogsOutOnEsc) {
  ASSERT_FALSE(config::SetLoginToken("fakejwt.3.1").has_value());
  LogIn("newcomer@example.com", "newcomer-pass");
  SwitchTo(internal::route::CharacterSelection);
  ASSERT_EQ(velko::CurrentScreen, internal::route::CharacterCreation);
  EXPECT_TRUE(Shows("esc logout"));
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Login);
  EXPECT_TRUE(ctx::APIClient->Cookies().empty());
  config::Reset();
  ASSERT_TRUE(config::TryInit().has_value());
  EXPECT_EQ(config::LoginToken(), "");
}

TEST_F(CharacterCreationTest, FromTheListEscGoesBack) {
  enterFromList();
  EXPECT_TRUE(Shows("esc back"));
  EXPECT_TRUE(Shows("New character"));
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
}

TEST_F(CharacterCreationTest, RaceSelectorShowsDescriptionAndGenderRow) {
  enterFromList();
  EXPECT_TRUE(Shows("Nyman"));
  EXPECT_TRUE(Shows("Adaptable and ambitious."));
  EXPECT_TRUE(Shows("Gender"));
  EXPECT_TRUE(Shows("Male"));
  Press("tab");
  Press("tab");  // the race selector
  Press("right");
  EXPECT_TRUE(Shows("Eltrys"));
  EXPECT_TRUE(Shows("Long-lived forest folk."));
  Press("tab");  // the gender selector
  Press("right");
  EXPECT_TRUE(Shows("Female"));
  Press("shift+tab");
  Press("right");
  Press("right");  // Krynam: no genders
  EXPECT_TRUE(Shows("Krynam"));
  EXPECT_FALSE(Shows("Gender"));
  EXPECT_FALSE(Shows("Female"));
  Press("right");  // back to a race with genders: the gender keeps its value
  EXPECT_TRUE(Shows("Prataar"));
  EXPECT_TRUE(Shows("Female"));
}

TEST_F(CharacterCreationTest, RaceWithoutGenderSendsGenderZeroAndTabSkipsTheRow) {
  enterFromList();
  Type("Stone");
  Press("tab");
  Type("Heart");
  Press("tab");
  Press("right");
  Press("right");
  Press("right");  // Krynam
  Press("tab");    // skips the hidden gender selector and wraps to the first name
  Type("x");
  Press("enter");
  const json body = lastBody();
  EXPECT_EQ(body["FirstName"], "Stonex");
  EXPECT_EQ(body["LastName"], "Heart");
  EXPECT_EQ(body["RaceID"], 4);
  EXPECT_EQ(body["Gender"], 0);
  // Success goes back to the list, which now holds the new character.
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  EXPECT_TRUE(Shows("Stonex Heart"));
}

TEST_F(CharacterCreationTest, NewAccountCreatesAndTheListShowsIt) {
  LogIn("newcomer@example.com", "newcomer-pass");
  SwitchTo(internal::route::CharacterSelection);
  ASSERT_EQ(velko::CurrentScreen, internal::route::CharacterCreation);
  Type("Lyra");
  Press("tab");
  Type("Dawn");
  Press("tab");
  Press("right");  // Eltrys
  Press("tab");
  Press("right");  // Female
  Press("enter");
  const json body = lastBody();
  EXPECT_EQ(body["RaceID"], 2);
  EXPECT_EQ(body["Gender"], 2);
  ASSERT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  EXPECT_TRUE(Shows("Lyra Dawn"));
  EXPECT_TRUE(Shows("Eltrys - Female"));
}

// The server creates the character, then the answer is lost: the player goes back to the list as after a
// creation, where the list read again shows the character, under the message; nothing is sent twice.
TEST_F(CharacterCreationTest, ACreationWhoseAnswerIsLostGoesBackToTheListReadAgain) {
  enterFromList();
  Type("Lyra");
  Press("tab");
  Type("Dawn");
  LoseNextAnswer("POST", "/character/create");
  Press("enter");
  ASSERT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  ExpectReadAgainAfter("POST /character/create", {"GET /character/all"});
  EXPECT_TRUE(Shows("No answer from Kestrune server: check whether it was done"));
  EXPECT_TRUE(Shows("Lyra Dawn"));
}

TEST_F(CharacterCreationTest, RefusalKeepsTheFormUntilTheNextKey) {
  enterFromList();
  Type("R2");
  Press("tab");
  Press("?");
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterCreation);
  EXPECT_TRUE(Shows("First name must")) << Frame();
  EXPECT_TRUE(Shows("R2"));
  EXPECT_FALSE(tipwell::ShowAll);  // "?" was typed, not a help toggle
  Press("left");
  EXPECT_FALSE(Shows("First name must"));

  ASSERT_TRUE(Next("POST", "/character/create", {204, ""}));
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterCreation);
  EXPECT_TRUE(Shows("Unexpected server response"));
}

TEST_F(CharacterCreationTest, RaceLoadFailure) {
  // First visit without races: no description, no gender row, RaceID 0 goes to the server.
  LogIn("rival@example.com", "rival-pass");
  SwitchTo(internal::route::CharacterSelection);
  ASSERT_TRUE(Next("GET", "/data/races", {500, R"({"Errors":[{"Message":"Races unavailable"}]})"}));
  Press("n");
  EXPECT_TRUE(Shows("Races unavailable"));
  EXPECT_FALSE(Shows("Gender"));
  Type("Ann");
  Press("tab");
  Type("Bell");
  Press("enter");
  EXPECT_EQ(lastBody()["RaceID"], 0);
  EXPECT_TRUE(Shows("Race is invalid"));

  // A later visit that loads, then one that fails: the older races stay.
  Press("esc");
  Press("n");
  EXPECT_TRUE(Shows("Nyman"));
  Press("esc");
  ASSERT_TRUE(Next("GET", "/data/races", {500, R"({"Errors":[{"Message":"Races unavailable"}]})"}));
  Press("n");
  EXPECT_TRUE(Shows("Races unavailable"));
  EXPECT_TRUE(Shows("Nyman"));
  EXPECT_TRUE(Shows("Adaptable and ambitious."));
}

TEST_F(CharacterCreationTest, EntryResetsNamesAndSelectors) {
  enterFromList();
  Type("Zed");
  Press("tab");
  Press("tab");
  Press("right");
  Press("esc");
  Press("n");
  EXPECT_FALSE(Shows("Zed"));
  EXPECT_TRUE(Shows("Nyman"));
  EXPECT_TRUE(Shows("First name"));
}

}  // namespace
}  // namespace roadtest

namespace roadtest {
namespace {

// At 80x24 the banner and the spacing make way: both errors and the whole help line stay.
TEST_F(CharacterCreationTest, ASmallWindowKeepsBothErrorsAndTheHelpLine) {
  enterFromList();
  SetWindowSize(80, 24);
  Press("enter");
  EXPECT_TRUE(Shows("First name must")) << Frame();
  EXPECT_TRUE(Shows("Last name must")) << Frame();
  EXPECT_TRUE(Shows("ctrl+c quit")) << Frame();
  EXPECT_TRUE(Shows("Adaptable and ambitious.")) << Frame();
}

// With a character already active the list used to forward to that character's dashboard and hide
// the new one: it now stays, with the new character selected, and enter plays it.
TEST_F(CharacterCreationTest, AfterCreatingThePlayerSeesTheListWithTheNewCharacterSelected) {
  LogIn("player@example.com", "secret-pass");
  SwitchTo(internal::route::CharacterSelection);
  ASSERT_EQ(velko::CurrentScreen, internal::route::Dashboard);
  SwitchTo(internal::route::CharacterSelection);  // back from the dashboard: no forwarding
  Press("n");
  ASSERT_EQ(velko::CurrentScreen, internal::route::CharacterCreation);
  Type("Nova");
  Press("tab");
  Type("Vale");
  Press("enter");
  ASSERT_EQ(velko::CurrentScreen, internal::route::CharacterSelection);
  EXPECT_TRUE(Shows("Nova Vale")) << Frame();
  EXPECT_EQ(dashboard->entries, 1);
  ClearRequests();
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
  const auto setActive = RequestsTo("PUT", "/character/setActive");
  ASSERT_EQ(setActive.size(), 1u);
  const json world = json::parse(World());
  std::string newID;
  for (const auto& c : world["characters"])
    if (c.value("FirstName", "") == "Nova") newID = std::to_string(c["ID"].get<int>());
  EXPECT_FALSE(newID.empty()) << World().substr(0, 400);
  EXPECT_EQ(setActive[0].Query("characterID"), newID);
}

}  // namespace
}  // namespace roadtest
