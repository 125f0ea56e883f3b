// Character creation through the screen manager against the fake game server, reached from the real
// character selection.
#include <string>

#include "road_fixture.h"
#include "screen/charactercreation/screen.h"
#include "screen/characterselection/screen.h"

namespace roadtest {
namespace {

class CharacterCreationTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    login = record("login");
    dashboard = record("dashboard");
    velko::RegisterScreen("characterselection", screen::characterselection::New());
    velko::RegisterScreen("charactercreation", screen::charactercreation::New());
    switchTo("login");
  }

  // Rival has characters and none active: n opens creation with esc going back.
  void enterFromList() {
    loginAs("rival@example.com", "rival-pass");
    switchTo("characterselection");
    ASSERT_EQ(velko::CurrentScreen, "characterselection");
    ASSERT_TRUE(server_->ClearRequests());
    key("n");
    ASSERT_EQ(velko::CurrentScreen, "charactercreation");
  }

  // The body of the last creation request.
  json lastBody() {
    json body;
    for (const auto& r : requests())
      if (r["path"] == "/character/create") body = json::parse(r["body"].get<std::string>(), nullptr, false);
    return body;
  }

  std::shared_ptr<Recorder> login, dashboard;
};

TEST_F(CharacterCreationTest, AccountWithoutCharactersLogsOutOnEsc) {
  ASSERT_FALSE(config::SetLoginToken("fakejwt.3.1").has_value());
  loginAs("newcomer@example.com", "newcomer-pass");
  switchTo("characterselection");
  ASSERT_EQ(velko::CurrentScreen, "charactercreation");
  EXPECT_TRUE(shows("esc logout"));
  key("esc");
  EXPECT_EQ(velko::CurrentScreen, "login");
  EXPECT_TRUE(ctx::APIClient->Cookies().empty());
  config::Reset();
  ASSERT_TRUE(config::TryInit().has_value());
  EXPECT_EQ(config::LoginToken(), "");
}

TEST_F(CharacterCreationTest, FromTheListEscGoesBack) {
  enterFromList();
  EXPECT_TRUE(shows("esc back"));
  EXPECT_TRUE(shows("New character"));
  key("esc");
  EXPECT_EQ(velko::CurrentScreen, "characterselection");
}

TEST_F(CharacterCreationTest, RaceSelectorShowsDescriptionAndGenderRow) {
  enterFromList();
  EXPECT_TRUE(shows("Nyman"));
  EXPECT_TRUE(shows("Adaptable and ambitious."));
  EXPECT_TRUE(shows("Gender"));
  EXPECT_TRUE(shows("Male"));
  key("tab");
  key("tab");  // the race selector
  key("right");
  EXPECT_TRUE(shows("Eltrys"));
  EXPECT_TRUE(shows("Long-lived forest folk."));
  key("tab");  // the gender selector
  key("right");
  EXPECT_TRUE(shows("Female"));
  key("shift+tab");
  key("right");
  key("right");  // Krynam: no genders
  EXPECT_TRUE(shows("Krynam"));
  EXPECT_FALSE(shows("Gender"));
  EXPECT_FALSE(shows("Female"));
  key("right");  // back to a race with genders: the gender keeps its value
  EXPECT_TRUE(shows("Prataar"));
  EXPECT_TRUE(shows("Female"));
}

TEST_F(CharacterCreationTest, RaceWithoutGenderSendsGenderZeroAndTabSkipsTheRow) {
  enterFromList();
  type("Stone");
  key("tab");
  type("Heart");
  key("tab");
  key("right");
  key("right");
  key("right");  // Krynam
  key("tab");    // skips the hidden gender selector and wraps to the first name
  type("x");
  key("enter");
  const json body = lastBody();
  EXPECT_EQ(body["FirstName"], "Stonex");
  EXPECT_EQ(body["LastName"], "Heart");
  EXPECT_EQ(body["RaceID"], 4);
  EXPECT_EQ(body["Gender"], 0);
  // Success goes back to the list, which now holds the new character.
  EXPECT_EQ(velko::CurrentScreen, "characterselection");
  EXPECT_TRUE(shows("Stonex Heart"));
}

TEST_F(CharacterCreationTest, NewAccountCreatesAndTheListShowsIt) {
  loginAs("newcomer@example.com", "newcomer-pass");
  switchTo("characterselection");
  ASSERT_EQ(velko::CurrentScreen, "charactercreation");
  type("Lyra");
  key("tab");
  type("Dawn");
  key("tab");
  key("right");  // Eltrys
  key("tab");
  key("right");  // Female
  key("enter");
  const json body = lastBody();
  EXPECT_EQ(body["RaceID"], 2);
  EXPECT_EQ(body["Gender"], 2);
  ASSERT_EQ(velko::CurrentScreen, "characterselection");
  EXPECT_TRUE(shows("Lyra Dawn"));
  EXPECT_TRUE(shows("Eltrys - Female"));
}

TEST_F(CharacterCreationTest, RefusalKeepsTheFormUntilTheNextKey) {
  enterFromList();
  type("R2");
  key("tab");
  key("?");
  key("enter");
  EXPECT_EQ(velko::CurrentScreen, "charactercreation");
  EXPECT_TRUE(shows("First name must")) << screenText();
  EXPECT_TRUE(shows("R2"));
  EXPECT_FALSE(tipwell::ShowAll);  // "?" was typed, not a help toggle
  key("left");
  EXPECT_FALSE(shows("First name must"));

  ASSERT_TRUE(next("POST", "/character/create", 204, ""));
  key("enter");
  EXPECT_EQ(velko::CurrentScreen, "charactercreation");
  EXPECT_TRUE(shows("Unexpected server response"));
}

TEST_F(CharacterCreationTest, RaceLoadFailure) {
  // First visit without races: no description, no gender row, RaceID 0 goes to the server.
  loginAs("rival@example.com", "rival-pass");
  switchTo("characterselection");
  ASSERT_TRUE(next("GET", "/data/races", 500, R"({"Errors":[{"Message":"Races unavailable"}]})"));
  key("n");
  EXPECT_TRUE(shows("Races unavailable"));
  EXPECT_FALSE(shows("Gender"));
  type("Ann");
  key("tab");
  type("Bell");
  key("enter");
  EXPECT_EQ(lastBody()["RaceID"], 0);
  EXPECT_TRUE(shows("Race is invalid"));

  // A later visit that loads, then one that fails: the older races stay.
  key("esc");
  key("n");
  EXPECT_TRUE(shows("Nyman"));
  key("esc");
  ASSERT_TRUE(next("GET", "/data/races", 500, R"({"Errors":[{"Message":"Races unavailable"}]})"));
  key("n");
  EXPECT_TRUE(shows("Races unavailable"));
  EXPECT_TRUE(shows("Nyman"));
  EXPECT_TRUE(shows("Adaptable and ambitious."));
}

TEST_F(CharacterCreationTest, EntryResetsNamesAndSelectors) {
  enterFromList();
  type("Zed");
  key("tab");
  key("tab");
  key("right");
  key("esc");
  key("n");
  EXPECT_FALSE(shows("Zed"));
  EXPECT_TRUE(shows("Nyman"));
  EXPECT_TRUE(shows("First name"));
}

}  // namespace
}  // namespace roadtest
