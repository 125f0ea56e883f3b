// The script list: the two views and their counts, activation, delete, the keys into the editor,
// the manual, filtering and the failures of its requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/api/scripts.h"
#include "fixture.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "support/held_refresh.h"
#include "widget/widget.h"

namespace scriptstest {
namespace {

namespace kb = internal::keybind;
using BasicScript = core::data::api::ScriptBasicResponse;

using ScriptListTest = ScriptsTest;

// Entering the list pins its loads in order: the own list, the count, the own list again, then the
// running task. Any change to the entry's loads must update this list. The "(1/5)" text is checked
// as it is drawn.
TEST_F(ScriptListTest, EntryShowsTheOwnScriptsTheirCountAndTheActiveMark) {
  OpenList();
  EXPECT_EQ(Paths(),
            (std::vector<std::string>{"GET /script/own", "GET /script/count", "GET /script/own", "GET /task/running"}));
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptExplorer);
  // The list was entered from the dashboard, so the dashboard is recorded as the screen to go back
  // to.
  EXPECT_EQ(velko::PreviousScreen, internal::route::Dashboard);
  EXPECT_TRUE(Shows("My scripts (1/5)"));
  EXPECT_TRUE(Visible(kb::KeyD));
  // The whole 120x40 frame is compared with the stored "scriptexplorer" frame, so any layout
  // change in the list must update that frame.
  ExpectFrame("scriptexplorer", {.width = 120, .height = 40});
}

TEST_F(ScriptListTest, TabTogglesOwnAndPublicViewsAndHidesDeleteInThePublicOne) {
  OpenList();
  ClearRequests();
  Press("tab");
  // Switching to the public view sends one request, GET /script/public, and asks for no count.
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /script/public"});
  EXPECT_TRUE(Shows("Public scripts"));
  EXPECT_TRUE(Shows("Berserker"));
  EXPECT_TRUE(Shows("Author : rival"));
  EXPECT_FALSE(Shows("Secret plan")) << "another player's private script";
  // Careful fighter is the player's own and active, in this view too.
  EXPECT_TRUE(Shows("Active"));
  EXPECT_FALSE(Visible(kb::KeyD));
  EXPECT_FALSE(Shows("d delete"));
  // With the binding hidden, "d" is refused as well and opens no confirm dialog.
  Press("d");
  EXPECT_FALSE(velko::CurrentDialog.has_value());

  // The manual gives the context back with every key visible; the public view hides "d" again.
  Press("f1");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentDialog->DialogID, internal::route::dialog::Manual);
  Press("esc");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ScriptExplorer);
  // After the manual closes, the public view hides "d" again rather than keeping every key
  // visible.
  EXPECT_FALSE(Visible(kb::KeyD));

  ClearRequests();
  Press("tab");
  // Back on the own view, the count is reloaded before the own list, so the "(1/5)" figure is
  // fresh after each switch.
  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /script/count", "GET /script/own"}));
  EXPECT_TRUE(Shows("My scripts (1/5)"));
  EXPECT_TRUE(Visible(kb::KeyD));
}

TEST_F(ScriptListTest, RowsShowOwnerOrVisibility) {
  // The world's scripts are replaced by two. The first is private and owned by account 1, under
  // CarefulID. The second belongs to account 9, is public and has an empty author name.
  PatchWorld({{"scripts",
               {{{"ID", CarefulID},
                 {"OwnerAccountID", 1},
                 {"Name", "Mine"},
                 {"Description", "Private one"},
                 {"AuthorName", "player"},
                 {"IsPrivate", true},
                 {"Rules", json::array()}},
                {{"ID", BerserkerID},
                 {"OwnerAccountID", 9},
                 {"Name", "Orphan"},
                 {"Description", ""},
                 {"AuthorName", ""},
                 {"IsPrivate", false},
                 {"Rules", json::array()}}}}});
  OpenList();
  EXPECT_TRUE(Shows("Private"));
  // The active mark stays on the script with CarefulID even though it is renamed "Mine", so the
  // mark follows the ID.
  EXPECT_TRUE(Shows("Active"));
  Press("tab");
  // An empty author name is drawn as "deleted user".
  EXPECT_TRUE(Shows("Author : deleted user"));
  EXPECT_FALSE(Shows("Mine")) << "private scripts are not public";
}

TEST_F(ScriptListTest, DeleteAsksThenDeletesAndRecounts) {
  OpenList();
  Press("d");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(velko::CurrentDialog->DialogID, internal::route::dialog::ScriptDeleteConfirm);
  EXPECT_TRUE(Shows("Are you sure you want to delete")) << Frame();
  ClearRequests();
  // Answering "n" closes the dialog, sends no delete and keeps the row.
  Press("n");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(RequestsTo("POST", "/script/delete").empty());
  EXPECT_TRUE(Shows("Careful fighter"));

  // The tag is read before the confirmed delete, so the test can show that closing the dialog
  // starts a new tick chain with a larger tag.
  const auto tag = screen::scriptexplorer::detail::TickerTag(*explorer_);
  Press("d");
  Press("y");
  EXPECT_GT(screen::scriptexplorer::detail::TickerTag(*explorer_), tag) << "the tick chain restarts after a dialog";
  const auto deleted = RequestsTo("POST", "/script/delete");
  ASSERT_EQ(deleted.size(), 1u);
  // The delete request's body carries only the script's ID.
  EXPECT_EQ(Body(deleted[0]), json({{"ID", CarefulID}}));
  EXPECT_TRUE(Shows("Script successfully deleted !"));
  // The count drops to 0/5, so a successful delete recounts instead of only removing the row.
  EXPECT_TRUE(Shows("My scripts (0/5)"));
  EXPECT_FALSE(Shows("Careful fighter"));
}

TEST_F(ScriptListTest, FailedDeleteChangesNothing) {
  struct Case {
    const char* name;
    testsupport::Answer answer;
    const char* shown;
  };
  // A 204 with no body is not taken as success: it shows the generic message like any status the
  // client does not expect.
  const std::vector<Case> cases{
      {"server refuses", {400, R"({"Errors":[{"Message":"Script is in use"}]})"}, "Script is in use"},
      {"status without message", {204, ""}, "Unexpected server response"},
  };
  OpenList();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Next arms one answer for the next POST /script/delete, so each case fails exactly once.
    ASSERT_TRUE(Next("POST", "/script/delete", c.answer));
    ClearRequests();
    Press("d");
    Press("y");
    EXPECT_TRUE(Shows(c.shown));
    EXPECT_TRUE(Shows("My scripts (1/5)"));
    EXPECT_TRUE(Shows("Careful fighter"));
    // A failed delete triggers no reload of the own list, and the count and row stay as they were.
    EXPECT_TRUE(RequestsTo("GET", "/script/own").empty());
  }
}

TEST_F(ScriptListTest, ActivationHandsItsWarningToTheDashboard) {
  // With only "slash" offered to the character, activating Careful fighter draws the warning
  // checked below.
  PatchWorld({{"availableAbilityCodes", {"slash"}}});
  OpenList();
  Press("enter");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
  EXPECT_EQ(Body(RequestsTo("POST", "/script/setActive").at(0)), json({{"ID", CarefulID}}));
  // The warning reaches the dashboard as its entry parameter, a StatusMessageParam. Recorded gives
  // the last parameter the dashboard received.
  const auto* status = std::any_cast<widget::StatusMessageParam>(&Recorded(internal::route::Dashboard).lastParam);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Content, "Some abilities of this script are not available to your character");
  EXPECT_EQ(status->Type, widget::MessageWarning);
}

TEST_F(ScriptListTest, ActivationWithoutWarningHandsTheDashboardNoMessage) {
  OpenList();
  Press("tab");
  Press("down");  // Berserker, only slash
  Press("enter");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
  EXPECT_EQ(std::any_cast<widget::StatusMessageParam>(&Recorded(internal::route::Dashboard).lastParam), nullptr);
  // The world's character now holds Berserker's ID as its script, matched as the text stored in
  // the world's JSON.
  EXPECT_NE(World().find(R"("ScriptID":"EREREREREREREREREREREQ==")"), std::string::npos);
}

TEST_F(ScriptListTest, FailedActivationStays) {
  struct Case {
    const char* name;
    testsupport::Answer answer;
    const char* shown;
  };
  // A 202 with a body that reports success still counts as unexpected, so the screen stays on the
  // list.
  const std::vector<Case> cases{
      {"refused", {400, R"({"Errors":[{"Message":"Not now"}]})"}, "Not now"},
      {"status without message",
       {202, R"({"ScriptActivated":true,"WarningMessage":""})"},
       "Unexpected server response"},
  };
  OpenList();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Next("POST", "/script/setActive", c.answer));
    Press("enter");
    EXPECT_EQ(CurrentScreen(), internal::route::ScriptExplorer);
    EXPECT_TRUE(Shows(c.shown));
  }
  // Any key clears the status line.
  Press("down");
  EXPECT_FALSE(Shows("Unexpected server response"));
}

TEST_F(ScriptListTest, KeysIntoTheEditorHandOnWhatItOpens) {
  // Record keeps the last parameter the editor is entered with, and the same record is read across
  // all three cases.
  auto editor = Record(internal::route::ScriptEditor);
  struct Case {
    const char* key;
    bool record;
    bool duplicated;
  };
  for (const Case& c : std::vector<Case>{{"n", false, false}, {"e", true, false}, {"c", true, true}}) {
    SCOPED_TRACE(c.key);
    OpenList();
    Press(c.key);
    ASSERT_EQ(CurrentScreen(), internal::route::ScriptEditor);
    const auto* script = std::any_cast<BasicScript>(&editor->lastParam);
    // "n" hands the editor no parameter at all. "e" and "c" hand the selected script, and only "c"
    // marks it as duplicated.
    if (!c.record) {
      EXPECT_FALSE(editor->lastParam.has_value());
      continue;
    }
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->Name, "Careful fighter");
    EXPECT_TRUE(script->IsEditable);
    EXPECT_EQ(script->IsDuplicated, c.duplicated);
    // The editor's way back leads to the list, whose "esc" still goes home.
    Press("esc");
    ASSERT_EQ(CurrentScreen(), internal::route::ScriptExplorer);
    // The second esc shows the list still returns home after a round trip through the editor.
    Press("esc");
    EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
  }
}

TEST_F(ScriptListTest, AnEmptyListOffersOnlyANewScript) {
  Record(internal::route::ScriptEditor);
  PatchWorld({{"scripts", json::array()}});
  OpenList();
  EXPECT_TRUE(Shows("My scripts (0/5)"));
  ClearRequests();
  // With no rows, e, c, d and enter open nothing and send nothing, because each needs a selected
  // script. "n" needs none.
  for (const char* key : {"e", "c", "d", "enter"}) {
    Press(key);
    EXPECT_EQ(CurrentScreen(), internal::route::ScriptExplorer) << key;
    EXPECT_FALSE(velko::CurrentDialog.has_value()) << key;
  }
  EXPECT_TRUE(Requests().empty());
  Press("n");
  EXPECT_EQ(CurrentScreen(), internal::route::ScriptEditor);
}

TEST_F(ScriptListTest, KeysAreTypedWhileFiltering) {
  Record(internal::route::ScriptEditor);
  OpenList();
  Press("tab");
  Press("/");
  // While the filter is being typed, these letters go into the filter text instead of acting as
  // keys.
  Type("nectf");  // none of these letters may act
  EXPECT_EQ(CurrentScreen(), internal::route::ScriptExplorer);
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(Shows("Public scripts"));
  Press({"backspace", "backspace", "backspace", "backspace", "backspace"});
  Type("bers");
  Press("enter");
  EXPECT_TRUE(RequestsTo("POST", "/script/setActive").empty()) << "enter applies the filter";
  EXPECT_FALSE(Shows("Careful fighter"));
  // With the filter applied, keys act on the filtered row; esc only clears the filter.
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::ScriptExplorer);
  EXPECT_TRUE(Shows("Careful fighter"));
  // With "ber" applied as the filter, "c" copies the filtered row, Berserker, rather than the
  // first row of the full list.
  Press({"/", "b", "e", "r", "enter", "c"});
  ASSERT_EQ(CurrentScreen(), internal::route::ScriptEditor);
  const auto* script = std::any_cast<BasicScript>(&Recorded(internal::route::ScriptEditor).lastParam);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->Name, "Berserker");
  EXPECT_TRUE(script->IsDuplicated);
}

TEST_F(ScriptListTest, FailedLoadsShowTheirErrors) {
  // Only the count fails here. It shows 0/0 with the generic message while the own rows still
  // load.
  ASSERT_TRUE(Next("GET", "/script/count", {500, ""}));
  OpenList();
  EXPECT_TRUE(Shows("My scripts (0/0)"));
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_TRUE(Shows("Careful fighter"));

  // A failed public load shows the server's own message and keeps the rows already drawn.
  ASSERT_TRUE(Next("GET", "/script/public", {503, R"({"Errors":[{"Message":"Try later"}]})"}));
  Press("tab");
  EXPECT_TRUE(Shows("Try later"));
  EXPECT_TRUE(Shows("Careful fighter")) << "the rows stay";
}

TEST_F(ScriptListTest, AnErrorHandedInIsShownUnlessALaterRequestFails) {
  // The screen is set by hand and OnEnter is run directly with an error, as the editor hands back
  // when a script cannot be opened.
  velko::CurrentScreen = internal::route::ScriptExplorer;
  Run(explorer_->OnEnter(internal::helper::Error{"Cannot open selected script"}));
  EXPECT_TRUE(Shows("Cannot open selected script"));
  // The own list is loaded twice on entry (the generic load, then the own view); both fail here.
  ASSERT_TRUE(Next("GET", "/script/own", {.status = 500, .body = "", .repeat = 2}));
  Run(explorer_->OnEnter(internal::helper::Error{"Cannot open selected script"}));
  EXPECT_FALSE(Shows("Cannot open selected script"));
  EXPECT_TRUE(Shows("Unexpected server response"));
}

TEST_F(ScriptListTest, OnlyTheCurrentTickRefreshesTheRunningTask) {
  OpenList();
  const auto tag = screen::scriptexplorer::detail::TickerTag(*explorer_);
  ClearRequests();
  // A tick carrying any tag but the current one is ignored and sends nothing.
  Tick(tag + 3);
  EXPECT_TRUE(Requests().empty());
  PatchCharacter(1, {{"Task", {{"Title", "Mine copper"}, {"HoursLeft", 1.5}, {"Reward", json::array()}}}});
  Tick(tag);
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /task/running"});
  EXPECT_TRUE(Shows("Mine copper"));
  // The current tick asks once for the running task and advances the tag by exactly one.
  EXPECT_EQ(screen::scriptexplorer::detail::TickerTag(*explorer_), tag + 1);
}

// The box's minute refresh asks in the background and shows its answer when it comes back, unless the
// list was entered again meanwhile: that entry's own answer is newer.
TEST_F(ScriptListTest, TheRunningTaskIsTakenInWhenItsAnswerComesBackUnlessTheListWasEnteredAgain) {
  OpenList();
  // tickNow feeds velko::Update a tick with the current tag and returns its command. HeldRefresh
  // holds the refresh's answer until Send delivers it.
  auto tickNow = [this] {
    return velko::Update(velko::TickMsg{{}, screen::scriptexplorer::detail::TickerTag(*explorer_)});
  };
  PatchCharacter(1, {{"Task", {{"Title", "Mine copper"}, {"HoursLeft", 1.5}, {"Reward", json::array()}}}});
  auto held = testsupport::HeldRefresh(tickNow());
  ASSERT_TRUE(held.has_value());
  EXPECT_FALSE(Shows("Mine copper"));
  Send(held);
  EXPECT_TRUE(Shows("Mine copper"));

  PatchCharacter(1, {{"Task", {{"Title", "Chop birch"}, {"HoursLeft", 1.5}, {"Reward", json::array()}}}});
  held = testsupport::HeldRefresh(tickNow());
  ASSERT_TRUE(held.has_value());
  PatchCharacter(1, {{"Task", nullptr}});
  // The list is entered again while the older answer is still held, so that answer is dropped on
  // arrival. The new entry finds no task, so neither title shows.
  OpenList();
  Send(held);
  EXPECT_FALSE(Shows("Chop birch"));
  EXPECT_FALSE(Shows("Mine copper"));
}

}  // namespace
}  // namespace scriptstest
