// The full event log: the dashboard's lines on the whole window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home_test.h"

namespace hometest {
namespace {

using LogFullTest = HomeTest;

TEST_F(LogFullTest, OpensWithTheDashboardsLinesAndGoesBack) {
  SwitchTo("dashboard");
  ClearRequests();
  Press("enter");
  ASSERT_EQ(velko::CurrentScreen, "logfull");
  EXPECT_EQ(logfull_->Log().GetContent(), dashboard_->EventLog().GetContent());
  EXPECT_TRUE(Shows("Events"));
  EXPECT_TRUE(Shows("14.12.2026 09:30 - You mined 12 Copper Ore."));
  EXPECT_TRUE(Shows("No running task"));
  EXPECT_TRUE(RequestsTo("GET", "/character/eventLog").empty()) << "no request of its own";

  Press("esc");
  ASSERT_EQ(velko::CurrentScreen, "dashboard");
  EXPECT_EQ(RequestsTo("GET", "/character/eventLog").at(0).Query("lastTimestamp"), "");
  // Leaving for another screen hands over nothing.
  Press("i");
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, "dashboard");
}

TEST_F(LogFullTest, AnythingButAListGoesStraightBack) {
  SwitchTo("inventory");
  SwitchTo("logfull");
  EXPECT_EQ(velko::CurrentScreen, "inventory");
}

TEST_F(LogFullTest, AnEmptyListStillOpens) {
  velko::CurrentScreen = "logfull";
  Run(logfull_->OnEnter(std::vector<std::string>{}));
  EXPECT_TRUE(Shows("Events"));
  EXPECT_TRUE(logfull_->Log().GetContent().empty());
}

TEST_F(LogFullTest, LongLogsOpenAtTheEndAndScroll) {
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) lines.push_back("event " + std::to_string(i));
  velko::PreviousScreen = "inventory";
  velko::CurrentScreen = "logfull";
  Run(logfull_->OnEnter(lines));
  EXPECT_TRUE(Shows("event 199"));
  EXPECT_FALSE(Shows("event 0\n"));
  EXPECT_TRUE(Shows("↑"));
  EXPECT_FALSE(Shows("↓"));
  const int bottom = logfull_->Log().YOffset();
  Press("up");
  EXPECT_EQ(logfull_->Log().YOffset(), bottom - 1);
  EXPECT_TRUE(Shows("↓"));
  // The minute tick refreshes only the task.
  ClearRequests();
  Tick(0);
  std::vector<std::string> paths;
  for (const auto& r : Requests()) paths.push_back(r.path);
  EXPECT_EQ(paths, std::vector<std::string>{"/task/running"});
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, "inventory");
}

}  // namespace
}  // namespace hometest
