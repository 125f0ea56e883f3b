// The activities screen and its rows: groups by skill, the duration choice, the start and its failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "internal/route/route.h"
#include "widget/activitylistitem/widget.h"

namespace activitiestest {
namespace {

using ActivityTest = ActivitiesTest;

json activity(int id, const std::string& name, const json& skill, const json& durations, int price = 0) {
  return {{"ID", id},       {"Name", name},   {"Description", name + " all day."},
          {"Skill", skill}, {"Price", price}, {"Duration", {{"ID", 1}, {"Name", "Shifts"}, {"Durations", durations}}}};
}

const json oneHour = json::array({{{"ID", 9}, {"Duration", 1.0}}});

TEST_F(ActivityTest, RunsOfOneSkillFormGroupsInTheServersOrder) {
  // Skills 3, 3, 5, 3 and 0: the client never sorts, and skill 0 is "General" whatever its name.
  const json list = json::array(
      {activity(1, "Smelt", Skill(3, "Smithing"), oneHour), activity(2, "Hammer", Skill(3, "Smithing"), oneHour),
       activity(3, "Brew", Skill(5, "Alchemy"), oneHour), activity(4, "Temper", Skill(3, "Smithing"), oneHour),
       activity(5, "Sweep", Skill(0, "Chores"), oneHour)});
  ASSERT_TRUE(Next("GET", "/activity/available", {200, list.dump()}));
  OpenActivities();
  const std::string frame = Frame();
  std::vector<std::size_t> at;
  for (const char* name : {"Smithing", "Alchemy", "Smithing", "General"}) {
    at.push_back(frame.find(name, at.empty() ? 0 : at.back() + 1));
    ASSERT_NE(at.back(), std::string::npos) << name << "\n" << frame;
  }
  EXPECT_EQ(frame.find("Chores"), std::string::npos);

  Press("enter");
  EXPECT_TRUE(Shows("Smelt"));
  EXPECT_TRUE(Shows("Hammer"));
  EXPECT_FALSE(Shows("Temper"));
  Press({"esc", "down", "down", "enter"});
  EXPECT_TRUE(Shows("Temper"));
  EXPECT_FALSE(Shows("Smelt"));
}

TEST_F(ActivityTest, TheChosenDurationIsStartedAndTheDashboardShowsTheTask) {
  OpenActivities();
  EXPECT_EQ(RequestsTo("GET", "/activity/available").size(), 1u);
  for (const char* group : {"Mining", "Swordsmanship", "General"}) EXPECT_TRUE(Shows(group)) << group;

  Press("enter");
  EXPECT_TRUE(Shows("Mine copper"));
  EXPECT_TRUE(Shows("< 30m >"));
  // The choice stays within the three durations.
  struct Step {
    const char* key;
    const char* shown;
  };
  for (const Step& step : {Step{"left", "< 30m >"}, Step{"right", "< 1h >"}, Step{"l", "< 2h >"},
                           Step{"right", "< 2h >"}, Step{"h", "< 1h >"}}) {
    Press(step.key);
    EXPECT_TRUE(Shows(step.shown)) << step.key << " should show " << step.shown << "\n" << Frame();
  }
  Press("enter");
  const auto starts = RequestsTo("POST", "/activity/start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(json::parse(starts[0].body), json({{"ActivityID", 1}, {"DurationID", 2}}));
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
  EXPECT_TRUE(Shows("Mine copper"));
  EXPECT_TRUE(Shows("Remaining time : 1h"));
}

// The server starts the task, then the answer is lost: the player goes home as after a start, where the
// task is read again and the message says to check.
TEST_F(ActivityTest, AStartWhoseAnswerIsLostLeavesForTheDashboardThatReadsTheTask) {
  OpenActivities();
  Press("enter");
  ClearRequests();
  LoseNextAnswer("POST", "/activity/start");
  Press("enter");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
  ExpectReadAgainAfter("POST /activity/start", {"GET /task/running"});
  EXPECT_TRUE(Shows("No answer from Kestrune server: check whether it was done"));
  EXPECT_TRUE(Shows("Mine copper"));
}

TEST_F(ActivityTest, ASingleDurationIsShownPlainAndSentAsItIs) {
  OpenActivities();
  Press({"down", "down", "enter"});
  EXPECT_TRUE(Shows("Help at the market"));
  EXPECT_TRUE(Shows("1h 30m"));
  EXPECT_FALSE(Shows("< 1h 30m >"));
  Press({"right", "right", "enter"});
  ASSERT_EQ(RequestsTo("POST", "/activity/start").size(), 1u);
  EXPECT_EQ(json::parse(RequestsTo("POST", "/activity/start")[0].body), json({{"ActivityID", 5}, {"DurationID", 6}}));
}

TEST_F(ActivityTest, NothingIsSentWithoutADurationOrWithoutASelectedActivity) {
  OpenActivities();
  Press("enter");
  Press({"down", "right", "left", "enter"});  // "Prospect the hills" offers no duration
  EXPECT_TRUE(Shows("Prospect the hills"));
  EXPECT_EQ(CurrentScreen(), internal::route::Activity);

  Press("/");
  Type("zzzz");
  Press("enter");  // applies the filter, which matches nothing
  Press("enter");
  EXPECT_TRUE(RequestsTo("POST", "/activity/start").empty());
  EXPECT_EQ(CurrentScreen(), internal::route::Activity);
}

TEST_F(ActivityTest, CostLineOnlyForAPrice) {
  OpenActivities();
  Press({"down", "enter"});
  EXPECT_TRUE(Shows("Guard duty"));
  EXPECT_TRUE(Shows("cost : 10Ǥ"));
  Press({"esc", "up", "enter"});
  EXPECT_TRUE(Shows("Mine copper"));
  EXPECT_FALSE(Shows("cost"));
}

TEST_F(ActivityTest, AFailedStartShowsWhyAndKeepsTheChoice) {
  struct Case {
    const char* name;
    testsupport::Answer answer;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  const std::vector<Case> cases = {
      {"four messages, three shown",
       {400, R"({"Errors":[{"Message":"Too tired"},{"Message":"Too hungry"},{"Message":"Too late"},)"
             R"({"Message":"Too cold"}]})"},
       {"Too tired", "Too hungry", "Too late"},
       {"Too cold"}},
      // Not a 2xx: the server did not say it started anything.
      {"status 500 without a message", {500, ""}, {"Unexpected server response"}, {}},
      {"a redirect", {302, ""}, {"Unexpected server response"}, {}},
      // Only 200 or 201 say a task was started.
      {"status 204", {204, ""}, {"Unexpected server response"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenActivities();
    Press({"enter", "right"});
    ASSERT_TRUE(Next("POST", "/activity/start", c.answer));
    Press("enter");
    EXPECT_EQ(CurrentScreen(), internal::route::Activity);
    for (const auto& text : c.shown) EXPECT_TRUE(Shows(text)) << text << "\n" << Frame();
    for (const auto& text : c.hidden) EXPECT_FALSE(Shows(text)) << text;
    EXPECT_TRUE(Shows("< 1h >"));
    // Any key clears the message; the player can try again.
    Press("?");
    EXPECT_FALSE(Shows(c.shown.front()));
    ClearRequests();
    Press("enter");
    EXPECT_EQ(json::parse(RequestsTo("POST", "/activity/start").at(0).body)["DurationID"], 2);
    EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
    PatchCharacter(1, {{"Task", nullptr}});
  }
}

TEST_F(ActivityTest, AFailedLoadKeepsTheGroupsOfTheLastGoodOne) {
  ASSERT_TRUE(Next("GET", "/activity/available", {500, ""}));
  OpenActivities();
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_FALSE(Shows("Mining"));
  Press("enter");  // nothing to open
  EXPECT_TRUE(Shows("Activities"));

  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
  Press("a");
  EXPECT_TRUE(Shows("Mining"));
  EXPECT_FALSE(Shows("Unexpected server response"));

  Press("esc");
  ASSERT_TRUE(Next("GET", "/activity/available", {400, R"({"Errors":[{"Message":"The quarry is closed"}]})"}));
  Press("a");
  EXPECT_TRUE(Shows("The quarry is closed"));
  EXPECT_TRUE(Shows("Mining"));
}

TEST_F(ActivityTest, EscLeavesTheListThenTheScreenAndAReopenedGroupStartsAtTheFirstDuration) {
  OpenActivities();
  Press({"enter", "right", "right"});
  EXPECT_TRUE(Shows("< 2h >"));
  Press("esc");
  EXPECT_TRUE(Shows("Swordsmanship"));
  Press("enter");
  EXPECT_TRUE(Shows("< 30m >"));
  Press({"esc", "esc"});
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
}

TEST_F(ActivityTest, KeysGoIntoAFilterBeingTyped) {
  OpenActivities();
  Press({"enter", "/"});
  Type("?hl");
  EXPECT_FALSE(Shows("move up")) << "the full help stayed off";
  Press("enter");  // applies the filter and starts nothing
  EXPECT_TRUE(RequestsTo("POST", "/activity/start").empty());
  Press("esc");  // clears the filter, stays on the list
  EXPECT_TRUE(Shows("Mine copper"));
  EXPECT_TRUE(Shows("< 30m >"));
  Press("?");
  EXPECT_TRUE(Shows("move up"));
}

// Both screens are left with a group filter applied (a start leaves at once); the next entry
// clears it and selects the first group, not the group that was filtered.
TEST_F(ActivityTest, AnEntryAfterLeavingWithAGroupFilterSelectsTheFirstGroup) {
  struct Case {
    const char* key;
    velko::ScreenID screen;
    const char* filter;
    const char* firstGroupRow;  // shown once the first group is open
  };
  const Case cases[] = {{"a", internal::route::Activity, "sword", "Mine copper"},
                        {"c", internal::route::Craft, "alch", "Smelt copper"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    Open(c.key, c.screen);
    Press("/");
    Type(c.filter);
    Press("enter");
    SwitchTo(internal::route::Dashboard);
    Open(c.key, c.screen);
    Press("enter");
    EXPECT_TRUE(Shows(c.firstGroupRow)) << Frame();
  }
}

TEST_F(ActivityTest, AnEmptyOfferHasNothingToOpen) {
  ASSERT_TRUE(Next("GET", "/activity/available", {200, "[]"}));
  OpenActivities();
  Press("enter");
  EXPECT_EQ(CurrentScreen(), internal::route::Activity);
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
}

TEST_F(ActivityTest, WholeFrames) {
  OpenActivities();
  ExpectFrame("activity_groups", {.width = 120, .height = 40});
  Press({"down", "enter", "right"});
  ExpectFrame("activity_list", {.width = 120, .height = 40, .styles = true});
}

// Both screens are built once, in the language of the start; each entry names them in the current one.
TEST_F(ActivityTest, TitlesFollowALanguageChangedSinceStartUp) {
  SetLanguage("de");
  OpenActivities();
  EXPECT_TRUE(Shows("Aktivitäten"));
  EXPECT_TRUE(Shows("Allgemein"));
  Press("esc");
  Press("c");
  EXPECT_TRUE(Shows("Handwerk"));
  EXPECT_TRUE(Shows("maximal herstellbare Menge"));
}

// The row on its own: what the list asks of it beyond drawing.
TEST_F(ActivityTest, RowOnItsOwnSizeAndFilterValue) {
  namespace item = widget::activitylistitem;
  item::Data data;
  data.Name = "Mine copper";
  data.Skill.Name = "Mining";
  auto row = item::Constructor(data);
  row->Resize(velko::Size{43, 10});
  EXPECT_EQ(row->GetSize().Height, 6) << "the offered height is ignored";
  EXPECT_EQ(row->FilterValue(), "Mine copper  Mining");
  // No durations: nothing to show or choose, and no failure.
  (void)row->Update(Key("right"));
  EXPECT_EQ(row->GetData().DurationIndex, 0);
  EXPECT_FALSE(item::ChosenDuration(row->GetData()));
  // An index from a longer list than the current one is brought back into it.
  data.Duration.Durations = {{4, 1.0}, {5, 2.0}};
  data.DurationIndex = 7;
  EXPECT_EQ(item::ChosenDuration(data)->ID, 5u);
}

}  // namespace
}  // namespace activitiestest
