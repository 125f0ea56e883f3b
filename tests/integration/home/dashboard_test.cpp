// The dashboard: what it shows, its refreshes, its menus and the claim of a task.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "home_test.h"
#include "internal/route/route.h"
#include "support/held_refresh.h"
#include "widget/runningtask/widget.h"
#include "widget/simplelogviewer/widget.h"
#include "widget/widget.h"

namespace hometest {
namespace {

namespace rt = platform::runtime;

// Adds one thing to the home fixture: a tick held back with the dashboard's current tag. The tag
// is read at each call, so it follows the chain.
class DashboardTest : public HomeTest {
 protected:
  // The minute's tick, with the refresh it starts run now but its answers held back.
  rt::Msg heldRefresh() { return testsupport::HeldRefresh(velko::Update(velko::TickMsg{{}, dashboardTag()})); }
};

// The minute's refresh asks in the background: the screen changes only when its answers come back, and
// a tick while they are awaited asks nothing more.
TEST_F(DashboardTest, TheMinuteRefreshIsTakenInWhenItsAnswersComeBack) {
  SwitchTo(internal::route::Dashboard);
  giveTask(1.5, "Chop birch");
  ClearRequests();
  rt::Msg held = heldRefresh();
  ASSERT_TRUE(held.has_value());
  // One minute refresh asks these seven paths in this order. Character info comes first and the
  // location's characters last.
  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /character/info", "GET /character/currencyAmount",
                                               "GET /mail/haveUnread", "GET /task/running", "GET /character/eventLog",
                                               "GET /chat/messages", "GET /location/characters"}));
  // Until the held answers are delivered, the task box keeps the state it had before the world
  // changed.
  EXPECT_TRUE(Shows("No running task"));

  ClearRequests();
  // This tick carries the current tag, yet it starts nothing while the held refresh is still
  // awaited.
  Tick(dashboardTag());
  EXPECT_TRUE(Requests().empty()) << "one refresh at a time";

  Send(held);
  EXPECT_TRUE(Shows("Chop birch"));
  EXPECT_FALSE(Shows("No running task"));
}

// Answers that come back after a newer load, or after the player left, are older than what is shown.
TEST_F(DashboardTest, ARefreshOvertakenOrLeftBehindIsDropped) {
  // Each case starts a held refresh, lets something happen, and checks that delivering the held
  // answers leaves the task box as that step left it.
  struct Case {
    const char* name;
    std::function<void()> before;  // the world and the screen when the refresh starts
    std::function<void()> after;   // what happens while its answers are awaited
    const char* task;              // the running-task box's title, "" for none
  };
  const Case cases[] = {
      {"the task was claimed",
       [this] {
         // Zero hours left makes a finished task, which space claims at once without a dialog. The
         // held answer still carries "Chop birch".
         giveTask(0, "Chop birch");
         SwitchTo(internal::route::Dashboard);
       },
       [this] { Press(" "); }, ""},
      {"the player left and came back",
       [this] {
         giveTask(1.5, "Chop birch");
         SwitchTo(internal::route::Dashboard);
       },
       [this] {
         // The server drops the task, and the visit to the inventory makes the return reload a
         // dashboard with no task.
         PatchCharacter(1, {{"Task", nullptr}});
         Press("i");
         ASSERT_EQ(velko::CurrentScreen, internal::route::Inventory);
         SwitchTo(internal::route::Dashboard);
       },
       ""},
      {"a dialog came and went",
       [this] {
         giveTask(1.5, "Chop birch");
         SwitchTo(internal::route::Dashboard);
         // The world changes after entry, so the held refresh carries "Fish the lake", which would
         // show if its answer were taken in.
         giveTask(1.5, "Fish the lake");
       },
       [this] {
         // With 1.5 hours left, space opens the early-claim dialog, and "n" closes it without
         // claiming.
         Press(" ");
         ASSERT_TRUE(velko::CurrentDialog.has_value());
         Press("n");
       },
       "Chop birch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    rt::Msg held = heldRefresh();
    ASSERT_TRUE(held.has_value());
    // Gives the running task's title, or "" when the box holds none.
    auto shownTask = [this] {
      const auto& task = runningTask().GetData();
      return task ? task->Title : std::string();
    };
    c.after();
    // Checked before delivery, so the check after it shows that the held answers changed nothing.
    ASSERT_EQ(shownTask(), c.task);
    Send(held);
    EXPECT_EQ(shownTask(), c.task);
    // Leaving the dashboard lets the next case's first step enter it fresh.
    SwitchTo(internal::route::Inventory);
  }
}

TEST_F(DashboardTest, EntryShowsTaskHeaderLocationLogChatAndCharacters) {
  SwitchTo(internal::route::Dashboard);
  const std::string s = Frame();
  // One frame holds the task box, the character header with money, power, mail and gauges, the
  // location, the event log, the chat excerpt and the characters at the location.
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
    // The whole frame is printed on failure so the missing text can be found.
    EXPECT_NE(s.find(text), std::string::npos) << text << "\n" << s;
  }
  auto log = RequestsTo("GET", "/character/eventLog");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Query("lastTimestamp"), "") << "the key is sent empty";
}

TEST_F(DashboardTest, TheMinuteTickAsksOnlyForNewerEventsAndAppendsThem) {
  SwitchTo(internal::route::Dashboard);
  const auto tag = dashboardTag();
  ClearRequests();
  // A tick whose tag is not the current one is ignored and asks nothing.
  Tick(tag + 7);  // another chain's tick
  EXPECT_TRUE(Requests().empty());

  // The world gets a third entry after the two already shown, at 10:15:42.
  PatchCharacter(1, {{"EventLog",
                      {{{"Timestamp", "2026-12-14T08:00:00Z"}, {"Order", 1}, {"Value", "You arrived in Eldmoor."}},
                       {{"Timestamp", "2026-12-14T09:30:00Z"}, {"Order", 2}, {"Value", "You mined 12 Copper Ore."}},
                       {{"Timestamp", "2026-12-14T10:15:42Z"}, {"Order", 3}, {"Value", "A trader arrived."}}}}});
  Tick(tag);
  EXPECT_EQ(dashboardTag(), tag + 1);
  auto log = RequestsTo("GET", "/character/eventLog");
  ASSERT_EQ(log.size(), 1u);
  // The request asks from the newest entry shown, 09:30:00. The new entry is appended and drawn as
  // day.month.year hour:minute, so the seconds of 10:15:42 are dropped.
  EXPECT_EQ(log[0].Query("lastTimestamp"), "2026-12-14 09:30:00");
  ASSERT_EQ(eventLog().GetContent().size(), 3u);
  EXPECT_TRUE(Shows("14.12.2026 10:15 - A trader arrived."));

  // An answer without entries changes nothing, not even the time asked from.
  ASSERT_TRUE(Next("GET", "/character/eventLog", {200, R"({"Entries":[]})"}));
  // Tag + 1 and tag + 2 are the chain's next ticks, because each handled tick advanced the tag by
  // one.
  Tick(tag + 1);
  ASSERT_EQ(eventLog().GetContent().size(), 3u);
  ClearRequests();
  Tick(tag + 2);
  // The time asked from stays at the entry appended before the empty answer.
  EXPECT_EQ(RequestsTo("GET", "/character/eventLog").at(0).Query("lastTimestamp"), "2026-12-14 10:15:42");
}

TEST_F(DashboardTest, ComingBackRefetchesTheWholeLogButKeepsTheChat) {
  SwitchTo(internal::route::Dashboard);
  Press("i");
  ASSERT_EQ(velko::CurrentScreen, internal::route::Inventory);
  const auto chatBefore = chatLog().GetContent();
  ClearRequests();
  Press("esc");
  ASSERT_EQ(velko::CurrentScreen, internal::route::Dashboard);
  // Coming back asks for the whole log from an empty time. The log then holds the world's two
  // entries: they replace what was shown and are not appended to it.
  EXPECT_EQ(RequestsTo("GET", "/character/eventLog").at(0).Query("lastTimestamp"), "");
  EXPECT_EQ(eventLog().GetContent().size(), 2u);
  EXPECT_EQ(chatLog().GetContent(), chatBefore);
  // Nothing new in the chat: asked from the last message, no redraw needed.
  EXPECT_EQ(RequestsTo("GET", "/chat/messages").at(0).Query("lastTimestamp"), "2026-12-14 09:10:00");
}

TEST_F(DashboardTest, ParametersOfTheScreenBefore) {
  // The screen is set directly so that OnEnter can be called with a chosen parameter.
  velko::CurrentScreen = internal::route::Dashboard;
  auto enterWith = [this](std::any param) {
    Run(dashboard_->OnEnter(param));
    return Frame();
  };
  // A status message and an Error are each drawn. A parameter of any other type, such as the
  // vector of lines below, draws nothing.
  EXPECT_NE(enterWith(widget::StatusMessageParam{"Welcome back", widget::MessageWarning}).find("Welcome back"),
            std::string::npos);
  EXPECT_NE(enterWith(internal::helper::Error{"Something broke"}).find("Something broke"), std::string::npos);
  const std::string plain = enterWith(std::vector<std::string>{"a line"});
  EXPECT_EQ(plain.find("a line"), std::string::npos);

  // A failed refresh in the same entry replaces the handed-in message.
  ASSERT_TRUE(Next("GET", "/character/info", {500, ""}));
  // The character info answer queued with a 500 fails during this entry, and its generic text
  // takes the place of "Welcome back".
  const std::string failed = enterWith(widget::StatusMessageParam{"Welcome back", widget::MessageWarning});
  EXPECT_EQ(failed.find("Welcome back"), std::string::npos);
  EXPECT_NE(failed.find("Unexpected server response"), std::string::npos);
}

TEST_F(DashboardTest, AFailedCharacterRefreshLeavesEverythingElseAlone) {
  SwitchTo(internal::route::Dashboard);
  // The server moves the character, but the failed refresh below never reads that.
  PatchCharacter(1, {{"LocationID", 2}});
  ClearRequests();
  ASSERT_TRUE(Next("GET", "/character/info", {400, R"({"Errors":[{"Message":"Character is resting"}]})"}));
  Tick(dashboardTag());
  EXPECT_TRUE(Shows("Character is resting"));
  EXPECT_TRUE(Shows("Aldric Venn"));
  EXPECT_TRUE(Shows("Town | Plains")) << "the header keeps the last location it was given";
  EXPECT_FALSE(Shows("Sarn Hollow"));
  // After the character refresh fails, the event log, the running task and the location's
  // characters are not asked for.
  EXPECT_TRUE(RequestsTo("GET", "/character/eventLog").empty());
  EXPECT_TRUE(RequestsTo("GET", "/task/running").empty());
  EXPECT_TRUE(RequestsTo("GET", "/location/characters").empty());
}

TEST_F(DashboardTest, EventAndCharacterFailuresAreShownTheLaterWinning) {
  SwitchTo(internal::route::Dashboard);
  ASSERT_TRUE(Next("GET", "/character/eventLog", {400, R"({"Errors":[{"Message":"log down"}]})"}));
  Tick(dashboardTag());
  EXPECT_TRUE(Shows("log down"));
  // A failed event log keeps the two entries it had.
  EXPECT_EQ(eventLog().GetContent().size(), 2u);

  ASSERT_TRUE(Next("GET", "/character/eventLog", {400, R"({"Errors":[{"Message":"log down"}]})"}));
  // The location's characters are asked after the event log, so their 503 gives the text that
  // stays shown.
  ASSERT_TRUE(Next("GET", "/location/characters", {503, ""}));
  Tick(dashboardTag());
  EXPECT_FALSE(Shows("log down"));
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_TRUE(Shows("Brann Oakheart - Kaar")) << "the characters stay";
}

TEST_F(DashboardTest, DestinationsWithoutATask) {
  SwitchTo(internal::route::Dashboard);
  struct Case {
    const char* key;
    velko::ScreenID screen;
  };
  // Thirteen keys, each leading from a dashboard without a task to its screen, with the dashboard
  // recorded as the previous screen.
  for (const Case& c :
       {Case{"h", internal::route::CharacterSheet}, Case{"t", internal::route::Travel},
        Case{"a", internal::route::Activity}, Case{"c", internal::route::Craft}, Case{"f", internal::route::Fight},
        Case{"y", internal::route::Chat}, Case{"m", internal::route::LocationInfo}, Case{"n", internal::route::Npc},
        Case{"s", internal::route::ScriptExplorer}, Case{"i", internal::route::Inventory},
        Case{"u", internal::route::UserSettings}, Case{"esc", internal::route::CharacterSelection},
        Case{"ctrl+b", internal::route::SendFeedback}}) {
    SCOPED_TRACE(c.key);
    // Each key is pressed on a dashboard entered afresh, because the key before it left for
    // another screen.
    SwitchTo(internal::route::Dashboard);
    Press(c.key);
    EXPECT_EQ(velko::CurrentScreen, c.screen);
    EXPECT_EQ(velko::PreviousScreen, internal::route::Dashboard);
  }
}

TEST_F(DashboardTest, AHeldTaskRefusesTheRoadsButNotTheRest) {
  // Zero hours remaining gives a task that is finished but not yet claimed.
  giveTask(0);  // finished, not claimed
  SwitchTo(internal::route::Dashboard);
  ASSERT_TRUE(Shows("Completed! Waiting for claim!"));
  // Travel, activity, fight, craft, the NPC screen and the services menu are refused while a task
  // is held. The dashboard and its help context stay.
  for (const char* k : {"t", "a", "f", "c", "n", "l"}) {
    SCOPED_TRACE(k);
    Press(k);
    EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
    EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::GameDashboard);
    EXPECT_TRUE(Shows("A task is running. Claim the reward before doing this."));
    Press("tab");  // any key clears the line
    EXPECT_FALSE(Shows("A task is running."));
    // Shift+tab takes back the tab's move of focus, so each key is pressed with the events
    // focused.
    Press("shift+tab");
  }
  struct Case {
    const char* key;
    velko::ScreenID screen;
  };
  // Enter still opens the full log, because the events viewer has the focus on entry.
  for (const Case& c : {Case{"y", internal::route::Chat}, Case{"i", internal::route::Inventory},
                        Case{"h", internal::route::CharacterSheet}, Case{"m", internal::route::LocationInfo},
                        Case{"s", internal::route::ScriptExplorer}, Case{"u", internal::route::UserSettings},
                        Case{"enter", internal::route::LogFull}, Case{"esc", internal::route::CharacterSelection},
                        Case{"ctrl+b", internal::route::SendFeedback}}) {
    SCOPED_TRACE(c.key);
    SwitchTo(internal::route::Dashboard);
    Press(c.key);
    EXPECT_EQ(velko::CurrentScreen, c.screen);
  }
}

// Focus goes around events, chat, characters. Enter opens the full screen of the focused viewer.
TEST_F(DashboardTest, EnterOpensWhatTheFocusedViewerShows) {
  SwitchTo(internal::route::Dashboard);
  Press("tab");
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Chat);
  SwitchTo(internal::route::Dashboard);  // focus goes back to the events
  Press("tab");
  Press("tab");
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::CharacterLocationList);
  SwitchTo(internal::route::Dashboard);
  Press("shift+tab");  // wraps to the characters
  Press("tab");        // and back to the events
  Press("enter");
  EXPECT_EQ(velko::CurrentScreen, internal::route::LogFull);
}

TEST_F(DashboardTest, SpaceWithoutATaskDoesNothing) {
  SwitchTo(internal::route::Dashboard);
  ClearRequests();
  // Space without a task sends no claim, opens no dialog and shows no error.
  Press(" ");
  EXPECT_TRUE(RequestsTo("POST", "/task/claim").empty());
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_FALSE(Shows("Unexpected"));
}

TEST_F(DashboardTest, AFinishedTaskIsClaimedAtOnce) {
  giveTask(0);
  SwitchTo(internal::route::Dashboard);
  // The raw output is emptied so that only what is written after the claim is checked.
  output_.clear();
  Press(" ");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(RequestsTo("POST", "/task/claim").size(), 1u);
  EXPECT_TRUE(Shows("No running task"));
  // A claim of a finished task is reported as "finished", while an early claim below reads
  // "stopped".
  EXPECT_TRUE(Shows("You finished: Mine copper"));
  EXPECT_NE(output_.find("Kestrune"), std::string::npos) << "the title drops the task";
  EXPECT_EQ(output_.find("Mine copper"), std::string::npos);
}

TEST_F(DashboardTest, AFailedClaimKeepsTheTask) {
  giveTask(0);
  SwitchTo(internal::route::Dashboard);
  // A 400 shows the server's message and a 500 the generic text. The task stays completed in the
  // box either way.
  for (auto [status, body, text] : {std::tuple{400, R"({"Errors":[{"Message":"Not yet"}]})", "Not yet"},
                                    std::tuple{500, "", "Unexpected server response"}}) {
    SCOPED_TRACE(status);
    ASSERT_TRUE(Next("POST", "/task/claim", {status, body}));
    Press(" ");
    EXPECT_TRUE(Shows(text));
    EXPECT_TRUE(Shows("Completed! Waiting for claim!"));
    ASSERT_TRUE(runningTask().GetData().has_value());
  }
}

TEST_F(DashboardTest, ClaimingEarlyAsksFirst) {
  // Two hours remaining, so space asks before claiming.
  giveTask(2);
  SwitchTo(internal::route::Dashboard);
  ASSERT_TRUE(Shows("Remaining time : 2h"));
  const auto tag = dashboardTag();
  Press(" ");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentDialog->DialogID, internal::route::dialog::EarlyClaimConfirm);
  EXPECT_TRUE(Shows("Are you sure you want to claim"));
  Press("esc");  // the popup has no cancel key
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  // Ticks go to the dialog, not to the dashboard.
  Tick(tag);
  EXPECT_EQ(dashboardTag(), tag);

  Press("n");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(RequestsTo("POST", "/task/claim").empty());
  EXPECT_EQ(dashboardTag(), tag + 1) << "the refresh chain starts again";
  EXPECT_TRUE(Shows("Remaining time : 2h"));

  Press(" ");
  // Confirming claims at once, and the refresh chain starts again, advancing the tag once more.
  Press("y");
  EXPECT_EQ(RequestsTo("POST", "/task/claim").size(), 1u);
  EXPECT_TRUE(Shows("No running task"));
  EXPECT_TRUE(Shows("You stopped: Mine copper"));
  EXPECT_EQ(dashboardTag(), tag + 2);
}

TEST_F(DashboardTest, TheRefreshFollowsTheTaskToItsEndAndNotifies) {
  SwitchTo(internal::route::Dashboard);
  ASSERT_TRUE(
      Next("GET", "/task/running", {200, R"({"Title":"Mine copper","IsRunning":true,"RemainingTimeHours":0.5})"}));
  Tick(dashboardTag());
  EXPECT_TRUE(Shows("Remaining time : 30m"));
  output_.clear();
  ASSERT_TRUE(
      Next("GET", "/task/running", {200, R"({"Title":"Mine copper","IsRunning":false,"RemainingTimeHours":0})"}));
  Tick(dashboardTag());
  EXPECT_TRUE(Shows("Completed! Waiting for claim!"));
  EXPECT_NE(output_.find('\a'), std::string::npos) << "the bell";
  EXPECT_NE(output_.find("Ready"), std::string::npos) << output_;
  EXPECT_NE(output_.find("Mine copper"), std::string::npos) << output_;
}

TEST_F(DashboardTest, HelpShowsTheFullKeyListInPlaceOfTheSocialRow) {
  SwitchTo(internal::route::Dashboard);
  // "?" toggles the full key list, which takes the place of the characters at the location.
  Press("?");
  EXPECT_TRUE(Shows("Help"));
  EXPECT_TRUE(Shows("user settings"));
  EXPECT_FALSE(Shows("Brann Oakheart - Kaar"));
  Press("?");
  EXPECT_TRUE(Shows("Brann Oakheart - Kaar"));
  EXPECT_FALSE(Shows("user settings"));
}

TEST_F(DashboardTest, ServicesMenuOfAFullTown) {
  SwitchTo(internal::route::Dashboard);
  // "l" opens the services menu of the character's location. Its features decide which entries
  // appear.
  Press("l");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::LocationServices);
  for (const char* text : {"Location services", "auction house", "bank", "shop", "mailbox", "sleep in tavern"})
    EXPECT_TRUE(Shows(text)) << text;
  EXPECT_FALSE(Shows("Brann Oakheart - Kaar"));
  // Keys of the normal state do nothing here.
  Press("y");
  Press("?");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
  EXPECT_TRUE(Shows("Location services"));
  Press("esc");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::GameDashboard);
  EXPECT_TRUE(Shows("Brann Oakheart - Kaar"));

  struct Case {
    const char* key;
    velko::ScreenID screen;
  };
  for (const Case& c : {Case{"s", internal::route::Shop}, Case{"b", internal::route::Bank},
                        Case{"m", internal::route::Mailbox}, Case{"a", internal::route::AuctionMenu}}) {
    SCOPED_TRACE(c.key);
    SwitchTo(internal::route::Dashboard);
    Press("l");
    Press(c.key);
    EXPECT_EQ(velko::CurrentScreen, c.screen);
    Press("esc");
    // Returning from a service screen finds the menu closed and the full help hidden.
    EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::GameDashboard) << "the normal state on return";
    EXPECT_FALSE(tipwell::ShowAll);
  }
}

TEST_F(DashboardTest, ServicesMenuWithoutFeaturesOffersNothing) {
  // Location 3 has no services, so the menu opens empty.
  PatchCharacter(1, {{"LocationID", 3}});
  SwitchTo(internal::route::Dashboard);
  Press("l");
  EXPECT_TRUE(Shows("Location services"));
  EXPECT_FALSE(Shows("bank"));
  EXPECT_FALSE(Shows("tavern"));
  ClearRequests();
  // No service key leaves the screen, sends a request or closes the menu.
  for (const char* k : {"a", "b", "t", "r", "s", "m"}) {
    Press(k);
    EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard) << k;
  }
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::LocationServices);
}

TEST_F(DashboardTest, TavernServices) {
  // "t" sleeps in the tavern and sets the respawn location, and "r" pays to refill HP and MP. Each
  // closes the menu.
  PatchCharacter(1, {{"LocationID", 2}, {"RespawnLocationID", 1}});  // a village with a tavern and a mailbox
  SwitchTo(internal::route::Dashboard);
  Press("l");
  EXPECT_TRUE(Shows("regen HP and MP"));
  EXPECT_FALSE(Shows("bank"));
  Press("t");
  EXPECT_EQ(RequestsTo("POST", "/location/tavern/sleep").size(), 1u);
  EXPECT_TRUE(Shows("New respawn location set !"));
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::GameDashboard);

  Press("l");
  Press("r");
  EXPECT_TRUE(Shows("HP and MP fully regenerated !"));
  EXPECT_TRUE(Shows("HP (100/100)"));
  // The regen took 20 from the 12500 shown on entry.
  EXPECT_TRUE(Shows("12480 Ǥ"));

  ASSERT_TRUE(Next("POST", "/location/tavern/regen", {400, R"({"Errors":[{"Message":"Not enough money"}]})"}));
  Press("l");
  Press("r");
  EXPECT_TRUE(Shows("Not enough money"));
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::GameDashboard) << "closed all the same";

  // A 202 is not a success answer, so the generic text replaces the earlier success notice.
  ASSERT_TRUE(Next("POST", "/location/tavern/sleep", {202, ""}));
  Press("l");
  Press("t");
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_FALSE(Shows("New respawn location set !"));
}

TEST_F(DashboardTest, OtherPlayersCannotDriveTheTerminal) {
  // The literal is split so that "ann" is not read as further hex digits of the escape before it.
  PatchCharacter(3, {{"FirstName",
                      "Br\x1b]0;pwned\x07"
                      "ann"}});
  json world = json::parse(World());
  world["chat"].push_back({{"Timestamp", "2026-12-14T09:20:00Z"},
                           {"Name", "Evil\x1b[2J"},
                           {"Message", "hi\x1b[31m there\xc2\x9b"},
                           {"LocationName", ""}});
  PatchWorld(json{{"chat", world["chat"]}});
  SwitchTo(internal::route::Dashboard);
  // The rendered frame must carry none of the control sequences sent in names or messages, nor the
  // bell.
  const std::string drawn = velko::Render();
  for (const char* sequence : {"\x1b]", "\x1b[2J", "\x1b[31m", "\xc2\x9b", "\a"})
    EXPECT_EQ(drawn.find(sequence), std::string::npos) << sequence;
  // Only the escape bytes are dropped, and the printable characters around them stay in the line.
  EXPECT_TRUE(Shows("Evil[2J - hi[31m there"));
}

}  // namespace
}  // namespace hometest

namespace hometest {
namespace {

// Server times at the ends of what the protocol holds must show their own date, not an overflowed one.
TEST_F(DashboardTest, EventTimesOfAnyYearShowTheirDate) {
  // The first and last instants that a four-digit year holds are each drawn with their own date.
  PatchCharacter(1,
                 nlohmann::json{{"EventLog",
                                 {{{"Timestamp", "0001-01-01T00:00:00Z"}, {"Order", 1}, {"Value", "The first day."}},
                                  {{"Timestamp", "9999-12-31T23:59:00Z"}, {"Order", 2}, {"Value", "The last day."}}}}});
  SwitchTo(internal::route::Dashboard);
  EXPECT_TRUE(Shows("01.01.0001 00:00 - The first day.")) << Frame();
  EXPECT_TRUE(Shows("31.12.9999 23:59 - The last day.")) << Frame();
}

// Around the limits of a nanosecond clock, and a leap second, which must not cost the rest of the log.
TEST_F(DashboardTest, EventTimesNearClockLimitsAndALeapSecondShowTheirDate) {
  const struct {
    const char* time;
    const char* shown;
  } cases[] = {
      {"1677-09-21T00:12:43Z", "21.09.1677 00:12 - entry 1"},
      {"2262-04-11T23:47:16Z", "11.04.2262 23:47 - entry 2"},
      {"2263-01-01T00:00:00Z", "01.01.2263 00:00 - entry 3"},
      {"2016-12-31T23:59:60Z", "31.12.2016 23:59 - entry 4"},
  };
  nlohmann::json log = nlohmann::json::array();
  int order = 0;
  for (const auto& c : cases) {
    ++order;
    log.push_back({{"Timestamp", c.time}, {"Order", order}, {"Value", "entry " + std::to_string(order)}});
  }
  PatchCharacter(1, nlohmann::json{{"EventLog", log}});
  SwitchTo(internal::route::Dashboard);
  // Every entry is checked, so a time that could not be shown must not drop the entries after it.
  for (const auto& c : cases) EXPECT_TRUE(Shows(c.shown)) << c.time << "\n" << Frame();
}

// A name of any length from the server: every box the dashboard draws stays closed, after a key as on
// entry.
TEST_F(DashboardTest, AVeryLongNameKeepsEveryBoxClosed) {
  SetWindowSize(80, 24);
  // A first name of 1,048,576 letters is far wider than the 80-column window.
  PatchCharacter(1, {{"FirstName", std::string(std::size_t{1} << 20, 'A')}});
  SwitchTo(internal::route::Dashboard);
  // A key redraws the dashboard, so boxes are checked after a keypress as well as on entry.
  Press("tab");
  const auto cells = Cells();
  auto at = [&cells](std::size_t r, std::size_t c) -> const std::string& { return cells[r][c].grapheme; };
  int corners = 0;
  for (std::size_t r = 0; r < cells.size(); ++r) {
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      // From each top-left corner, the scan walks right along the row to the first top-right
      // corner and down the column to the first bottom-left corner. The bottom-right corner must
      // sit where those two meet.
      if (at(r, c) != "╭") continue;
      ++corners;
      std::size_t right = c + 1;
      while (right < cells[r].size() && at(r, right) != "╮") ++right;
      std::size_t bottom = r + 1;
      while (bottom < cells.size() && at(bottom, c) != "╰") ++bottom;
      EXPECT_TRUE(right < cells[r].size() && bottom < cells.size() && at(bottom, right) == "╯")
          << "the box opened at row " << r << ", column " << c << " is not closed\n"
          << Frame();
    }
  }
  // At least one box must be found; without it, the scan above would pass without checking
  // anything.
  EXPECT_GT(corners, 0) << Frame();
}

}  // namespace
}  // namespace hometest
