// The fight history: finished fights beside the log of the one chosen with "enter", each log fetched
// once a visit, the date in the player's format, and the way back to the fights screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fights_test.h"
#include "internal/config/config.h"
#include "internal/route/route.h"
#include "tipwell/tipwell.h"
#include "widget/simplelogviewer/widget.h"

namespace fightstest {
namespace {

class FightHistoryTest : public FightsTest {
 protected:
  void openHistory() {
    openFights();
    Press("h");
    ASSERT_EQ(CurrentScreen(), internal::route::FightHistory);
  }
  [[nodiscard]] std::vector<std::string> logLines() const {
    return screen::fighthistory::detail::Log(*history_).GetContent();
  }
  [[nodiscard]] std::vector<std::string> logRequests() const {
    std::vector<std::string> ids;
    for (const auto& r : RequestsTo("GET", "/fight/eventLog")) ids.push_back(r.Query("fightID"));
    return ids;
  }
};

TEST_F(FightHistoryTest, Frame) {
  openHistory();
  Press("enter");
  ExpectFrame("fighthistory", {.width = 120, .height = 40, .styles = true});
}

TEST_F(FightHistoryTest, EntryListsTheFightsAndShowsNoLogYet) {
  openHistory();
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::FightHistory);
  EXPECT_TRUE(Shows("Fight history"));
  EXPECT_TRUE(Shows("Fight log"));
  EXPECT_TRUE(logLines().empty());
  EXPECT_TRUE(logRequests().empty());
  // The Cave Rat fought twice: power 16, "x2", resolved at 17:45 UTC.
  EXPECT_NE(lineWith("Cave Rat (8)").find(" 16│"), std::string::npos) << lineWith("Cave Rat (8)");
  EXPECT_NE(lineWith("x2").find(" x2│"), std::string::npos);
  // The date is wider than its half: it takes the room the empty left side leaves, whole.
  EXPECT_NE(lineWith("13.12.2026").find(" 13.12.2026 17:45│"), std::string::npos) << lineWith("13.12.2026");
  SetWindowSize(160, 40);
  EXPECT_NE(lineWith("13.12.2026").find(" 13.12.2026 17:45│"), std::string::npos) << lineWith("13.12.2026");
}

// In a standard terminal a row keeps every power and its date whole: a long name gives way instead.
TEST_F(FightHistoryTest, StandardTerminalRowsKeepPowersAndDates) {
  json fights = json::parse(World())["fights"];
  fights[2]["Actors"][1]["Name"] = "Marrow Queen Young";
  PatchWorld({{"fights", fights}});
  SetWindowSize(80, 24);
  openHistory();
  EXPECT_NE(lineWith("Cave Rat (8)").find(" 16│"), std::string::npos) << Frame();
  EXPECT_NE(lineWith("13.12.2026").find(" 13.12.2026 17:45│"), std::string::npos) << Frame();
  // The wolves' row: its date does not fit beside the pager, which gives way.
  Press("down");
  ExpectFrame("fighthistory-80x24", {.width = 80, .height = 24});
  EXPECT_NE(lineWith("Grey Wolf (12)").find(" 82│"), std::string::npos) << "the total beside the first name";
  EXPECT_NE(lineWith("Marrow").find(" (12)"), std::string::npos) << "a cut name keeps its power";
  EXPECT_NE(lineWith("14.12.2026 08:20").find(" 14.12.2026 08:20│"), std::string::npos) << Frame();
  SetWindowSize(100, 30);
  EXPECT_NE(lineWith("< •• >").find(" 14.12.2026 08:20│"), std::string::npos) << "room for both" << Frame();
}

TEST_F(FightHistoryTest, EachLogIsFetchedOnceAVisit) {
  openHistory();
  ClearRequests();
  Press("enter");
  EXPECT_EQ(logLines(),
            (std::vector<std::string>{"1 : Aldric hits Cave Rat for 9 damage.", "2 : Cave Rat is defeated."}));
  // Moving loads nothing; the viewer keeps the log until "enter".
  Press("down");
  EXPECT_EQ(logLines().size(), 2U);
  Press("enter");
  EXPECT_EQ(logLines().at(0), "1 : Greyfang howls and the pack closes in.");
  Press({"up", "enter", "down", "enter"});
  EXPECT_EQ(logRequests(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(logLines().size(), 4U);

  // A new visit shows the last log until "enter", which fetches again.
  Press("esc");
  ASSERT_EQ(CurrentScreen(), internal::route::Fight);
  Press("h");
  EXPECT_EQ(logLines().size(), 4U);
  Press("enter");
  EXPECT_EQ(logRequests(), (std::vector<std::string>{"1", "2", "2"}));
}

TEST_F(FightHistoryTest, LogLinesAreShownAsReceived) {
  openHistory();
  ASSERT_TRUE(Next("GET", "/fight/eventLog",
                   {200, R"({"Entries":[{"Timestamp":"2026-12-14T08:00:00Z","Order":3,"Value":"third"},)"
                         R"({"Timestamp":"2026-12-14T08:00:00Z","Order":1,"Value":"first %s {}\u001b]0;x\u0007"}]})"}));
  Press("enter");
  // Shown as sent, never as a format, and without the control characters.
  EXPECT_EQ(logLines(), (std::vector<std::string>{"3 : third", "1 : first %s {}]0;x"}));
  ASSERT_TRUE(Next("GET", "/fight/eventLog", {200, R"({"Entries":[]})"}));
  Press({"down", "enter"});
  EXPECT_TRUE(logLines().empty());
}

TEST_F(FightHistoryTest, AFailedLoadKeepsWhatWasShownUntilAGoodLoadClearsTheError) {
  openHistory();
  Press("enter");
  ASSERT_TRUE(Next("GET", "/fight/eventLog", {404, R"({"Errors":[{"Message":"Fight not found"}]})"}));
  Press({"down", "enter"});
  EXPECT_TRUE(Shows("Fight not found"));
  EXPECT_EQ(logLines().size(), 2U);
  Press("up");
  EXPECT_TRUE(Shows("Fight not found")) << "a key alone keeps the line";
  Press("enter");  // the first fight's log, already fetched
  EXPECT_FALSE(Shows("Fight not found")) << "the error must not stand beside a log that is shown";

  // A status without messages is no log; the next visit's good load clears what it said.
  ASSERT_TRUE(Next("GET", "/fight/eventLog", {500, ""}));
  Press({"down", "enter"});
  EXPECT_TRUE(Shows("Unexpected server response"));
  Press("esc");
  Press("h");
  EXPECT_FALSE(Shows("Unexpected server response"));

  // A failed list on one visit, a good one on the next.
  Press("esc");
  ASSERT_TRUE(Next("GET", "/fight/finished", {502, ""}));
  Press("h");
  EXPECT_TRUE(Shows("Unexpected server response"));
  Press("esc");
  Press("h");
  EXPECT_FALSE(Shows("Unexpected server response"));
  EXPECT_TRUE(Shows("Cave Rat (8)"));
}

TEST_F(FightHistoryTest, AFailedListLoadKeepsTheRowsOfTheVisitBefore) {
  openHistory();
  Press("esc");
  ASSERT_TRUE(Next("GET", "/fight/finished", {502, ""}));
  Press("h");
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_TRUE(Shows("Cave Rat (8)"));
}

TEST_F(FightHistoryTest, AnEmptyHistoryAsksForTheLogOfFightZero) {
  ASSERT_TRUE(Next("GET", "/fight/finished", {200, "[]"}));
  openHistory();
  EXPECT_FALSE(Shows("Cave Rat"));
  Press("enter");
  EXPECT_EQ(logRequests(), (std::vector<std::string>{"0"}));
  EXPECT_TRUE(Shows("Fight not found"));
}

TEST_F(FightHistoryTest, TheDateFollowsTheSettingAtTheNextDrawing) {
  SetWindowSize(160, 40);
  openHistory();
  ASSERT_FALSE(lineWith("13.12.2026 17:45").empty());
  internal::config::Settings().Set(internal::config::KeyDateTimeFormat, std::string("%Y-%m-%d %H:%M"));
  EXPECT_FALSE(lineWith("2026-12-13 17:45").empty());
  EXPECT_FALSE(lineWith("2026-12-14 08:20").empty());
  EXPECT_TRUE(RequestsTo("GET", "/fight/finished").size() == 1U);
}

TEST_F(FightHistoryTest, TheSelectedRowPagesItsOpponentsWithLeftAndRight) {
  openHistory();
  Press("down");
  EXPECT_TRUE(Shows("Wolf Cub (4)"));
  Press("right");
  EXPECT_TRUE(Shows("Greyfang (40)"));
  EXPECT_FALSE(Shows("Wolf Cub (4)"));
  Press("pgup");
  EXPECT_TRUE(Shows("Greyfang (40)"));
  Press("h");
  EXPECT_TRUE(Shows("Wolf Cub (4)"));
  EXPECT_EQ(CurrentScreen(), internal::route::FightHistory);
}

TEST_F(FightHistoryTest, KeysTypedIntoTheFilterAreText) {
  openHistory();
  Press("/");
  Type("?");
  EXPECT_FALSE(tipwell::ShowAll);
  Press("enter");
  EXPECT_EQ(CurrentScreen(), internal::route::FightHistory);
  EXPECT_TRUE(logRequests().empty());
  Press("/");
  Type("x");
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::FightHistory);
  EXPECT_TRUE(logRequests().empty());
  Press("?");
  EXPECT_TRUE(tipwell::ShowAll);
}

TEST_F(FightHistoryTest, EscAlwaysReturnsToTheFightsScreenEvenWithAFilterApplied) {
  openHistory();
  Press("/");
  Type("grey");
  Press("enter");
  EXPECT_FALSE(Shows("Cave Rat (8)"));
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Fight);
  Press("h");
  EXPECT_FALSE(Shows("Cave Rat (8)")) << "the filter is still applied";
}

TEST_F(FightHistoryTest, AShortWindowKeepsOneRowTheStatusAndTheKeysOrSaysWhatItNeeds) {
  openHistory();
  ASSERT_TRUE(Next("GET", "/fight/eventLog", {500, ""}));
  Press("enter");
  SetWindowSize(80, 20);
  for (const char* text : {"Fight history", "Cave Rat", "Unexpected server response", "esc back"}) {
    EXPECT_TRUE(Shows(text)) << text;
  }
  // A row of the list is six lines: below it, its frame, the filter, the status and the keys it says what it
  // needs, and draws there.
  SetWindowSize(80, 15);
  ExpectTooSmallThenDrawsAtTheNamedSize();
}

TEST_F(FightHistoryTest, TheLogScrollsWhenItHasTheFocus) {
  std::string entries;
  for (int i = 1; i <= 60; ++i) {
    entries += std::string(i > 1 ? "," : "") + R"({"Timestamp":"2026-12-14T08:00:00Z","Order":)" + std::to_string(i) +
               R"(,"Value":"step"})";
  }
  ASSERT_TRUE(Next("GET", "/fight/eventLog", {200, R"({"Entries":[)" + entries + "]}"}));
  openHistory();
  Press("enter");
  EXPECT_EQ(screen::fighthistory::detail::Log(*history_).YOffset(), 0);
  Press("tab");
  Press({"down", "down"});
  EXPECT_EQ(screen::fighthistory::detail::Log(*history_).YOffset(), 2);
  EXPECT_FALSE(lineWith("│3 : step").empty());
  EXPECT_TRUE(lineWith("│1 : step").empty());
}

}  // namespace
}  // namespace fightstest
