// The dashboard: what it shows, its refreshes, its menus and the claim of a task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home_fixture.h"
#include "widget/widget.h"

namespace hometest {
namespace {

using DashboardTest = HomeTest;

TEST_F(DashboardTest, EntryShowsTaskHeaderLocationLogChatAndCharacters) {
  switchTo("dashboard");
  const std::string s = screenText();
  for (const char* text : {"No running task",
                           "Aldric Venn",
                           "Nyman - Male",
                           "12500 Ǥ",
                           "Power : 42",
                           "You have unread mail",
                           "HP (80/100)",
                           "MP (30/50)",
                           "Eldmoor",
                           "Valdren",
                           "Town | Plains",
                           "Bank • Tavern",
                           "A busy market town.",
                           "Events",
                           "14.12.2026 09:30 - You mined 12 Copper Ore.",
                           "Chat",
                           "Anyone selling",
                           "[Eldmoor] Brann Oakheart",
                           "Characters",
                           "Brann Oakheart - Kaar",
                           "Sela Quill - Nyman",
                           "Mine copper",
                           "Idle"}) {
    EXPECT_NE(s.find(text), std::string::npos) << text << "\n" << s;
  }
  auto log = requestsTo("GET", "/character/eventLog");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["query"]["lastTimestamp"], "") << "the key is sent empty";
}

TEST_F(DashboardTest, TheMinuteTickAsksOnlyForNewerEventsAndAppendsThem) {
  switchTo("dashboard");
  const auto tag = dashboard_->TickerTag();
  ASSERT_TRUE(server_->ClearRequests());
  tick(tag + 7);  // another chain's tick
  EXPECT_TRUE(requests().empty());

  patchCharacter(1, {{"EventLog",
                      {{{"Timestamp", "2026-12-14T08:00:00Z"}, {"Order", 1}, {"Value", "You arrived in Eldmoor."}},
                       {{"Timestamp", "2026-12-14T09:30:00Z"}, {"Order", 2}, {"Value", "You mined 12 Copper Ore."}},
                       {{"Timestamp", "2026-12-14T10:15:42Z"}, {"Order", 3}, {"Value", "A trader arrived."}}}}});
  tick(tag);
  EXPECT_EQ(dashboard_->TickerTag(), tag + 1);
  auto log = requestsTo("GET", "/character/eventLog");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["query"]["lastTimestamp"], "2026-12-14 09:30:00");
  ASSERT_EQ(dashboard_->EventLog().GetContent().size(), 3u);
  EXPECT_TRUE(shows("14.12.2026 10:15 - A trader arrived."));

  // An answer without entries changes nothing, not even the time asked from.
  ASSERT_TRUE(next("GET", "/character/eventLog", 200, R"({"Entries":[]})"));
  tick(tag + 1);
  ASSERT_EQ(dashboard_->EventLog().GetContent().size(), 3u);
  ASSERT_TRUE(server_->ClearRequests());
  tick(tag + 2);
  EXPECT_EQ(requestsTo("GET", "/character/eventLog").at(0)["query"]["lastTimestamp"], "2026-12-14 10:15:42");
}

TEST_F(DashboardTest, ComingBackRefetchesTheWholeLogButKeepsTheChat) {
  switchTo("dashboard");
  key("i");
  ASSERT_EQ(velko::CurrentScreen, "inventory");
  const auto chatBefore = dashboard_->ChatLog().GetContent();
  ASSERT_TRUE(server_->ClearRequests());
  key("esc");
  ASSERT_EQ(velko::CurrentScreen, "dashboard");
  EXPECT_EQ(requestsTo("GET", "/character/eventLog").at(0)["query"]["lastTimestamp"], "");
  EXPECT_EQ(dashboard_->EventLog().GetContent().size(), 2u);
  EXPECT_EQ(dashboard_->ChatLog().GetContent(), chatBefore);
  // Nothing new in the chat: asked from the last message, no redraw needed.
  EXPECT_EQ(requestsTo("GET", "/chat/messages").at(0)["query"]["lastTimestamp"], "2026-12-14 09:10:00");
}

TEST_F(DashboardTest, ParametersOfTheScreenBefore) {
  velko::CurrentScreen = "dashboard";
  auto enterWith = [this](std::any param) {
    run(dashboard_->OnEnter(param));
    return screenText();
  };
  EXPECT_NE(enterWith(widget::StatusMessageParam{"Welcome back", widget::MessageWarning}).find("Welcome back"),
            std::string::npos);
  EXPECT_NE(enterWith(internal::helper::Error{"Something broke"}).find("Something broke"), std::string::npos);
  const std::string plain = enterWith(std::vector<std::string>{"a line"});
  EXPECT_EQ(plain.find("a line"), std::string::npos);

  // A failed refresh in the same entry replaces the handed-in message.
  ASSERT_TRUE(next("GET", "/character/info", 500, ""));
  const std::string failed = enterWith(widget::StatusMessageParam{"Welcome back", widget::MessageWarning});
  EXPECT_EQ(failed.find("Welcome back"), std::string::npos);
  EXPECT_NE(failed.find("Unexpected server response"), std::string::npos);
}

TEST_F(DashboardTest, AFailedCharacterRefreshLeavesEverythingElseAlone) {
  switchTo("dashboard");
  ASSERT_TRUE(server_->ClearRequests());
  ASSERT_TRUE(next("GET", "/character/info", 400, R"({"Errors":[{"Message":"Character is resting"}]})"));
  tick(dashboard_->TickerTag());
  EXPECT_TRUE(shows("Character is resting"));
  EXPECT_TRUE(shows("Aldric Venn"));
  EXPECT_TRUE(requestsTo("GET", "/character/eventLog").empty());
  EXPECT_TRUE(requestsTo("GET", "/task/running").empty());
  EXPECT_TRUE(requestsTo("GET", "/location/characters").empty());
}

TEST_F(DashboardTest, EventAndCharacterFailuresAreShownTheLaterWinning) {
  switchTo("dashboard");
  ASSERT_TRUE(next("GET", "/character/eventLog", 400, R"({"Errors":[{"Message":"log down"}]})"));
  tick(dashboard_->TickerTag());
  EXPECT_TRUE(shows("log down"));
  EXPECT_EQ(dashboard_->EventLog().GetContent().size(), 2u);

  ASSERT_TRUE(next("GET", "/character/eventLog", 400, R"({"Errors":[{"Message":"log down"}]})"));
  ASSERT_TRUE(next("GET", "/location/characters", 503, ""));
  tick(dashboard_->TickerTag());
  EXPECT_FALSE(shows("log down"));
  EXPECT_TRUE(shows("Unexpected server response"));
  EXPECT_TRUE(shows("Brann Oakheart - Kaar")) << "the characters stay";
}

TEST_F(DashboardTest, DestinationsWithoutATask) {
  switchTo("dashboard");
  struct Case {
    const char* key;
    const char* screen;
  };
  for (const Case& c : {Case{"h", "charactersheet"}, Case{"t", "travel"}, Case{"a", "activity"}, Case{"c", "craft"},
                        Case{"f", "fight"}, Case{"y", "chat"}, Case{"m", "locationinfo"}, Case{"n", "npc"},
                        Case{"s", "scriptexplorer"}, Case{"i", "inventory"}, Case{"u", "usersettings"},
                        Case{"esc", "characterselection"}, Case{"ctrl+b", "sendfeedback"}}) {
    SCOPED_TRACE(c.key);
    switchTo("dashboard");
    key(c.key);
    EXPECT_EQ(velko::CurrentScreen, c.screen);
    EXPECT_EQ(velko::PreviousScreen, "dashboard");
  }
}

TEST_F(DashboardTest, AHeldTaskRefusesTheRoadsButNotTheRest) {
  giveTask(0);  // finished, not claimed
  switchTo("dashboard");
  ASSERT_TRUE(shows("Completed! Waiting for claim!"));
  for (const char* k : {"t", "a", "f", "c", "n", "l"}) {
    SCOPED_TRACE(k);
    key(k);
    EXPECT_EQ(velko::CurrentScreen, "dashboard");
    EXPECT_EQ(tipwell::CurrentContext(), "gameDashboard");
    EXPECT_TRUE(shows("A task is running. Claim the reward before doing this."));
    key("tab");  // any key clears the line
    EXPECT_FALSE(shows("A task is running."));
    key("shift+tab");
  }
  struct Case {
    const char* key;
    const char* screen;
  };
  for (const Case& c : {Case{"y", "chat"}, Case{"i", "inventory"}, Case{"h", "charactersheet"},
                        Case{"m", "locationinfo"}, Case{"s", "scriptexplorer"}, Case{"u", "usersettings"},
                        Case{"enter", "logfull"}, Case{"esc", "characterselection"}, Case{"ctrl+b", "sendfeedback"}}) {
    SCOPED_TRACE(c.key);
    switchTo("dashboard");
    key(c.key);
    EXPECT_EQ(velko::CurrentScreen, c.screen);
  }
}

TEST_F(DashboardTest, EnterOpensWhatTheFocusedViewerShows) {
  switchTo("dashboard");
  key("tab");
  key("enter");
  EXPECT_EQ(velko::CurrentScreen, "chat");
  switchTo("dashboard");  // focus goes back to the events
  key("tab");
  key("tab");
  key("enter");
  EXPECT_EQ(velko::CurrentScreen, "characterlocationlist");
  switchTo("dashboard");
  key("shift+tab");  // wraps to the characters
  key("tab");        // and back to the events
  key("enter");
  EXPECT_EQ(velko::CurrentScreen, "logfull");
}

TEST_F(DashboardTest, SpaceWithoutATaskDoesNothing) {
  switchTo("dashboard");
  ASSERT_TRUE(server_->ClearRequests());
  key(" ");
  EXPECT_TRUE(requestsTo("POST", "/task/claim").empty());
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_FALSE(shows("Unexpected"));
}

TEST_F(DashboardTest, AFinishedTaskIsClaimedAtOnce) {
  giveTask(0);
  switchTo("dashboard");
  output_.clear();
  key(" ");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(requestsTo("POST", "/task/claim").size(), 1u);
  EXPECT_TRUE(shows("No running task"));
  EXPECT_TRUE(shows("You finished: Mine copper"));
  EXPECT_NE(output_.find("Kestrune"), std::string::npos) << "the title drops the task";
  EXPECT_EQ(output_.find("Mine copper"), std::string::npos);
}

TEST_F(DashboardTest, AFailedClaimKeepsTheTask) {
  giveTask(0);
  switchTo("dashboard");
  for (auto [status, body, text] : {std::tuple{400, R"({"Errors":[{"Message":"Not yet"}]})", "Not yet"},
                                    std::tuple{500, "", "Unexpected server response"}}) {
    SCOPED_TRACE(status);
    ASSERT_TRUE(next("POST", "/task/claim", status, body));
    key(" ");
    EXPECT_TRUE(shows(text));
    EXPECT_TRUE(shows("Completed! Waiting for claim!"));
    ASSERT_TRUE(dashboard_->RunningTask().GetData().has_value());
  }
}

TEST_F(DashboardTest, ClaimingEarlyAsksFirst) {
  giveTask(2);
  switchTo("dashboard");
  ASSERT_TRUE(shows("Remaining time : 2h"));
  const auto tag = dashboard_->TickerTag();
  key(" ");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentDialog->dialogID, "earlyClaimConfirm");
  EXPECT_TRUE(shows("Are you sure you want to claim"));
  key("esc");  // the popup has no cancel key
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  // Ticks go to the dialog, not to the dashboard.
  tick(tag);
  EXPECT_EQ(dashboard_->TickerTag(), tag);

  key("n");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(requestsTo("POST", "/task/claim").empty());
  EXPECT_EQ(dashboard_->TickerTag(), tag + 1) << "the refresh chain starts again";
  EXPECT_TRUE(shows("Remaining time : 2h"));

  key(" ");
  key("y");
  EXPECT_EQ(requestsTo("POST", "/task/claim").size(), 1u);
  EXPECT_TRUE(shows("No running task"));
  EXPECT_TRUE(shows("You stopped: Mine copper"));
  EXPECT_EQ(dashboard_->TickerTag(), tag + 2);
}

TEST_F(DashboardTest, TheRefreshFollowsTheTaskToItsEndAndNotifies) {
  switchTo("dashboard");
  ASSERT_TRUE(
      next("GET", "/task/running", 200, R"({"Title":"Mine copper","IsRunning":true,"RemainingTimeHours":0.5})"));
  tick(dashboard_->TickerTag());
  EXPECT_TRUE(shows("Remaining time : 30m"));
  output_.clear();
  ASSERT_TRUE(next("GET", "/task/running", 200, R"({"Title":"Mine copper","IsRunning":false,"RemainingTimeHours":0})"));
  tick(dashboard_->TickerTag());
  EXPECT_TRUE(shows("Completed! Waiting for claim!"));
  EXPECT_NE(output_.find('\a'), std::string::npos) << "the bell";
  EXPECT_NE(output_.find("Ready"), std::string::npos) << output_;
  EXPECT_NE(output_.find("Mine copper"), std::string::npos) << output_;
}

TEST_F(DashboardTest, HelpShowsTheFullKeyListInPlaceOfTheSocialRow) {
  switchTo("dashboard");
  key("?");
  EXPECT_TRUE(shows("Help"));
  EXPECT_TRUE(shows("user settings"));
  EXPECT_FALSE(shows("Brann Oakheart - Kaar"));
  key("?");
  EXPECT_TRUE(shows("Brann Oakheart - Kaar"));
  EXPECT_FALSE(shows("user settings"));
}

TEST_F(DashboardTest, ServicesMenuOfAFullTown) {
  switchTo("dashboard");
  key("l");
  EXPECT_EQ(tipwell::CurrentContext(), "locationServices");
  for (const char* text : {"Location services", "auction house", "bank", "shop", "mailbox", "sleep in tavern"})
    EXPECT_TRUE(shows(text)) << text;
  EXPECT_FALSE(shows("Brann Oakheart - Kaar"));
  // Keys of the normal state do nothing here.
  key("y");
  key("?");
  EXPECT_EQ(velko::CurrentScreen, "dashboard");
  EXPECT_TRUE(shows("Location services"));
  key("esc");
  EXPECT_EQ(tipwell::CurrentContext(), "gameDashboard");
  EXPECT_TRUE(shows("Brann Oakheart - Kaar"));

  struct Case {
    const char* key;
    const char* screen;
  };
  for (const Case& c : {Case{"s", "shop"}, Case{"b", "bank"}, Case{"m", "mailbox"}, Case{"a", "ahmenu"}}) {
    SCOPED_TRACE(c.key);
    switchTo("dashboard");
    key("l");
    key(c.key);
    EXPECT_EQ(velko::CurrentScreen, c.screen);
    key("esc");
    EXPECT_EQ(tipwell::CurrentContext(), "gameDashboard") << "the normal state on return";
    EXPECT_FALSE(tipwell::ShowAll);
  }
}

TEST_F(DashboardTest, ServicesMenuWithoutFeaturesOffersNothing) {
  patchCharacter(1, {{"LocationID", 3}});
  switchTo("dashboard");
  key("l");
  EXPECT_TRUE(shows("Location services"));
  EXPECT_FALSE(shows("bank"));
  EXPECT_FALSE(shows("tavern"));
  ASSERT_TRUE(server_->ClearRequests());
  for (const char* k : {"a", "b", "t", "r", "s", "m"}) {
    key(k);
    EXPECT_EQ(velko::CurrentScreen, "dashboard") << k;
  }
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(tipwell::CurrentContext(), "locationServices");
}

TEST_F(DashboardTest, TavernServices) {
  patchCharacter(1, {{"LocationID", 2}, {"RespawnLocationID", 1}});  // a village with a tavern and a mailbox
  switchTo("dashboard");
  key("l");
  EXPECT_TRUE(shows("regen HP and MP"));
  EXPECT_FALSE(shows("bank"));
  key("t");
  EXPECT_EQ(requestsTo("POST", "/location/tavern/sleep").size(), 1u);
  EXPECT_TRUE(shows("New respawn location set !"));
  EXPECT_EQ(tipwell::CurrentContext(), "gameDashboard");

  key("l");
  key("r");
  EXPECT_TRUE(shows("HP and MP fully regenerated !"));
  EXPECT_TRUE(shows("HP (100/100)"));
  EXPECT_TRUE(shows("12480 Ǥ"));

  ASSERT_TRUE(next("POST", "/location/tavern/regen", 400, R"({"Errors":[{"Message":"Not enough money"}]})"));
  key("l");
  key("r");
  EXPECT_TRUE(shows("Not enough money"));
  EXPECT_EQ(tipwell::CurrentContext(), "gameDashboard") << "closed all the same";

  ASSERT_TRUE(next("POST", "/location/tavern/sleep", 202, ""));
  key("l");
  key("t");
  EXPECT_TRUE(shows("Unexpected server response"));
  EXPECT_FALSE(shows("New respawn location set !"));
}

TEST_F(DashboardTest, OtherPlayersCannotDriveTheTerminal) {
  patchCharacter(3, {{"FirstName",
                      "Br\x1b]0;pwned\x07"
                      "ann"}});
  json world = json::parse(server_->World());
  world["chat"].push_back({{"Timestamp", "2026-12-14T09:20:00Z"},
                           {"Name", "Evil\x1b[2J"},
                           {"Message", "hi\x1b[31m there\xc2\x9b"},
                           {"LocationName", ""}});
  ASSERT_TRUE(server_->Post("/__test/world", json{{"chat", world["chat"]}}.dump()));
  switchTo("dashboard");
  const std::string drawn = velko::Render();
  for (const char* sequence : {"\x1b]", "\x1b[2J", "\x1b[31m", "\xc2\x9b", "\a"})
    EXPECT_EQ(drawn.find(sequence), std::string::npos) << sequence;
  EXPECT_TRUE(shows("Evil[2J - hi[31m there"));
}

}  // namespace
}  // namespace hometest
