// A player's data never raises the size a screen needs: a running task leaves the script editor at 80x24.
// Below what a screen needs, only its way out acts and the size it names is one at which it draws.
#include <gtest/gtest.h>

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

  void openScriptEditor() {
    SwitchTo(internal::route::Dashboard);
    SwitchTo(internal::route::ScriptExplorer);
    Press("e");
  }
};

TEST_F(DataSizesTest, ARunningTaskLeavesTheScriptEditorAtHome) {
  for (const bool task : {false, true}) {
    SCOPED_TRACE(task ? "task" : "no task");
    if (task) giveTask();
    SetWindowSize(80, 24);
    LogIn();
    openScriptEditor();
    EXPECT_FALSE(tooSmall()) << Frame();
    EXPECT_TRUE(Shows("esc back")) << Frame();
  }
  SetWindowSize(120, 40);
  EXPECT_TRUE(Shows("Chop wood")) << "the task shows where there is room\n" << Frame();
}

TEST_F(DataSizesTest, UnderTheTooSmallViewOnlyItsWayOutActs) {
  SetWindowSize(80, 24);
  openScriptEditor();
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
      openScriptEditor();
    } else {
      SwitchTo(*stop);
    }
    SetWindowSize(20, 6);
    ExpectTooSmallThenDrawsAtTheNamedSize();
  }
}

}  // namespace
