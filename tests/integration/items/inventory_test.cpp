// The inventory screen: rows and header on entry, the keys each item offers, use, equip and unequip
// with the task check, the filter's hold on the keys, and failures.
#include <gtest/gtest.h>

#include <string>

#include "internal/route/route.h"
#include "items_test.h"
#include "screen/inventory/screen.h"
#include "tipwell/tipwell.h"

namespace itemstest {
namespace {

class InventoryTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    if (HasFatalFailure()) return;
    inventoryScreen = Register(internal::route::Inventory, screen::inventory::New());
  }
  // Enters from the character sheet, so that "esc" has somewhere to go, and draws the frame once, as
  // the runtime does before the first key: the list pages by the size it was drawn at.
  void enter() {
    SwitchTo(internal::route::CharacterSheet);
    SwitchTo(internal::route::Inventory);
    (void)Frame();
  }
  // The row under the cursor is the one drawn in the focused frame; move down n rows.
  void down(int n) {
    // Each step is a separate key press, so the selection moves one row per press.
    for (int i = 0; i < n; ++i) Press("down");
  }
  // A binding counts as visible only as tipwell reports it for the current screen state.
  static bool visible(const internal::keybind::Binding& b) { return tipwell::IsKeybindVisible(b); }

  velko::ScreenPtr inventoryScreen;
};

namespace kb = internal::keybind;

TEST_F(InventoryTest, EntryShowsGroupedRowsStackUsageHeaderAndTheFirstItem) {
  enter();
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::Inventory);
  ExpectFrame("inventory");
  // 42 is 30 plus 12, so one row stands for two stacks of the same item.
  EXPECT_TRUE(Shows("x42 | 1 Stacks")) << "30 and 12 copper ore are one row";
  EXPECT_TRUE(Shows("Stacks (6 / 20)")) << "the server's count of stacks, not of rows";
  // The first row, copper ore, offers neither use nor equip.
  EXPECT_FALSE(visible(kb::KeyU));
  EXPECT_FALSE(visible(kb::KeyE));
}

TEST_F(InventoryTest, KeysFollowTheSelectedItemAndTheMode) {
  enter();
  struct Case {
    int row;  // ore, potion, sword, plank, medal
    bool use, equip;
  };
  // Row 1, the potion, can be used, row 2, the sword, can be equipped, and rows 3 and 0 offer
  // neither.
  for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{3, false, false}, Case{0, false, false}}) {
    SCOPED_TRACE(c.row);
    // Four presses of "up" bring the selection back to row 0 from any row a case reaches, at most
    // row 3.
    Press("up");
    Press("up");
    Press("up");
    Press("up");
    down(c.row);
    EXPECT_EQ(visible(kb::KeyU), c.use);
    EXPECT_EQ(visible(kb::KeyE), c.equip);
    EXPECT_TRUE(Shows("tab equipped items"));
  }
  // From row 0, left by the last case, two rows down is the sword.
  down(2);
  ASSERT_TRUE(Shows("Swordsmanship level 2")) << "the sword's conditions in the panel";
  EXPECT_FALSE(Shows("u use"));
  EXPECT_TRUE(Shows("e equip"));

  // In the equipped mode "u" unequips and "e" is hidden.
  Press("tab");
  EXPECT_TRUE(Shows("Equipped items"));
  EXPECT_TRUE(Shows("Leather Cap"));
  EXPECT_TRUE(Shows("u unequip item"));
  EXPECT_TRUE(Shows("tab inventory"));
  EXPECT_FALSE(visible(kb::KeyE));
  EXPECT_TRUE(Shows("Stacks (6 / 20)")) << "the usage line keeps the inventory's figures";
  Press("tab");
  EXPECT_TRUE(Shows("tab equipped items"));
  EXPECT_TRUE(Shows("Copper Ore"));
}

TEST_F(InventoryTest, UsingAPieceCountsDownWithoutReloading) {
  // Ore 3 in one stack and potions 20, 20 and 5 in three stacks: 45 potions, 4 stacks.
  giveStacks({{1, 3}, {2, 20}, {2, 20}, {2, 5}});
  enter();
  down(1);
  ClearRequests();
  Press("u");
  // The running task is checked before each use.
  EXPECT_EQ(RequestsTo("GET", "/task/running").size(), 1u);
  EXPECT_EQ(lastBody("POST", "/inventory/useItem"), (json{{"ID", 2}}));
  EXPECT_TRUE(RequestsTo("GET", "/inventory/full").empty());
  // 45 less 1 is 44, still over 3 stacks, counted down on the screen without a new inventory read.
  EXPECT_TRUE(Shows("x44 | 3 Stacks"));
  EXPECT_TRUE(Shows("Item used !"));
  EXPECT_TRUE(Shows("HP (90/100)")) << "the header follows";
  EXPECT_TRUE(Shows("Stacks (4 / 20)")) << "not recomputed";
  Press("u");
  // 44 less 1 is 43 on the same row.
  EXPECT_TRUE(Shows("x43 | 3 Stacks")) << "the same row stays selected";
}

// A use or an equip whose answer is lost after the server acted: the rows and the header are read
// again instead of counted down, under the message.
TEST_F(InventoryTest, AnActionWhoseAnswerIsLostReadsTheInventoryAgain) {
  const std::string lost = "No answer from Kestrune server: check whether it was done";
  // Adds one sword (item 3) for the equip step below.
  giveStacks({{1, 3}, {2, 20}, {2, 20}, {2, 5}, {3, 1}});
  enter();
  down(1);
  ClearRequests();
  LoseNextAnswer("POST", "/inventory/useItem");
  Press("u");
  ExpectReadAgainAfter("POST /inventory/useItem", {"GET /inventory/full", "GET /character/info"});
  EXPECT_TRUE(Shows(lost));
  // The count comes from the read, where the server already took one potion: 44.
  EXPECT_TRUE(Shows("x44 | 3 Stacks"));
  EXPECT_TRUE(Shows("HP (90/100)"));

  // Entering again and filtering on "sword" puts the selection on the sword.
  enter();
  Press("/");
  Type("sword");
  Press("enter");
  ClearRequests();
  LoseNextAnswer("POST", "/inventory/equipItem");
  Press("e");
  ExpectReadAgainAfter("POST /inventory/equipItem", {"GET /inventory/full", "GET /character/info"});
  EXPECT_TRUE(Shows(lost));
  EXPECT_FALSE(Shows("Iron Sword")) << "worn now, as the server holds it";
}

TEST_F(InventoryTest, UsingTheLastPieceRemovesTheRow) {
  // Ore 3, bread (item 6) 1 and one potion (item 2); row 2 is the potion, the last row.
  giveStacks({{1, 3}, {6, 1}, {2, 1}});
  enter();
  down(2);
  Press("u");  // the last row goes: its neighbour above is selected
  EXPECT_FALSE(Shows("Healing Potion"));
  EXPECT_TRUE(visible(kb::KeyU)) << "bread is selected now";
  Press("u");
  EXPECT_FALSE(Shows("Bread"));
  EXPECT_FALSE(visible(kb::KeyU)) << "the ore is selected";

  giveStacks({{2, 1}});
  enter();
  // The only row goes: nothing is left to select.
  Press("u");
  EXPECT_FALSE(Shows("x1 | 1 Stacks"));
  EXPECT_TRUE(Shows("Healing Potion")) << "the panel keeps the used item";
  EXPECT_FALSE(visible(kb::KeyU));
  EXPECT_FALSE(visible(kb::KeyE));
  ClearRequests();
  // With no row selected "u" sends no request at all.
  Press("u");
  EXPECT_TRUE(Requests().empty());
}

TEST_F(InventoryTest, UsingThroughAFilterKeepsTheUsedRow) {
  // Bread 7, potions 10 and three of item 5; each row holds a single stack.
  giveStacks({{6, 7}, {2, 10}, {5, 3}});
  enter();
  Press("/");
  Type("a");  // every row matches; the filter puts the selection on the first match
  Press("enter");
  // The order of the matching rows is not pinned here, so the used item may be the potion or the
  // bread.
  Press("down");
  Press("down");
  ClearRequests();
  Press("u");
  const json first = lastBody("POST", "/inventory/useItem");
  const json potionID{{"ID", 2}};
  const json breadID{{"ID", 6}};
  ASSERT_TRUE(first == potionID || first == breadID) << first;
  const bool potion = first == potionID;
  // Either 10 less 1 or 7 less 1.
  EXPECT_TRUE(Shows(potion ? "x9 | 1 Stacks" : "x6 | 1 Stacks"));
  Press("u");
  EXPECT_EQ(lastBody("POST", "/inventory/useItem"), first) << "the used row stays selected";
  EXPECT_TRUE(Shows(potion ? "x8 | 1 Stacks" : "x5 | 1 Stacks"));
}

TEST_F(InventoryTest, EquipAndUnequipReloadAndReport) {
  enter();
  // The filter below moves the selection to the sword whatever row was selected here.
  down(2);
  Press("/");
  Type("sword");
  Press("enter");
  ClearRequests();
  Press("e");
  EXPECT_EQ(lastBody("POST", "/inventory/equipItem"), (json{{"ID", 3}}));
  // Unlike a use, an equip reads the inventory again.
  EXPECT_EQ(RequestsTo("GET", "/inventory/full").size(), 1u);
  EXPECT_TRUE(Shows("Item equipped !"));
  EXPECT_FALSE(Shows("Iron Sword")) << "the filter is cleared, the first row selected, the sword gone";
  EXPECT_TRUE(Shows("Copper Ore"));

  Press("tab");
  EXPECT_TRUE(Shows("Iron Sword"));
  EXPECT_TRUE(Shows("Leather Cap"));
  ClearRequests();
  Press("u");  // takes off the first row, the cap
  EXPECT_EQ(lastBody("POST", "/inventory/unequipItem"), (json{{"ID", 4}}));
  EXPECT_TRUE(Shows("Item unequipped !"));
  EXPECT_FALSE(Shows("Leather Cap"));
  // The second press takes off the sword, leaving no equipped item.
  Press("u");
  EXPECT_TRUE(Shows("Item unequipped !"));
  EXPECT_FALSE(visible(kb::KeyU)) << "nothing left to take off";
  EXPECT_TRUE(Shows("tab inventory"));
}

TEST_F(InventoryTest, ATaskRefusesTheActionsAndHiddenKeysSendNothing) {
  // Zero hours left still counts as a running task whose reward is not yet claimed.
  giveTask(0);
  enter();
  down(1);
  ClearRequests();
  Press("u");
  EXPECT_TRUE(Shows("A task is running. Claim the reward before doing this."));
  EXPECT_EQ(RequestsTo("GET", "/task/running").size(), 1u);
  EXPECT_TRUE(RequestsTo("POST", "/inventory/useItem").empty());
  // The sword is refused too: no equip is sent.
  down(1);
  Press("e");
  EXPECT_TRUE(RequestsTo("POST", "/inventory/equipItem").empty());

  ClearRequests();
  // Keys hidden for the selected item send nothing, task or not.
  Press("u");  // the sword cannot be used
  Press("up");
  Press("e");  // nor the potion equipped
  EXPECT_TRUE(Requests().empty());
}

TEST_F(InventoryTest, TheFilterTakesTheKeysWhileTyped) {
  enter();
  ClearRequests();
  Press("/");
  // Each of these keys is taken as filter input while typing, tab and "?" included.
  for (const char* k : {"u", "e", "tab", "?"}) Press(k);
  EXPECT_FALSE(tipwell::ShowAll);
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(Shows("Equipped items")) << "the tab went to the filter";
  // "esc" during typing cancels it and keeps the screen.
  Press("esc");  // cancels the filter
  EXPECT_EQ(CurrentScreen(), internal::route::Inventory);
  Press("/");
  Type("oak");
  Press("enter");
  Press("esc");  // clears the applied filter
  EXPECT_EQ(CurrentScreen(), internal::route::Inventory);
  EXPECT_TRUE(Shows("Copper Ore"));
  Press("?");
  EXPECT_TRUE(tipwell::ShowAll);
  // With no filter left, "esc" goes back to the character sheet that enter() came from.
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::CharacterSheet);
}

TEST_F(InventoryTest, EmptyInventoryAndEmptyEquipment) {
  giveStacks({});
  PatchCharacter(1, {{"EquippedItemIDs", json::array()}});
  enter();
  EXPECT_TRUE(Shows("0 per stack"));
  EXPECT_TRUE(Shows("Stacks (0 / 20)"));
  EXPECT_FALSE(visible(kb::KeyU));
  EXPECT_FALSE(visible(kb::KeyE));
  Press("tab");
  EXPECT_TRUE(Shows("Equipped items"));
  EXPECT_TRUE(Shows("tab equipped items")) << "no row: the tab text stays";
  Press("esc");
  SwitchTo(internal::route::Inventory);
  // Leaving and entering again starts in the inventory mode, not the equipped one.
  EXPECT_FALSE(Shows("Equipped items"));
  EXPECT_TRUE(Shows("Inventory"));
}

TEST_F(InventoryTest, FailuresShowAndChangeNothingElse) {
  enter();
  // The potion row, which holds 5.
  down(1);
  struct Case {
    int status;
    const char* body;
    const char* shown;
  };
  for (const Case& c : {Case{400, R"({"Errors":[{"Message":"You feel sick"}]})", "You feel sick"},
                        Case{500, "", "Unexpected server response"}}) {
    SCOPED_TRACE(c.status);
    ASSERT_TRUE(Next("POST", "/inventory/useItem", {c.status, c.body}));
    Press("u");
    EXPECT_TRUE(Shows(c.shown));
    EXPECT_FALSE(Shows("Item used !"));
    // A failed use leaves the count at 5.
    EXPECT_TRUE(Shows("x5 | 1 Stacks"));
  }
  // The equipped load fails on the next tab.
  ASSERT_TRUE(Next("GET", "/inventory/equippedItems", {500, ""}));
  Press("tab");
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_TRUE(Shows("Equipped items")) << "the mode changes all the same";
  EXPECT_TRUE(Shows("Copper Ore")) << "with the rows of the other mode";

  ASSERT_TRUE(Next("GET", "/inventory/full", {502, ""}));
  // A failed reload keeps the rows from the last load.
  SwitchTo(internal::route::Inventory);
  EXPECT_TRUE(Shows("Unexpected server response")) << "not an empty inventory";
  EXPECT_TRUE(Shows("Copper Ore"));
}

}  // namespace
}  // namespace itemstest
