// The equipment summary and the active-script panel load what they show from the game server.
#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

#include "pages_test.h"
#include "widget/characteractivescript/widget.h"
#include "widget/equipmentsummary/widget.h"

namespace characterpages {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Checks, row by row, what the equipment summary and the active-script panel draw once their loads
// against the server have run. Each test logs in first and queues any odd server answer with Next
// before the call that sends the request. The equipment summary gets its items from UpdateData's
// argument and the slot names from /data/equipmentSlots. The active-script panel fetches
// /script/active on every UpdateData call. lines() strips styling and splits a render into rows:
// row 0 is the top border, row 1 the heading, and the content starts at row 3.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(platform::style::Strip(text));
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Sets both fields of the slot to the same code. With nullopt the item has no slot, and so it
// lands in no row, as "Pebble" shows below.
api::ItemResponse item(std::uint64_t id, const std::string& name, std::optional<std::string> slot) {
  api::ItemResponse it;
  it.ID = id;
  it.Name = name;
  if (slot) it.EquipmentSlot = api::EquipmentSlotResponse{*slot, *slot};
  return it;
}

using EquipmentSummaryTest = PagesTest;

TEST_F(EquipmentSummaryTest, EightSlotsInTwoColumnsUnderTheServersNames) {
  LogIn();
  auto w = widget::equipmentsummary::New();
  // Before any load: eight rows of empty names.
  w->Resize({60, 10});
  // There are eight rows before any load, the same count as after one, so the box's height does
  // not wait for data.
  auto got = lines(w->Render());
  ASSERT_EQ(got.size(), 8u);
  // Each half is " : " plus 26 spaces, 29 cells, so two halves fill the 58 cells inside the
  // 60-wide box.
  const std::string emptyHalf = " : " + std::string(26, ' ');
  EXPECT_EQ(got[3], "│" + emptyHalf + emptyHalf + "│");

  // A mix that tests each mapping rule: one weapon, two items for "hea", a ring, one item with no
  // slot and one with the unknown code "xyz".
  w->UpdateData({item(3, "Iron Sword", "wea"), item(9, "Old Cap", "hea"), item(4, "Leather Cap", "hea"),
                 item(7, "Loose Ring", "rin"), item(8, "Pebble", std::nullopt), item(5, "Ghost", "xyz")});
  // One UpdateData sends exactly one request, and it asks only for the slot names. The items
  // themselves come from the argument.
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /data/equipmentSlots"});
  got = lines(w->Render());
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got[1], "│Equipment                                                 │");
  // 58 cells: 29 for each column; the later of two head items stays, the ring slot is not shown.
  EXPECT_EQ(got[3], "│Weapon    : Iron Sword       Left hand : None             │");
  EXPECT_EQ(got[4], "│Head      : Leather Cap      Hands     : None             │");
  EXPECT_EQ(got[5], "│Shoulders : None             Legs      : None             │");
  EXPECT_EQ(got[6], "│Torso     : None             Feet      : None             │");
  // Both sizes are 30 by 8 even though the window is 60 wide, so the window does not set either
  // one.
  EXPECT_EQ(w->GetMinSize(), (velko::Size{30, 8}));
  EXPECT_EQ(w->GetPreferredSize(), (velko::Size{30, 8}));
  EXPECT_EQ(w->GetSlots().count("rin"), 1u) << "kept, only not shown";

  // An odd width gives the extra cell to the left column.
  w->Resize({61, 10});
  // 59 inner cells split as 30 and 29, so "Iron Sword" gets one more trailing space than it did at
  // width 60.
  EXPECT_EQ(lines(w->Render())[3], "│Weapon    : Iron Sword        Left hand : None             │");

  // A name too long for its column ends in "…" rather than wrap: the box is as high whatever is worn.
  w->UpdateData({item(3, "Ornate Mithril Greatsword of the Seventh Northern Crusade", "wea")});
  w->Resize({60, 10});
  got = lines(w->Render());
  ASSERT_EQ(got.size(), 8u);
  // "Weapon    : " takes 12 of the column's 29 cells, which leaves 17 for the name: 16 characters,
  // "Ornate Mithril G", plus "…". The right column starts at once, with no gap.
  EXPECT_EQ(got[3], "│Weapon    : Ornate Mithril G…Left hand : None             │");
  EXPECT_EQ(w->GetMinSize(), (velko::Size{30, 8}));
}

TEST_F(EquipmentSummaryTest, AFailedSlotRequestNeverShowsTheEarlierCharactersItems) {
  LogIn();
  auto w = widget::equipmentsummary::New();
  w->Resize({60, 10});
  w->UpdateData({item(3, "Iron Sword", "wea")});
  ASSERT_THAT(platform::style::Strip(w->Render()), HasSubstr("Iron Sword"));

  // A 500 for the slot names on this second load.
  ASSERT_TRUE(Next("GET", "/data/equipmentSlots", {500, R"({"Errors":[{"Message":"slots down"}]})"}));
  w->UpdateData({item(4, "Leather Cap", "hea")});
  const std::string drawn = platform::style::Strip(w->Render());
  EXPECT_THAT(drawn, Not(HasSubstr("Iron Sword")));
  // The row names still come from the earlier successful load, while the items are only the new
  // ones. The sword is gone and its slot reads None.
  EXPECT_THAT(drawn, HasSubstr("Head      : Leather Cap"));
  EXPECT_THAT(drawn, HasSubstr("Weapon    : None"));

  // The first load failing: no slot names, so no items either.
  auto fresh = widget::equipmentsummary::New();
  fresh->Resize({60, 10});
  // A 200 whose body gives no usable slot names counts as a failed first load, so the widget has
  // no rows to put the cap in.
  ASSERT_TRUE(Next("GET", "/data/equipmentSlots", {200, "[{\"Code\":1}]"}));
  fresh->UpdateData({item(4, "Leather Cap", "hea")});
  EXPECT_THAT(platform::style::Strip(fresh->Render()), Not(HasSubstr("Leather Cap")));
}

using ActiveScriptTest = PagesTest;

// Builds a /script/active body. The ID and the IsDuplicated flag are fixed, and the flags and
// texts vary per case.
std::string script(bool editable, bool isPrivate, const std::string& author, const std::string& name = "Careful",
                   const std::string& description = "Heals when hurt.") {
  return json{{"ID", "AAEC"},           {"Name", name},           {"Description", description}, {"AuthorName", author},
              {"IsPrivate", isPrivate}, {"IsEditable", editable}, {"IsDuplicated", false}}
      .dump();
}

TEST_F(ActiveScriptTest, OwnerOrVisibilityOnTheRight) {
  LogIn();
  struct Case {
    const char* name;
    std::string body;
    std::string right;
  };
  // The right-hand text depends on IsEditable, IsPrivate and AuthorName. Own scripts show their
  // visibility, other players' scripts show the author, and an empty author reads "deleted user".
  const std::vector<Case> cases = {
      {"own private script, author not shown", script(true, true, "player"), "Private"},
      {"own public script", script(true, false, "player"), "Public"},
      {"another player's script", script(false, false, "rival"), "Author : rival"},
      {"its author's account is gone", script(false, false, ""), "Author : deleted user"},
  };
  auto w = widget::characteractivescript::New();
  w->Resize({53, 10});  // 51 cells: 26 left, 25 right
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Next("GET", "/script/active", {200, c.body}));
    w->UpdateData();
    const auto got = lines(w->Render());
    ASSERT_EQ(got.size(), 6u);
    // "Active script" is 13 cells, plus 38 spaces, which fills the 51 inner cells.
    EXPECT_EQ(got[1], "│Active script" + std::string(38, ' ') + "│");
    // The right text is right-aligned in the 25-cell half using its display width. For example,
    // "Private" is 7 cells, so it gets 18 spaces in front.
    const std::string right =
        std::string(static_cast<std::size_t>(25 - platform::style::Width(c.right)), ' ') + c.right;
    // "Careful" is 7 cells, padded with 19 spaces to fill the 26-cell left half.
    EXPECT_EQ(got[3], "│Careful" + std::string(19, ' ') + right + "│");
    EXPECT_EQ(got[4], "│Heals when hurt." + std::string(35, ' ') + "│");
  }
  // The minimum and preferred sizes stay the same after all four bodies, and neither follows the
  // 53-cell window.
  EXPECT_EQ(w->GetMinSize(), (velko::Size{30, 5}));
  EXPECT_EQ(w->GetPreferredSize(), (velko::Size{45, 6}));
}

TEST_F(ActiveScriptTest, LongNamesWrapInTheLeftHalfAndEmptyDescriptionsKeepTheirLineWhereThereAreRows) {
  LogIn();
  auto w = widget::characteractivescript::New();
  // 41 inner cells. "A name much longer than" would not fit in the left half, so the name breaks
  // after "longer".
  w->Resize({43, 10});
  ASSERT_TRUE(Next("GET", "/script/active", {200, script(true, false, "", "A name much longer than half", "")}));
  w->UpdateData();
  const auto got = lines(w->Render());
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[3], "│A name much longer                 Public│");
  EXPECT_EQ(got[4], "│than half                                │");
  // The empty description still takes a row of its own below the name's two lines.
  EXPECT_EQ(got[5], "│                                         │");
  // Seven rows: both borders, the heading, the spacer row, two name lines and the description
  // line.
  EXPECT_EQ(w->GetPreferredSize().Height, 7);
  // The name's lines never raise the minimum: short of rows the last lines go and the last one left ends in "↓".
  EXPECT_EQ(w->GetMinSize().Height, 5);
  w->Resize({43, 5});
  const auto cut = lines(w->Render());
  ASSERT_EQ(cut.size(), 5u);
  // With room for one content row, "↓" takes the last cell and pushes "Public" one cell to the
  // left.
  EXPECT_EQ(cut[3], "│A name much longer                Public↓│");
  EXPECT_EQ(cut[4], "╰─────────────────────────────────────────╯");
}

TEST_F(ActiveScriptTest, EveryFailureReadsNoActiveScript) {
  LogIn();
  auto w = widget::characteractivescript::New();
  w->Resize({43, 10});
  // The heading shows in both cases, like every panel's.
  const auto before = lines(w->Render());
  // Five rows: the borders, the heading, the spacer and the placeholder line.
  ASSERT_EQ(before.size(), 5u) << "before the first load";
  EXPECT_EQ(before[1], "│Active script                            │");
  EXPECT_EQ(before[3], "│No active script selected                │");
  // The seeded world: Aldric's own public script.
  w->UpdateData();
  EXPECT_THAT(platform::style::Strip(w->Render()), HasSubstr("Careful fighter"));
  struct Case {
    int status;
    std::string body;
  };
  for (const auto& c : {Case{404, R"({"Errors":[{"Message":"No active script"}]})"}, Case{500, ""}, Case{200, "[1,2]"},
                        Case{204, ""}}) {
    SCOPED_TRACE(c.status);
    // With no answer queued, the server gives the seeded script again, so each case starts from a
    // script that is shown.
    w->UpdateData();
    ASSERT_THAT(platform::style::Strip(w->Render()), HasSubstr("Careful fighter"));
    ASSERT_TRUE(Next("GET", "/script/active", {c.status, c.body}));
    w->UpdateData();
    const auto got = lines(w->Render());
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[1], "│Active script                            │");
    EXPECT_EQ(got[3], "│No active script selected                │");
    // The failure also clears the held data, not just what is drawn.
    EXPECT_TRUE(w->GetData().ID.empty());
  }
}

}  // namespace
}  // namespace characterpages
