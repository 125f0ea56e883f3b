// A player's data never raises the size a screen needs: a running task leaves the script editor at 80x24, and what
// a screen holds (attachments, rules, an auction's terms, a long name) asks rows of the preferred size only.
// Below what a screen needs, only its way out acts and the size it names is one at which it draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/screens.h"
#include "internal/route/route.h"
#include "support/harness.h"
#include "velko/toosmall.h"

namespace {

using nlohmann::json;

const std::string name28 = "Polished Granite Whetstone X";                        // 28 letters
const std::string name50 = "Enchanted Everburning Lantern of the Northern Keep";  // 50 letters

class DataSizesTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    app::RegisterScreens();
  }

  [[nodiscard]] bool tooSmall() const { return Shows("The window is too small"); }

  void giveTask() {
    PatchCharacter(1, {{"Task", {{"Title", "Chop wood"}, {"HoursLeft", 1.5}, {"Reward", json::array()}}}});
  }

  // The cases below reach these through the fixture.
 public:
  void OpenScriptEditor() {
    SwitchTo(internal::route::Dashboard);
    SwitchTo(internal::route::ScriptExplorer);
    Press("e");
  }

  // Replaces one list of the world, changed by edit (a merge patch replaces a list whole).
  void EditWorldList(const std::string& key, const std::function<void(json&)>& edit) {
    json list = json::parse(World()).at(key);
    edit(list);
    PatchWorld({{key, list}});
  }
};

// The size named under the too-small view is the same with little and with much of the screen's data.
TEST_F(DataSizesTest, WhatAScreenHoldsNeverRaisesTheSizeItNeeds) {
  struct Case {
    const char* name;
    const char* shownWithMore;  // at 80x24: the state holds the data
    std::function<void(DataSizesTest&, bool more)> open;
  };
  const std::vector<Case> cases = {
      {"attachments of a draft", "1x Oak Plank",
       [](DataSizesTest& t, bool more) {
         t.SwitchTo(internal::route::MailEditor);
         t.Press({"tab", "e", "tab", "tab"});
         t.Press({"a", "right", "enter"});
         if (more) t.Press({"a", "down", "right", "enter", "a", "down", "down", "right", "enter"});
       }},
      {"rules of a script", "••••••",
       [](DataSizesTest& t, bool more) {
         t.EditWorldList("scripts", [more](json& scripts) {
           // One rule, or six.
           json& rules = scripts.at(0).at("Rules");
           const json rule = rules.at(0);
           rules = json::array();
           for (int order = 1; order <= (more ? 6 : 1); ++order) {
             rules.push_back(rule);
             rules.back()["Order"] = order;
           }
         });
         t.OpenScriptEditor();
       }},
      {"terms of an auction and its item's name", "Direct buy",
       [](DataSizesTest& t, bool more) {
         t.EditWorldList("auctions", [more](json& auctions) { auctions.at(0)["DirectBuyPrice"] = more ? 400 : 0; });
         t.EditWorldList("items", [more](json& items) {
           for (json& item : items) {
             if (item.at("ID") == 3) item["Name"] = more ? name50 : "Sword";
           }
         });
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press({"b", "tab", "i"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    velko::Size named[2];
    for (const bool more : {false, true}) {
      // No screen or dialog keeps what the other run left.
      velko::CurrentDialog.reset();
      app::RegisterScreens();
      SetWindowSize(80, 24);
      LogIn();
      c.open(*this, more);
      ASSERT_EQ(Shows(c.shownWithMore), more) << Frame();
      SetWindowSize(20, 6);
      named[more ? 1 : 0] = NamedSize();
      ExpectTooSmallThenDrawsAtTheNamedSize();
    }
    EXPECT_EQ(named[0], named[1]) << named[0].Width << "x" << named[0].Height << " with little, " << named[1].Width
                                  << "x" << named[1].Height << " with more";
  }
}

TEST_F(DataSizesTest, ARunningTaskLeavesTheScriptEditorAtHome) {
  for (const bool task : {false, true}) {
    SCOPED_TRACE(task ? "task" : "no task");
    if (task) giveTask();
    SetWindowSize(80, 24);
    LogIn();
    OpenScriptEditor();
    EXPECT_FALSE(tooSmall()) << Frame();
    EXPECT_TRUE(Shows("esc back")) << Frame();
  }
  SetWindowSize(120, 40);
  EXPECT_TRUE(Shows("Chop wood")) << "the task shows where there is room\n" << Frame();
}

TEST_F(DataSizesTest, UnderTheTooSmallViewOnlyItsWayOutActs) {
  SetWindowSize(80, 24);
  OpenScriptEditor();
  Press("n");
  Type("x");
  SetWindowSize(30, 10);
  ASSERT_TRUE(tooSmall()) << Frame();
  ClearRequests();
  Press("ctrl+s");
  EXPECT_TRUE(RequestsTo("POST", "/script/save").empty()) << "ctrl+s saved under the too-small view";
  EXPECT_TRUE(tooSmall()) << Frame();
}

TEST_F(DataSizesTest, TheSizeNamedIsOneAtWhichTheScreenDraws) {
  const velko::ScreenID* stops[] = {&internal::route::ScriptEditor, &internal::route::MailEditor,
                                    &internal::route::CharacterSheet};
  for (const velko::ScreenID* stop : stops) {
    SCOPED_TRACE(stop->Text());
    SetWindowSize(80, 24);
    if (*stop == internal::route::ScriptEditor) {
      OpenScriptEditor();
    } else {
      SwitchTo(*stop);
    }
    SetWindowSize(20, 6);
    ExpectTooSmallThenDrawsAtTheNamedSize();
  }
}

}  // namespace
