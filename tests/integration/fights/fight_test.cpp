// The fights screen: the compositions on offer with their amounts and totals, starting a fight, the
// way to the inspector and the history, and what a failed load or start leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fights_test.h"
#include "internal/route/route.h"
#include "screen/dialog/fightinspector/screen.h"
#include "tipwell/tipwell.h"
#include "widget/simplelogviewer/widget.h"

namespace fightstest {
namespace {

using FightScreenTest = FightsTest;

// Drives the fights screen through the FightsTest fixture. openFights opens it, Press and Type
// send keys, and Next queues one server answer before the action that sends the request. Shows,
// Frame and lineWith read the drawn frame, and starts() gives the bodies of the fight start
// requests. The tests cover choosing and starting an amount, the way to the inspector and the
// history, and what a failed load or start leaves on screen. This first test compares the whole
// styled 120 by 40 frame with the stored "fight" frame.
TEST_F(FightScreenTest, Frame) {
  openFights();
  ExpectFrame("fight", {.width = 120, .height = 40, .styles = true});
}

TEST_F(FightScreenTest, EntryLoadsTheFightsThenTheHeaderAndTheActiveScript) {
  // Tall enough for every fight and the whole header.
  SetWindowSize(120, 48);
  openFights();
  // The list loads first, then the header's character info, money and mail, and then the active
  // script.
  const std::vector<std::string> want = {"GET /fight/available", "GET /character/info", "GET /character/currencyAmount",
                                         "GET /mail/haveUnread", "GET /script/active"};
  EXPECT_EQ(Paths(), want);
  for (const char* text : {"Fights", "Aldric Venn", "12500 Ǥ", "Careful fighter", "Cave Rat (8)", "Road Bandit (30)",
                           "Bandit Chief (45)"}) {
    EXPECT_TRUE(Shows(text)) << text << "\n" << Frame();
  }
  // Entering sets the fight list's key help and records the dashboard as the screen to go back to.
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::FightList);
  EXPECT_EQ(velko::PreviousScreen, internal::route::Dashboard);
}

TEST_F(FightScreenTest, TheChosenAmountIsStartedAndLeadsToTheDashboard) {
  struct Case {
    int row;
    std::vector<const char*> keys;
    int id, amount;
  };
  // The amount starts at 1, and right and l add one. From these cases, a step of ten from 1 lands
  // on 10: 1→10→11→12, and 1→10→20→10→9.
  const std::vector<Case> cases = {
      {0, {"right", "l"}, 1, 3},
      {0, {"shift+right", "right", "right"}, 1, 12},
      {0, {"L", "L", "H", "left"}, 1, 9},
      {1, {"right", "shift+right"}, 2, 1},  // not chained: always one fight
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.id);
    openFights();
    for (int i = 0; i < tc.row; ++i) Press("down");
    for (const char* k : tc.keys) Press(k);
    // Lets starts() see only the request sent by enter.
    ClearRequests();
    // Answered without starting anything, so that every case starts from the same world.
    ASSERT_TRUE(Next("POST", "/fight/start", {200, ""}));
    Press("enter");
    ASSERT_EQ(starts().size(), 1U);
    EXPECT_EQ(starts()[0], (json{{"ID", tc.id}, {"Amount", tc.amount}}));
    EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
  }
}

TEST_F(FightScreenTest, ASimpleRowShowsItsTotalsForTheAmount) {
  openFights();
  // Cave Rat's total is 8 at amount 1, and after two rights (amount 3) it is 24. The duration and
  // amount rows also end at the right border.
  EXPECT_TRUE(lineWith("Cave Rat (8)").ends_with(" 8││")) << lineWith("Cave Rat (8)");
  Press({"right", "right"});
  EXPECT_TRUE(lineWith("Cave Rat (8)").ends_with(" 24││"));
  EXPECT_TRUE(lineWith("1h 30m").ends_with(" 1h 30m││"));
  EXPECT_TRUE(lineWith("< 3 >").ends_with(" < 3 >││"));
}

TEST_F(FightScreenTest, AStartedFightBecomesTheRunningTask) {
  openFights();
  Press("right");
  Press("enter");
  ASSERT_EQ(CurrentScreen(), internal::route::Dashboard);
  // Reads the server's world state to find character 1 and its new task. One right gave amount 2.
  const json world = json::parse(World());
  const json* aldric = nullptr;
  for (const auto& c : world["characters"]) {
    if (c["ID"] == 1) aldric = &c;
  }
  ASSERT_NE(aldric, nullptr);
  ASSERT_TRUE(aldric->contains("Task"));
  EXPECT_EQ((*aldric)["Task"]["Title"], "Fight: Cave Rat");
  EXPECT_EQ((*aldric)["Task"]["Fight"]["Amount"], 2);
}

TEST_F(FightScreenTest, ARefusedStartKeepsTheScreenAndTheAmount) {
  openFights();
  Press({"right", "right"});
  // The server refuses the start with a message, which is shown in place of leaving the screen.
  ASSERT_TRUE(Next("POST", "/fight/start", {400, R"({"Errors":[{"Message":"A task is already running"}]})"}));
  Press("enter");
  EXPECT_EQ(CurrentScreen(), internal::route::Fight);
  EXPECT_TRUE(Shows("A task is already running"));
  EXPECT_TRUE(Shows("< 3 >"));
  // The next key clears the line.
  Press("down");
  EXPECT_FALSE(Shows("A task is already running"));
}

TEST_F(FightScreenTest, AStartAnsweredWithAnotherStatusIsNoStart) {
  // The log line carries the answer's error record: none on a success status, an empty one otherwise.
  struct Case {
    testsupport::Answer answer;
    std::string record;
  };
  const std::vector<Case> cases = {
      {{201, ""}, ": null"},
      {{204, ""}, ": null"},
      {{404, R"({"Errors":[]})"}, R"(: {"Errors":[]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.status);
    openFights();
    // Counts only this case's log lines.
    log_.clear();
    ASSERT_TRUE(Next("POST", "/fight/start", c.answer));
    Press("enter");
    EXPECT_EQ(CurrentScreen(), internal::route::Fight);
    EXPECT_TRUE(Shows("Unexpected server response"));
    int logged = 0;
    for (const auto& line : log_) {
      if (line.find("fight start answered status " + std::to_string(c.answer.status)) == std::string::npos) continue;
      ++logged;
      // Exactly one log line per start, carrying the status and the answer's error record.
      EXPECT_NE(line.find("without an error message" + c.record), std::string::npos) << line;
    }
    EXPECT_EQ(logged, 1);
  }
}

TEST_F(FightScreenTest, AFailedLoadKeepsTheRowsOfTheVisitBefore) {
  openFights();
  struct Case {
    testsupport::Answer answer;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{500, ""}, "Unexpected server response"},
      {{404, ""}, "Unexpected server response"},
      {{400, R"({"Errors":[{"Message":"No fights here"}]})"}, "No fights here"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.shown);
    // The failure is queued for the next list load, which leaving the screen and coming back
    // sends. The rows from the visit before stay on screen.
    ASSERT_TRUE(Next("GET", "/fight/available", tc.answer));
    SwitchTo(internal::route::Dashboard);
    SwitchTo(internal::route::Fight);
    EXPECT_TRUE(Shows(tc.shown));
    EXPECT_TRUE(Shows("Cave Rat (8)"));
  }
}

TEST_F(FightScreenTest, AFailedCharacterRefreshIsShownAndTheListStillLoads) {
  ASSERT_TRUE(Next("GET", "/character/info", {400, R"({"Errors":[{"Message":"Character is resting"}]})"}));
  openFights();
  EXPECT_TRUE(Shows("Character is resting"));
  EXPECT_TRUE(Shows("Cave Rat (8)"));
  // When the character refresh fails, the active script is not requested.
  EXPECT_TRUE(RequestsTo("GET", "/script/active").empty());
}

TEST_F(FightScreenTest, ControlCharactersFromTheServerNeverReachTheTerminal) {
  // The names and description carry ESC, BEL and a C1 control. Only those are removed, and the
  // printable rest is kept, as in "Rat[2J".
  ASSERT_TRUE(Next("GET", "/fight/available",
                   {200, R"([{"ID":9,"Duration":{"ID":1,"Duration":1},"Simple":true,"Actors":[)"
                         R"({"Name":"Rat\u001b[2J","RaceName":"Beast","Description":"Bites\u0007\u009b hard",)"
                         R"("Power":3,"SpecialDescription":true}]}])"}));
  openFights();
  EXPECT_TRUE(Shows("Rat[2J (3)"));
  Press("i");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  ASSERT_EQ(velko::CurrentDialog->DialogID, screen::dialog::fightinspector::DialogID);
  const velko::Screen& dialog = *velko::CurrentDialog->Screen;
  EXPECT_EQ(screen::dialog::fightinspector::detail::Actors(dialog), (std::vector<std::string>{"Rat[2J"}));
  EXPECT_EQ(screen::dialog::fightinspector::detail::Description(dialog).GetContent(),
            (std::vector<std::string>{"Bites hard"}));
}

TEST_F(FightScreenTest, AnOpponentPageIsTurnedInTheSelectedRow) {
  openFights();
  // The third row has more opponents than fit. "< •• >" marks its pages, and pgdown turns them
  // within that row.
  Press({"down", "down"});
  EXPECT_TRUE(Shows("Wolf Cub (4)"));
  EXPECT_FALSE(Shows("Greyfang (40)"));
  EXPECT_TRUE(Shows("< •• >"));
  Press("pgdown");
  EXPECT_TRUE(Shows("Greyfang (40)"));
  EXPECT_FALSE(Shows("Wolf Cub (4)"));
  EXPECT_TRUE(Shows("82"));
}

TEST_F(FightScreenTest, KeysTypedIntoTheFilterOpenNothing) {
  openFights();
  // 'i', 'h' and '?' would open the inspector, the history and the help if typed outside the
  // filter.
  Press("/");
  Type("ih?");
  EXPECT_EQ(CurrentScreen(), internal::route::Fight);
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_FALSE(tipwell::ShowAll);
  EXPECT_TRUE(Shows("ih?"));
}

TEST_F(FightScreenTest, AnAppliedFilterIsLeftWithTheFirstEscAndTheScreenWithTheSecond) {
  openFights();
  Press("/");
  Type("greyfang");
  Press("enter");
  EXPECT_TRUE(Shows("Grey Wolf (12)"));
  EXPECT_FALSE(Shows("Cave Rat (8)"));
  // The first esc removes the applied filter, and the second leaves the screen.
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Fight);
  EXPECT_TRUE(Shows("Cave Rat (8)"));
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
}

// A filter that matches nothing leaves no row selected. The start then sends ID 0 and amount 0,
// and the inspector opens with nothing to show.
TEST_F(FightScreenTest, WithNoRowSelectedTheStartSendsZeroAndTheInspectorIsEmpty) {
  openFights();
  Press("/");
  Type("nobody");
  Press("enter");
  ASSERT_TRUE(Next("POST", "/fight/start", {400, R"({"Errors":[{"Message":"Fight not available"}]})"}));
  ClearRequests();
  Press("enter");
  ASSERT_EQ(starts().size(), 1U);
  EXPECT_EQ(starts()[0], (json{{"ID", 0}, {"Amount", 0}}));
  Press("i");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentDialog->DialogID, internal::route::dialog::FightInspector);
  EXPECT_TRUE(Shows("Fight information"));
  Press("esc");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
}

TEST_F(FightScreenTest, ClosingTheInspectorGivesBackTheFightKeyHelp) {
  openFights();
  // The full help is turned on first, to check that closing the inspector turns it back off.
  Press("?");
  Press("i");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::FightInspector);
  Press("esc");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::FightList);
  EXPECT_FALSE(tipwell::ShowAll);
  EXPECT_EQ(CurrentScreen(), internal::route::Fight);
}

TEST_F(FightScreenTest, BackFromTheHistoryEverythingStartsAgainAndEscLeadsHome) {
  openFights();
  // The amount is raised to 3 before leaving, to show that returning from the history resets it to
  // 1 and loads the list once more.
  Press({"right", "right"});
  ASSERT_TRUE(Shows("< 3 >"));
  Press("h");
  ASSERT_EQ(CurrentScreen(), internal::route::FightHistory);
  ClearRequests();
  Press("esc");
  ASSERT_EQ(CurrentScreen(), internal::route::Fight);
  EXPECT_EQ(RequestsTo("GET", "/fight/available").size(), 1U);
  EXPECT_TRUE(Shows("< 1 >"));
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
}

TEST_F(FightScreenTest, TitlesFollowALanguageChosenAfterStartUp) {
  // The language is chosen after start-up and before the screen opens, and every title below
  // follows it.
  SetLanguage("de");
  openFights();
  EXPECT_TRUE(Shows("Kämpfe"));
  Press("i");
  EXPECT_TRUE(Shows("Kampfinformationen"));
  EXPECT_TRUE(Shows("Beschreibung"));
  Press({"esc", "h"});
  EXPECT_TRUE(Shows("Kampfverlauf"));
  EXPECT_TRUE(Shows("Kampfprotokoll"));
}

TEST_F(FightScreenTest, AShortWindowDropsTheHeaderBeforeTheListTheStatusAndTheKeys) {
  openFights();
  ASSERT_TRUE(Next("POST", "/fight/start", {400, R"({"Errors":[{"Message":"Fight not available"}]})"}));
  Press("enter");
  // At 80 by 24 the header, the list, the status line and the key help all still fit.
  SetWindowSize(80, 24);
  for (const char* text : {"Fights", "Cave Rat (8)", "Fight not available", "esc back", "? help"}) {
    EXPECT_TRUE(Shows(text)) << text;
  }
  // The list's filter draws in one row (its box is decoration) while the header, content that may go, has rows.
  EXPECT_TRUE(Shows(" Press '/' to filter")) << Frame();
  SetWindowSize(80, 20);
  EXPECT_FALSE(Shows("Active script")) << Frame();
  EXPECT_TRUE(Shows("Cave Rat (8)")) << "the margin's rows make way first\n" << Frame();
  SetWindowSize(80, 16);
  for (const char* text : {"Cave Rat (8)", "Fight not available", "esc back"}) {
    EXPECT_TRUE(Shows(text)) << "the list, the status and the keys stay\n" << Frame();
  }
  // Below the list's one row, the status and a line of keys it says what it needs, and draws there.
  SetWindowSize(80, 8);
  ExpectTooSmallThenDrawsAtTheNamedSize();
  // With room again, the header comes back.
  SetWindowSize(120, 40);
  EXPECT_TRUE(Shows("Aldric Venn"));
}

TEST_F(FightScreenTest, HelpToggledWithTheAmountAndPagingKeysListed) {
  openFights();
  Press("?");
  EXPECT_TRUE(tipwell::ShowAll);
  // The full help lists the amount, paging and history keys.
  for (const char* text : {"decrease 10", "increase", "next page", "fight history"}) EXPECT_TRUE(Shows(text)) << text;
}

}  // namespace
}  // namespace fightstest
