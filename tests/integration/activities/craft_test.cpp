// The crafting screen and its recipe rows: groups, the amount, "m", ingredient pages, the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "internal/route/route.h"
#include "widget/craftlistitem/widget.h"

namespace activitiestest {
namespace {

using CraftTest = ActivitiesTest;

// Builds a recipe record as the server sends it, with ingredient i being item i named "Part i" at
// amount i: recipe(1, "Quad", skill, 4) thus ends on "4x Part 4". The duration, output amount and
// item are fixed because these tests only read names, groups and ingredient lines.
json recipe(int id, const std::string& name, const json& skill, int ingredients) {
  json list = json::array();
  for (int i = 1; i <= ingredients; ++i) {
    list.push_back({{"Item", {{"ID", i}, {"Name", "Part " + std::to_string(i)}}}, {"Amount", i}});
  }
  return {{"ID", id},          {"Name", name},
          {"Description", ""}, {"Ingredients", list},
          {"Skill", skill},    {"Duration", {{"ID", 1}, {"Duration", 0.75}}},
          {"Amount", 2},       {"Item", {{"ID", 99}, {"Name", "Widget"}}}};
}

// Reparses and dumps the last start body, so its keys come out sorted ("Amount" before "RecipeID")
// whatever order the client wrote them in. With no start sent it returns an empty string, which
// makes an expectation fail with a readable comparison instead of indexing an empty vector.
std::string startBody(const std::vector<testsupport::Request>& starts) {
  return starts.empty() ? "" : json::parse(starts.back().body).dump();
}

TEST_F(CraftTest, RunsOfOneSkillFormGroupsNamedAsTheServerNamesThem) {
  const json list = json::array({recipe(1, "Smelt", Skill(0, "Basics"), 1), recipe(2, "Hammer", Skill(0, "Basics"), 1),
                                 recipe(3, "Brew", Skill(5, "Alchemy"), 1), recipe(4, "Temper", Skill(0, "Basics"), 1),
                                 recipe(5, "Nameless", Skill(7, ""), 1)});
  ASSERT_TRUE(Next("GET", "/craft/available", {200, list.dump()}));
  OpenCrafts();
  const std::string frame = Frame();
  // Each search starts one past the previous match, so the names must appear in this order. The
  // second "Basics" shows that Temper forms its own group after Alchemy rather than joining the
  // first one.
  std::size_t from = 0;
  for (const char* name : {"Basics", "Alchemy", "Basics"}) {
    from = frame.find(name, from);
    ASSERT_NE(from, std::string::npos) << name << "\n" << frame;
    ++from;
  }
  EXPECT_FALSE(Shows("General"));
  Press("enter");
  EXPECT_TRUE(Shows("Smelt"));
  EXPECT_TRUE(Shows("Hammer"));
  EXPECT_FALSE(Shows("Temper"));
  // A group without a name is listed but does not open.
  Press({"esc", "down", "down", "down", "enter"});
  // The fifth group (skill 7, empty name) is the fourth row down; "enter" leaves its recipe
  // unshown.
  EXPECT_FALSE(Shows("Nameless"));
}

// Plain left/right and h/l move the amount by 1, while shift+left/right and H/L move it by 10, and
// every move is clamped to 0..100. Trace: from 10, eight L reach 90 and five left give 85; ten
// right give 95; shift+right stops at 100 instead of 105.
TEST_F(CraftTest, AmountKeysMoveAndClampTheAmount) {
  OpenCrafts();
  Press("enter");
  EXPECT_TRUE(Shows("Smelt copper"));
  EXPECT_TRUE(Shows("< 0 >"));
  struct Step {
    std::vector<const char*> keys;
    int amount;
  };
  const std::vector<Step> steps = {
      {{"left", "shift+left", "H"}, 0},
      {{"shift+right"}, 10},
      {{"L"}, 20},
      {{"left", "h"}, 18},
      {{"right", "l", "right", "right"}, 22},
      {{"shift+left"}, 20},
      {{"shift+left"}, 10},
      {{"L", "L", "L", "L", "L", "L", "L", "L", "left", "left", "left", "left", "left"}, 85},
      {{"right", "right", "right", "right", "right", "right", "right", "right", "right", "right"}, 95},
      {{"shift+right"}, 100},
      {{"right", "L"}, 100},
  };
  for (const Step& step : steps) {
    for (const char* key : step.keys) Press(key);
    const std::string shown = "< " + std::to_string(step.amount) + " >";
    // The failure message names only the step's last key, which is enough to find the step in the
    // table.
    EXPECT_TRUE(Shows(shown)) << "after " << step.keys.back() << " expected " << shown << "\n" << Frame();
  }
  // The row's amount is what is sent.
  ASSERT_TRUE(Next("POST", "/craft/start", {400, R"({"Errors":[{"Message":"Not enough ingredients"}]})"}));
  // The scripted refusal lets the test read the sent body and also check that the row keeps 100
  // and the screen stays on Craft.
  Press("enter");
  EXPECT_EQ(startBody(RequestsTo("POST", "/craft/start")), R"({"Amount":100,"RecipeID":1})");
  EXPECT_TRUE(Shows("Not enough ingredients"));
  EXPECT_TRUE(Shows("< 100 >"));
  EXPECT_EQ(CurrentScreen(), internal::route::Craft);
}

TEST_F(CraftTest, MaxCraftableAmountIsStartedAndTheDashboardShowsTheTask) {
  OpenCrafts();
  // "m" asks the server for the largest amount of the selected recipe, the first one, so recipeID
  // is 1 in the query.
  Press({"enter", "m"});
  const auto asked = RequestsTo("GET", "/craft/maxCraftableAmount");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].Query("recipeID"), "1");
  EXPECT_TRUE(Shows("< 14 >")) << "42 ore at 3 each";
  Press("enter");
  EXPECT_EQ(startBody(RequestsTo("POST", "/craft/start")), R"({"Amount":14,"RecipeID":1})");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
  EXPECT_TRUE(Shows("Smelt copper"));
  EXPECT_TRUE(Shows("Remaining time : 3h 30m"));
}

// A server maximum is taken as it is, even above the 100 that the keys are clamped to. From 250,
// left gives 249 and shift+left 240, but right clamps to 100 at once. Refusals, bare errors and a
// JSON array instead of the record all leave 100 in place and show nothing. An answer of 0 is
// applied like any other.
TEST_F(CraftTest, TheLargestAmountComesUnboundedAndAFailedLookupChangesNothing) {
  OpenCrafts();
  Press("enter");
  struct Step {
    const char* name;
    testsupport::Answer answer;  // status 0: no scripted answer, the key goes to the row as it is
    const char* key;
    int amount;
  };
  const std::vector<Step> steps = {
      {"250 from the server", {200, R"({"RecipeID":1,"Amount":250})"}, "m", 250},
      {"left from 250", {0, ""}, "left", 249},
      {"ten down from 249", {0, ""}, "shift+left", 240},
      {"right goes to the maximum", {0, ""}, "right", 100},
      {"a refusal", {400, R"({"Errors":[{"Message":"Recipe not found"}]})"}, "m", 100},
      {"a status without a message", {500, ""}, "m", 100},
      {"an answer that is not the record", {200, "[1,2]"}, "m", 100},
      {"0 from the server", {200, R"({"RecipeID":1,"Amount":0})"}, "m", 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Steps with status 0 press keys that ask the server nothing, so no answer is queued for them.
    if (step.answer.status != 0) {
      ASSERT_TRUE(Next("GET", "/craft/maxCraftableAmount", step.answer));
    }
    Press(step.key);
    EXPECT_TRUE(Shows("< " + std::to_string(step.amount) + " >")) << Frame();
    // A failed lookup is silent: neither the server's message nor the generic error may reach the
    // screen.
    EXPECT_FALSE(Shows("Recipe not found")) << "the row shows no error";
    EXPECT_FALSE(Shows("Unexpected server response"));
  }
  // Amount 0: nothing is sent, nothing is said.
  Press("enter");
  // With amount 0, enter sends no start and shows no message.
  EXPECT_TRUE(RequestsTo("POST", "/craft/start").empty());
  EXPECT_EQ(CurrentScreen(), internal::route::Craft);
}

// Craft starts accept only 200, where activity starts also take 201. Here a 201 keeps the screen
// on Craft with the amount at 2, and it is logged.
TEST_F(CraftTest, AStartWithoutStatus200IsNotAStart) {
  OpenCrafts();
  Press({"enter", "right", "right"});
  ASSERT_TRUE(Next("POST", "/craft/start", {201, ""}));
  Press("enter");
  EXPECT_EQ(CurrentScreen(), internal::route::Craft);
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_TRUE(Shows("< 2 >"));
  int lines = 0;
  // Counts log lines naming the status, so exactly one line means one log entry for the one
  // refused start.
  for (const auto& line : log_) lines += line.find("craft start answered with status 201") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // The amount is still there to try again.
  Press("enter");
  EXPECT_EQ(startBody(RequestsTo("POST", "/craft/start")), R"({"Amount":2,"RecipeID":1})");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
}

TEST_F(CraftTest, IngredientsArePagedFourAtATime) {
  OpenCrafts();
  // "down" opens the second recipe. It has more than four ingredients, so it has a second page.
  Press({"enter", "down"});
  EXPECT_TRUE(Shows("Forge iron sword"));
  // First and third on the left, second and fourth on the right; the fifth waits on page two.
  const std::string frame = Frame();
  // Returns the whole frame line that holds text, or an empty string when text is absent. rfind
  // from the match finds the line start (npos + 1 wraps to 0 on the first line), and substr clamps
  // the length if no newline follows.
  const auto line = [&](const std::string& text) {
    const auto at = frame.find(text);
    return at == std::string::npos
               ? std::string()
               : frame.substr(frame.rfind('\n', at) + 1, frame.find('\n', at) - frame.rfind('\n', at) - 1);
  };
  // The first and second ingredients share one line, as do the third and fourth: two columns,
  // filled left then right.
  EXPECT_NE(line("3x Copper Ingot").find("2x Copper Ore"), std::string::npos) << frame;
  EXPECT_NE(line("1x Oak Plank").find("2x Bread"), std::string::npos) << frame;
  EXPECT_FALSE(Shows("1x Healing Potion"));
  // Two dots mean two pages.
  EXPECT_TRUE(Shows("< •• >"));
  // pgup on page one stays there and the second pgdown stays on page two, so the sequence ends on
  // page two.
  for (const char* key : {"pgup", "pgdown", "pgdown"}) Press(key);
  EXPECT_TRUE(Shows("1x Healing Potion"));
  EXPECT_FALSE(Shows("3x Copper Ingot"));
  Press("pgup");
  EXPECT_TRUE(Shows("3x Copper Ingot"));

  // Four ingredients fit on one page: no pager.
  const json four = json::array({recipe(1, "Quad", Skill(3, "Smithing"), 4)});
  ASSERT_TRUE(Next("GET", "/craft/available", {200, four.dump()}));
  // Two escapes reach the dashboard, and "c" loads the list again, taking the four-ingredient
  // answer queued above.
  Press({"esc", "esc"});
  Press("c");
  Press("enter");
  EXPECT_TRUE(Shows("4x Part 4"));
  EXPECT_FALSE(Shows("< •"));
}

// Each entry sends one GET /craft/available, opens at the group level and rebuilds the rows at
// amount 0, dropping the 10 set before leaving.
TEST_F(CraftTest, ComingBackReloadsAndStartsAgainAtAmountZero) {
  OpenCrafts();
  Press({"enter", "L"});
  EXPECT_TRUE(Shows("< 10 >"));
  Press({"esc", "esc"});
  ASSERT_EQ(CurrentScreen(), internal::route::Dashboard);
  ClearRequests();
  Press("c");
  EXPECT_EQ(RequestsTo("GET", "/craft/available").size(), 1u);
  EXPECT_TRUE(Shows("Alchemy")) << "the group level";
  Press("enter");
  EXPECT_TRUE(Shows("< 0 >"));

  // A failed load on a later visit keeps the groups listed.
  Press({"esc", "esc"});
  ASSERT_TRUE(Next("GET", "/craft/available", {503, ""}));
  Press("c");
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_TRUE(Shows("Alchemy"));
}

// The golden frame shows the second recipe at amount 10 on its second ingredient page, with
// styles.
TEST_F(CraftTest, WholeFrame) {
  OpenCrafts();
  Press({"enter", "down", "L", "pgdown"});
  ExpectFrame("craft_list", {.width = 120, .height = 40, .styles = true});
}

// Nine ingredients make a 10-row height whatever height is offered. The filter value joins name
// and skill with two spaces and ends in a space here. A row built from a record starts from its
// CraftAmount, so one "right" gives 8.
TEST_F(CraftTest, RowOnItsOwnFilterValueHeightAndANewRecord) {
  namespace item = widget::craftlistitem;
  item::Data data;
  data.Name = "Smelt";
  data.Skill.Name = "Smithing";
  data.CraftAmount = 7;  // a row rebuilt from its record keeps the amount
  data.Ingredients.resize(9);
  auto row = item::Constructor(data);
  EXPECT_EQ(row->FilterValue(), "Smelt  Smithing ");
  row->Resize(velko::Size{60, 3});
  EXPECT_EQ(row->GetSize().Height, 10);
  (void)row->Update(Key("right"));
  EXPECT_EQ(row->GetData().CraftAmount, 8);
  for (int i = 0; i < 3; ++i) (void)row->Update(Key("pgdown"));
  // A shorter record takes its amount along and pulls the page back within its ingredients.
  data.Ingredients.resize(1);
  data.Ingredients[0].Item.Name = "Ore";
  data.Ingredients[0].Amount = 3;
  data.CraftAmount = 2;
  // Three pgdown moved past page one. UpdateData takes the new amount 2 and its single ingredient,
  // and pulls the page back so "3x Ore" renders. "right" then counts from 2.
  row->UpdateData(data);
  EXPECT_EQ(row->GetData().CraftAmount, 2);
  EXPECT_NE(row->Render().find("3x Ore"), std::string::npos);
  (void)row->Update(Key("right"));
  EXPECT_EQ(row->GetData().CraftAmount, 3);
}

}  // namespace
}  // namespace activitiestest
