// The travel screen: the two lists, tab between them, the filter and the start of a journey.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "internal/route/route.h"
#include "tipwell/tipwell.h"

namespace worldtest {
namespace {

using TravelTest = WorldTest;

// Entering the travel screen loads the direct journeys first, then the relays.
const std::vector<std::string> BothLoads = {"GET /travel/available", "GET /travel/relay/available"};

// A direct row shows destination, duration, biome, settlement kind and features, but not its price
// or continent.
TEST_F(TravelTest, EntryLoadsBothListsAndShowsTheDirectJourneys) {
  Open(internal::route::Travel);
  EXPECT_EQ(Paths(), BothLoads);
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::Travel);
  const std::string s = Frame();
  for (const char* text :
       {"Travels", "Sarn Hollow", "1h 30m", "Forest", "Village", "Tavern • Mailbox", "Korvath Keep", "3h", "Mountains",
        "Fortress", "Brindle Ford", "45m", "Fields", "Hamlet", "tab travel relays"}) {
    EXPECT_NE(s.find(text), std::string::npos) << text << "\n" << s;
  }
  // Neither the continent, nor the direct price, nor the feature a route needs is drawn; the route
  // that needs a harbour is not offered in Eldmoor.
  for (const char* text : {"Valdren", "50Ǥ", "Stable", "Saltmere"}) {
    EXPECT_EQ(s.find(text), std::string::npos) << text << "\n" << s;
  }
  ExpectFrame("travel", {.width = 120, .height = 40});
}

TEST_F(TravelTest, TabSwitchesListsAndTheKeyNamesTheOtherOne) {
  Open(internal::route::Travel);
  Press("tab");
  // Tab turns to the relays. A relay row shows its price after the duration.
  EXPECT_EQ(screen::travel::detail::CurrentMode(*travel_), screen::travel::Mode::Relays);
  for (const char* text : {"Relays", "Saltmere", "6h 30m • 340Ǥ", "Coast", "Port", "Mailbox • Tavern • Harbour",
                           "Duskhollow", "2h 15m • 0Ǥ", "tab travels"}) {
    EXPECT_TRUE(Shows(text)) << text << "\n" << Frame();
  }
  EXPECT_FALSE(Shows("Sarn Hollow"));
  // In colour: the row under the cursor framed as focused, each biome in its own colour.
  SetColorProfile(platform::style::Profile::TrueColor);
  // Colour is on only for this styled frame; going back to NoColor keeps the later frames plain.
  ExpectFrame("travel_relays", {.width = 120, .height = 40, .styles = true});
  SetColorProfile(platform::style::Profile::NoColor);

  // The full help stays as it is across tab: both lists show the same help.
  Press("?");
  Press("tab");
  EXPECT_TRUE(tipwell::ShowAll);
  EXPECT_TRUE(Shows("Sarn Hollow"));
  EXPECT_TRUE(Shows("travel relays"));
  Press("?");

  // Left on the relays, the screen comes back on the direct journeys with both lists reloaded.
  Press("tab");
  Press("esc");
  ASSERT_EQ(CurrentScreen(), internal::route::Dashboard);
  ClearRequests();
  SwitchTo(internal::route::Travel);
  EXPECT_EQ(Paths(), BothLoads);
  EXPECT_EQ(screen::travel::detail::CurrentMode(*travel_), screen::travel::Mode::Travels);
  EXPECT_TRUE(Shows("Sarn Hollow"));
  EXPECT_TRUE(Shows("tab travel relays"));
}

// Down then enter starts the second direct journey, ID 2 at 120. Tab then enter starts the first
// relay, destination 5 at 340. Either one returns to the dashboard and takes the price from the
// character's 12500.
TEST_F(TravelTest, EnterStartsTheSelectedJourneyAndGoesBack) {
  struct Case {
    std::vector<const char*> keys;
    std::string path;
    json body;
    std::string task;
    std::int64_t money;
  };
  const std::vector<Case> cases = {
      {{"down", "enter"}, "/travel/start", {{"TravelID", 2}}, "Travel to Korvath Keep", 12500 - 120},
      {{"tab", "enter"}, "/travel/relay/start", {{"DestLocationID", 5}}, "Travel to Saltmere", 12500 - 340},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Resetting the server and logging in again gives each case the starting money and no task, so
    // the two cases do not see each other's journeys.
    ASSERT_TRUE(Server().Reset());
    LogIn();
    Open(internal::route::Travel);
    for (const char* key : c.keys) Press(key);
    EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
    EXPECT_EQ(Bodies("POST", c.path), std::vector<json>{c.body});
    const json me = Character(1);
    EXPECT_EQ(me["Task"]["Title"], c.task);
    EXPECT_EQ(me["Money"], c.money);
  }
}

// Any status but 200 counts as a failure, 201 included. The player stays on the relay list and
// sees the message, or the general one when the body has none.
TEST_F(TravelTest, AStartThatIsNotA200KeepsThePlayerOnTheList) {
  struct Case {
    testsupport::Answer answer;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{400, R"({"Errors":[{"Message":"Not enough money"}]})"}, "Not enough money"},
      {{500, ""}, "Unexpected server response"},
      {{201, ""}, "Unexpected server response"},
  };
  Open(internal::route::Travel);
  Press("tab");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.status);
    ASSERT_TRUE(Next("POST", "/travel/relay/start", c.answer));
    Press("enter");
    EXPECT_EQ(CurrentScreen(), internal::route::Travel);
    EXPECT_EQ(screen::travel::detail::CurrentMode(*travel_), screen::travel::Mode::Relays);
    EXPECT_TRUE(Shows(c.shown)) << Frame();
    Press("down");
    EXPECT_FALSE(Shows(c.shown)) << "the next key clears the line";
    // Up puts the cursor back on the first relay, so each case sends the same start.
    Press("up");
  }
  // No failed start gave the character a task.
  EXPECT_TRUE(Character(1)["Task"].is_null());
}

// Each list keeps its own error and its rows from the last visit. The 404 shows the general
// message on the direct list, while the relays' message waits until tab shows that list.
TEST_F(TravelTest, AFailedLoadKeepsTheRowsOfThatListAndTellsOnIt) {
  Open(internal::route::Travel);
  SwitchTo(internal::route::Dashboard);
  ASSERT_TRUE(Next("GET", "/travel/available", {404, ""}));
  ASSERT_TRUE(Next("GET", "/travel/relay/available", {400, R"({"Errors":[{"Message":"The relays are closed"}]})"}));
  SwitchTo(internal::route::Travel);
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_TRUE(Shows("Sarn Hollow"));
  EXPECT_FALSE(Shows("The relays are closed")) << "the relay list's error stays with the relay list";
  Press("tab");
  EXPECT_TRUE(Shows("The relays are closed"));
  EXPECT_TRUE(Shows("Saltmere"));
}

// With colour on, the styled rows hold "38;2;" codes. The filter reads the plain text, so "38"
// matches no row and both journeys are hidden.
TEST_F(TravelTest, TheFilterSearchesThePlainTextOfARow) {
  SetColorProfile(platform::style::Profile::TrueColor);
  Open(internal::route::Travel);
  // Colour codes ("38;2;...") are not part of what the filter reads.
  Press("/");
  Type("38");
  Press("enter");
  EXPECT_FALSE(Shows("Sarn Hollow"));
  EXPECT_FALSE(Shows("Brindle Ford"));
  // Esc on a filtered list clears the filter instead of leaving.
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Travel);
  EXPECT_TRUE(Shows("Sarn Hollow"));

  // The continent is searched though not drawn.
  Press("tab");
  Press("/");
  Type("merrow");
  Press("enter");
  EXPECT_TRUE(Shows("Saltmere"));
  EXPECT_FALSE(Shows("Duskhollow"));
}

// Each list keeps its own filter input. The typed "kor" waits on the direct list across two tabs,
// and "v" extends it to "korv". The first enter applies it; the second starts the one journey
// left, ID 2.
TEST_F(TravelTest, TabLeavesAHalfTypedFilterWhereItWas) {
  Open(internal::route::Travel);
  Press("/");
  Type("kor");
  Press("tab");
  EXPECT_TRUE(Shows("Saltmere"));
  Press("tab");
  Type("v");
  EXPECT_TRUE(Shows("korv"));
  Press("enter");  // applies the filter, starts nothing
  EXPECT_TRUE(RequestsTo("POST", "/travel/start").empty());
  EXPECT_FALSE(Shows("Sarn Hollow"));
  Press("enter");
  EXPECT_EQ(Bodies("POST", "/travel/start"), (std::vector<json>{{{"TravelID", 2}}}));
}

// An empty direct list still sends a start, with TravelID 0. The server's refusal shows and the
// player stays on the list.
TEST_F(TravelTest, EnterOnAnEmptyListAsksForJourneyZero) {
  ASSERT_TRUE(Next("GET", "/travel/available", {200, "[]"}));
  Open(internal::route::Travel);
  Press("enter");
  EXPECT_EQ(Bodies("POST", "/travel/start"), (std::vector<json>{{{"TravelID", 0}}}));
  EXPECT_TRUE(Shows("Travel not available"));
  EXPECT_EQ(CurrentScreen(), internal::route::Travel);
}

// A language set after startup changes titles and key help on the next open, while durations keep
// their format. The NPC case presses enter so that the Dialogue and Description titles appear.
TEST_F(TravelTest, TitlesAndKeyHelpFollowALanguageChosenAfterStartUp) {
  SetLanguage("fr");
  struct Case {
    velko::ScreenID screen;
    std::vector<const char*> keys;
    std::vector<const char*> texts;
  };
  const std::vector<Case> cases = {
      {internal::route::Travel, {}, {"Voyages", "relais de voyage", "1h 30m"}},
      {internal::route::Travel, {"tab"}, {"Relais", "tab voyages"}},
      {internal::route::Npc, {"enter"}, {"PNJ", "Dialogue", "Description", "parler au pnj"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    Open(c.screen);
    for (const char* key : c.keys) Press(key);
    for (const char* text : c.texts) EXPECT_TRUE(Shows(text)) << text << "\n" << Frame();
  }
}

}  // namespace
}  // namespace worldtest
