// The full event log: the dashboard's lines on the whole window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home_test.h"
#include "internal/route/route.h"
#include "widget/simplelogviewer/widget.h"

namespace hometest {
namespace {

using LogFullTest = HomeTest;

TEST_F(LogFullTest, OpensWithTheDashboardsLinesAndGoesBack) {
  SwitchTo(internal::route::Dashboard);
  ClearRequests();
  Press("enter");
  ASSERT_EQ(velko::CurrentScreen, internal::route::LogFull);
  EXPECT_EQ(fullLog().GetContent(), eventLog().GetContent());
  EXPECT_TRUE(Shows("Events"));
  EXPECT_TRUE(Shows("14.12.2026 09:30 - You mined 12 Copper Ore."));
  EXPECT_TRUE(Shows("No running task"));
  EXPECT_TRUE(RequestsTo("GET", "/character/eventLog").empty()) << "no request of its own";

  Press("esc");
  ASSERT_EQ(velko::CurrentScreen, internal::route::Dashboard);
  EXPECT_EQ(RequestsTo("GET", "/character/eventLog").at(0).Query("lastTimestamp"), "");
  // Leaving for another screen hands over nothing.
  Press("i");
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
}

TEST_F(LogFullTest, AnythingButAListGoesStraightBack) {
  SwitchTo(internal::route::Inventory);
  SwitchTo(internal::route::LogFull);
  EXPECT_EQ(velko::CurrentScreen, internal::route::Inventory);
}

TEST_F(LogFullTest, AnEmptyListStillOpens) {
  velko::CurrentScreen = internal::route::LogFull;
  Run(logfull_->OnEnter(std::vector<std::string>{}));
  EXPECT_TRUE(Shows("Events"));
  EXPECT_TRUE(fullLog().GetContent().empty());
}

TEST_F(LogFullTest, LongLogsOpenAtTheEndAndScroll) {
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) lines.push_back("event " + std::to_string(i));
  velko::PreviousScreen = internal::route::Inventory;
  velko::CurrentScreen = internal::route::LogFull;
  Run(logfull_->OnEnter(lines));
  EXPECT_TRUE(Shows("event 199"));
  EXPECT_FALSE(Shows("event 0\n"));
  // The marks in the frame's last column (the help line names the arrow keys too).
  EXPECT_TRUE(Shows("↑│"));
  EXPECT_FALSE(Shows("↓│"));
  const int bottom = fullLog().YOffset();
  Press("up");
  EXPECT_EQ(fullLog().YOffset(), bottom - 1);
  EXPECT_TRUE(Shows("↓│"));
  // The minute tick refreshes only the task.
  ClearRequests();
  Tick(0);
  std::vector<std::string> paths;
  for (const auto& r : Requests()) paths.push_back(r.path);
  EXPECT_EQ(paths, std::vector<std::string>{"/task/running"});
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Inventory);
}

}  // namespace
}  // namespace hometest

namespace hometest {
namespace {

// The help names the keys that work here (esc among them), not the dashboard's, in every language.
TEST_F(LogFullTest, ItsHelpIsTheKeysItHas) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"en", "scroll up", "back"},
      {"de", "nach oben blättern", "zurück"},
      {"fr", "défiler vers le haut", "retour"},
  };
  for (const auto& [lang, up, back] : cases) {
    SCOPED_TRACE(lang);
    SetLanguage(lang);
    SwitchTo(internal::route::Dashboard);
    Press("enter");
    ASSERT_EQ(velko::CurrentScreen, internal::route::LogFull);
    EXPECT_TRUE(Shows(std::string("↑/k ") + up)) << Frame();
    EXPECT_TRUE(Shows(std::string("esc ") + back)) << Frame();
    EXPECT_TRUE(Shows("ctrl+c")) << Frame();
    EXPECT_FALSE(Shows("space")) << "the dashboard's keys are gone";
    Press("esc");
    EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::GameDashboard);
  }
}

TEST_F(LogFullTest, TheMoveKeysOfItsHelpScroll) {
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) lines.push_back("event " + std::to_string(i));
  velko::PreviousScreen = internal::route::Inventory;
  velko::CurrentScreen = internal::route::LogFull;
  Run(logfull_->OnEnter(lines));
  const int bottom = fullLog().YOffset();
  Press("k");
  EXPECT_EQ(fullLog().YOffset(), bottom - 1);
  Press("j");
  EXPECT_EQ(fullLog().YOffset(), bottom);
}

}  // namespace
}  // namespace hometest
