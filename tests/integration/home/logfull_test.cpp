// The full event log: the dashboard's lines on the whole window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home_fixture.h"

namespace hometest {
namespace {

using LogFullTest = HomeTest;

TEST_F(LogFullTest, OpensWithTheDashboardsLinesAndGoesBack) {
  switchTo("dashboard");
  ASSERT_TRUE(server_->ClearRequests());
  key("enter");
  ASSERT_EQ(velko::CurrentScreen, "logfull");
  EXPECT_EQ(logfull_->Log().GetContent(), dashboard_->EventLog().GetContent());
  EXPECT_TRUE(shows("Events"));
  EXPECT_TRUE(shows("14.12.2026 09:30 - You mined 12 Copper Ore."));
  EXPECT_TRUE(shows("No running task"));
  EXPECT_TRUE(requestsTo("GET", "/character/eventLog").empty()) << "no request of its own";

  key("esc");
  ASSERT_EQ(velko::CurrentScreen, "dashboard");
  EXPECT_EQ(requestsTo("GET", "/character/eventLog").at(0)["query"]["lastTimestamp"], "");
  // Leaving for another screen hands over nothing.
  key("i");
  key("esc");
  EXPECT_EQ(velko::CurrentScreen, "dashboard");
}

TEST_F(LogFullTest, AnythingButAListGoesStraightBack) {
  switchTo("inventory");
  switchTo("logfull");
  EXPECT_EQ(velko::CurrentScreen, "inventory");
}

TEST_F(LogFullTest, AnEmptyListStillOpens) {
  velko::CurrentScreen = "logfull";
  run(logfull_->OnEnter(std::vector<std::string>{}));
  EXPECT_TRUE(shows("Events"));
  EXPECT_TRUE(logfull_->Log().GetContent().empty());
}

TEST_F(LogFullTest, LongLogsOpenAtTheEndAndScroll) {
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) lines.push_back("event " + std::to_string(i));
  velko::PreviousScreen = "inventory";
  velko::CurrentScreen = "logfull";
  run(logfull_->OnEnter(lines));
  EXPECT_TRUE(shows("event 199"));
  EXPECT_FALSE(shows("event 0\n"));
  EXPECT_TRUE(shows("↑"));
  EXPECT_FALSE(shows("↓"));
  const int bottom = logfull_->Log().YOffset();
  key("up");
  EXPECT_EQ(logfull_->Log().YOffset(), bottom - 1);
  EXPECT_TRUE(shows("↓"));
  // The minute tick refreshes only the task.
  ASSERT_TRUE(server_->ClearRequests());
  tick(0);
  std::vector<std::string> paths;
  for (const auto& r : requests()) paths.push_back(r["path"]);
  EXPECT_EQ(paths, std::vector<std::string>{"/task/running"});
  key("esc");
  EXPECT_EQ(velko::CurrentScreen, "inventory");
}

}  // namespace
}  // namespace hometest
