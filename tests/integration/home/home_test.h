#pragma once
// The home screens on the harness: the dashboard, the chat and the full event log are real, the
// screens they open are recorders; logged in as the player, in a 150x60 window.
#include <nlohmann/json.hpp>

#include <cstdint>

#include "screen/chat/screen.h"
#include "screen/dashboard/screen.h"
#include "screen/logfull/screen.h"
#include "support/harness.h"

namespace hometest {

using nlohmann::json;

class HomeTest : public testsupport::Harness {
 public:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    SetWindowSize(150, 60);
    dashboard_ = Register(internal::route::Dashboard, screen::dashboard::New());
    chat_ = Register(internal::route::Chat, screen::chat::New());
    logfull_ = Register(internal::route::LogFull, screen::logfull::New());
    Record({internal::route::CharacterSelection, internal::route::CharacterLocationList, internal::route::SendFeedback,
            internal::route::Travel, internal::route::Activity, internal::route::Fight, internal::route::Craft,
            internal::route::Inventory, internal::route::CharacterSheet, internal::route::Npc,
            internal::route::LocationInfo, internal::route::ScriptExplorer, internal::route::UserSettings,
            internal::route::Shop, internal::route::Bank, internal::route::Mailbox, internal::route::AuctionMenu});
    LogIn();
  }

 protected:
  void giveTask(double hoursLeft, const std::string& title = "Mine copper") {
    PatchCharacter(1, {{"Task", {{"Title", title}, {"HoursLeft", hoursLeft}, {"Reward", json::array()}}}});
  }

  // What the tests read of the dashboard and of the full log.
  std::uint64_t dashboardTag() const { return screen::dashboard::detail::TickerTag(*dashboard_); }
  const widget::runningtask::Widget& runningTask() const { return screen::dashboard::detail::RunningTask(*dashboard_); }
  const widget::simplelogviewer::Widget& eventLog() const { return screen::dashboard::detail::EventLog(*dashboard_); }
  const widget::simplelogviewer::Widget& chatLog() const { return screen::dashboard::detail::ChatLog(*dashboard_); }
  const widget::simplelogviewer::Widget& fullLog() const { return screen::logfull::detail::Log(*logfull_); }

 public:
  velko::ScreenPtr dashboard_;
  velko::ScreenPtr chat_;
  velko::ScreenPtr logfull_;
};

}  // namespace hometest
