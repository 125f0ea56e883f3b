// Loads that expect a record against answers that carry none: a proxy's HTML page, an empty body, JSON
// null, a 500 without a message, a 204. Each must give what the load makes of "none" (JSON null is an
// empty list) or the failure, never a record with every field zero on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/route/route.h"
#include "screen/auctionhouse/buy/screen.h"
#include "screen/auctionhouse/menu/screen.h"
#include "screen/characterinspector/screen.h"
#include "screen/dashboard/screen.h"
#include "screen/inventory/screen.h"
#include "screen/mailbox/screen.h"
#include "support/harness.h"

namespace loadstest {
namespace {

using nlohmann::json;

constexpr const char* unexpected = "Unexpected server response";

class LoadsTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    SetWindowSize(150, 60);
    Register(internal::route::Dashboard, screen::dashboard::New());
    Register(internal::route::Inventory, screen::inventory::New());
    Register(internal::route::AuctionMenu, screen::auctionhouse::menu::New());
    Register(internal::route::AuctionBuy, screen::auctionhouse::buy::New());
    Register(internal::route::Mailbox, screen::mailbox::New());
    Register(internal::route::CharacterInspector, screen::characterinspector::New());
    listScreen = Register(internal::route::CharacterLocationList, std::make_shared<ListScreen>());
    Record({internal::route::CharacterSelection, internal::route::Chat, internal::route::LogFull,
            internal::route::SendFeedback, internal::route::Travel, internal::route::Activity, internal::route::Fight,
            internal::route::Craft, internal::route::CharacterSheet, internal::route::Npc,
            internal::route::LocationInfo, internal::route::ScriptExplorer, internal::route::UserSettings,
            internal::route::Shop, internal::route::Bank, internal::route::AuctionManage, internal::route::AuctionSell,
            internal::route::MailReader, internal::route::MailEditor});
    LogIn();
  }

  // Enters the inspector the way the list of characters does: with the chosen ID as its exit value.
  void inspect(std::uint64_t id) {
    SwitchTo(internal::route::CharacterLocationList);
    listScreen->exitParam = id;
    SwitchTo(internal::route::CharacterInspector);
  }

  void enterAuctions() {
    SwitchTo(internal::route::AuctionMenu);
    Press("b");
  }

  class ListScreen : public testsupport::Recorder {
   public:
    std::any OnExit() override { return exitParam; }
    std::any exitParam;
  };

  std::shared_ptr<ListScreen> listScreen;
};

struct BadAnswer {
  const char* name;
  testsupport::Answer answer;
  bool null;  // JSON null: a list load reads it as an empty list
};

struct Road {
  const char* name;
  const char* path;  // the load under test, always a GET
  std::function<void()> show;
  std::function<void()> reload;
  std::string shown;  // a text of the data that the first load put on screen
  bool task = false;  // a running-task box: a failure leaves it without a task and says so in the log only
  bool list = false;  // the load is of a list (the auctions come in a record with the count)
};

TEST_F(LoadsTest, AnAnswerWithoutARecordIsNeverShownAsOne) {
  const BadAnswer answers[] = {
      {"200 text/html", {200, "<html><body><h1>502 Bad Gateway</h1></body></html>", 1, "text/html"}, false},
      {"200 empty", {200, "", 1, ""}, false},
      {"200 empty JSON", {200, "", 1, "application/json"}, false},
      {"200 null", {200, "null"}, true},
      {"500 without a message", {500, "", 1, ""}, false},
      {"204", {204, "", 1, ""}, false},
  };
  const Road roads[] = {
      {"character info", "/character/info", [this] { SwitchTo(internal::route::Dashboard); },
       [this] { SwitchTo(internal::route::Dashboard); }, "Aldric Venn"},
      {"inventory", "/inventory/full", [this] { SwitchTo(internal::route::Inventory); },
       [this] { SwitchTo(internal::route::Inventory); }, "Copper Ore"},
      {"running task", "/task/running",
       [this] {
         PatchCharacter(1, {{"Task", {{"Title", "Chop birch"}, {"HoursLeft", 1.5}, {"Reward", json::array()}}}});
         SwitchTo(internal::route::Dashboard);
       },
       [this] { SwitchTo(internal::route::Dashboard); }, "Chop birch", true},
      {"auctions", "/auction/all", [this] { enterAuctions(); }, [this] { enterAuctions(); }, "Iron Sword"},
      {"mail", "/mail/all", [this] { SwitchTo(internal::route::Mailbox); },
       [this] { SwitchTo(internal::route::Mailbox); }, "Copper deal", false, true},
      {"inspected character's task", "/task/inspect", [this] { inspect(3); }, [this] { inspect(3); }, "Mine copper",
       true},
  };
  for (const Road& road : roads) {
    for (const BadAnswer& bad : answers) {
      SCOPED_TRACE(std::string(road.name) + ", " + bad.name);
      road.show();
      ASSERT_TRUE(Shows(road.shown)) << Frame();
      ASSERT_FALSE(Shows(unexpected)) << Frame();
      ASSERT_TRUE(Next("GET", road.path, bad.answer));
      log_.clear();
      road.reload();
      ASSERT_EQ(RequestsTo("GET", road.path).size(), 2u);
      ClearRequests();
      const std::string frame = Frame();
      const bool gaveNoRecord = std::any_of(log_.begin(), log_.end(), [&road](const std::string& line) {
        return line.find(road.path) != std::string::npos && line.find("gave no record") != std::string::npos;
      });
      if (road.list && bad.null) {
        // The meaning of null for a list: nothing to show, and nothing went wrong.
        EXPECT_EQ(frame.find(unexpected), std::string::npos) << frame;
        EXPECT_EQ(frame.find(road.shown), std::string::npos) << frame;
        EXPECT_FALSE(gaveNoRecord);
      } else if (road.task) {
        // No task, never a task without a title waiting for its claim.
        EXPECT_NE(frame.find("No running task"), std::string::npos) << frame;
        EXPECT_EQ(frame.find("Completed! Waiting for claim!"), std::string::npos) << frame;
        EXPECT_TRUE(gaveNoRecord);
      } else {
        // The failure on the status line over the data shown before.
        EXPECT_NE(frame.find(unexpected), std::string::npos) << frame;
        EXPECT_NE(frame.find(road.shown), std::string::npos) << frame;
        EXPECT_TRUE(gaveNoRecord);
      }
    }
  }
}

}  // namespace
}  // namespace loadstest
