#pragma once
// The activities and crafting screens on the harness, opened from the real dashboard as the player
// (Aldric Venn in Eldmoor, no task running), in a 120x40 window.
#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "platform/runtime/msg.h"

#include "screen/activity/screen.h"
#include "screen/craft/screen.h"
#include "screen/dashboard/screen.h"
#include "support/harness.h"

namespace activitiestest {

using nlohmann::json;

// A named key for a row fed directly.
inline platform::runtime::KeyMsg Key(std::string name) {
  platform::runtime::KeyMsg key;
  key.Text = std::move(name);
  return key;
}

class ActivitiesTest : public testsupport::Harness {
 public:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    Register(internal::route::Dashboard, screen::dashboard::New());
    activity_ = Register(internal::route::Activity, screen::activity::New());
    craft_ = Register(internal::route::Craft, screen::craft::New());
    Record({internal::route::Fight, internal::route::Travel});
    LogIn();
  }

  // From the dashboard with its key, as the player gets there.
  void Open(const char* key, const velko::ScreenID& screenID) {
    SwitchTo(internal::route::Dashboard);
    Press(key);
    ASSERT_EQ(CurrentScreen(), screenID);
  }
  void OpenActivities() { Open("a", internal::route::Activity); }
  void OpenCrafts() { Open("c", internal::route::Craft); }

  // A skill record as the server sends it.
  static json Skill(int id, const std::string& name) {
    return {{"ID", id},      {"Code", ""}, {"Name", name}, {"Description", ""}, {"IsFightingSkill", false},
            {"MaxLevel", 50}};
  }

  velko::ScreenPtr activity_;
  velko::ScreenPtr craft_;
};

}  // namespace activitiestest
