#pragma once
// The home screens on the harness: the dashboard, the chat and the full event log are real, the
// screens they open are recorders; logged in as the player, in a 150x60 window.
#include <nlohmann/json.hpp>

#include "screen/chat/screen.h"
#include "screen/dashboard/screen.h"
#include "screen/logfull/screen.h"
#include "support/harness.h"

namespace hometest {

using nlohmann::json;

class HomeTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    SetWindowSize(150, 60);
    dashboard_ = Register("dashboard", screen::dashboard::New());
    chat_ = Register("chat", screen::chat::New());
    logfull_ = Register("logfull", screen::logfull::New());
    Record({"characterselection", "characterlocationlist", "sendfeedback", "travel", "activity", "fight", "craft",
            "inventory", "charactersheet", "npc", "locationinfo", "scriptexplorer", "usersettings", "shop", "bank",
            "mailbox", "ahmenu"});
    LogIn();
  }

  void giveTask(double hoursLeft, const std::string& title = "Mine copper") {
    PatchCharacter(1, {{"Task", {{"Title", title}, {"HoursLeft", hoursLeft}, {"Reward", json::array()}}}});
  }

  std::shared_ptr<screen::dashboard::Screen> dashboard_;
  std::shared_ptr<screen::chat::Screen> chat_;
  std::shared_ptr<screen::logfull::Screen> logfull_;
};

}  // namespace hometest
