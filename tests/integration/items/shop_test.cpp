// The merchant shop: the two lists, amounts and the confirmation with the total, purchases and sales
// with their reloads, mode changes and their help texts, failures and the filter's hold on the keys.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "internal/route/route.h"
#include "items_test.h"
#include "screen/shop/screen.h"
#include "tipwell/tipwell.h"

namespace itemstest {
namespace {

// Fixture for the merchant shop, built on ItemsTest's fake world, with the real shop screen
// registered under the Shop route.
class ShopTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    // A fatal failure in the base setup ends SetUp here, so the shop is never registered on a
    // half-built harness.
    if (HasFatalFailure()) return;
    // The screen handle is kept so tests can reach the registered instance.
    shopScreen = Register(internal::route::Shop, screen::shop::New());
  }
  void enter() {
    // Going through the dashboard first makes the switch to the shop an entry from another screen
    // each time, even when a test is already on the shop.
    SwitchTo(internal::route::Dashboard);
    SwitchTo(internal::route::Shop);
    (void)Frame();  // the list pages by the size it was drawn at, as in the running client
  }
  bool asking() const {
    // Only the shop's own confirmation counts: any other open dialog, or none, gives false.
    return velko::CurrentDialog.has_value() && velko::CurrentDialog->DialogID == internal::route::dialog::ShopConfirm;
  }
  // The popup wraps its question: the frame's lines, trimmed and joined by blanks.
  bool asks(const std::string& question) const {
    // Each line is trimmed at both ends and followed by one blank, so a question wrapped as "buy
    // 3x" / "Healing Potion" still matches as "buy 3x Healing Potion".
    std::string joined;
    std::istringstream lines(Frame());
    for (std::string line; std::getline(lines, line);) {
      const auto first = line.find_first_not_of(' ');
      // Lines of blanks only are skipped, so they add no extra spaces to the joined text.
      if (first == std::string::npos) continue;
      // Length is last non-blank minus first plus one: for "  ab  " the first is 2 and the last is
      // 3, so "ab" of length 2 is kept.
      joined += line.substr(first, line.find_last_not_of(' ') - first + 1) + " ";
    }
    // The text alone is not enough: the shop's confirmation must also be the open dialog.
    return asking() && joined.find(question) != std::string::npos;
  }

  velko::ScreenPtr shopScreen;
};

TEST_F(ShopTest, EntryShowsTheBuyList) {
  // Entry sets the shop help, loads the buy list exactly once and draws the frame stored as
  // "shop".
  enter();
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::Shop);
  EXPECT_EQ(RequestsTo("GET", "/location/merchant/buyableItems").size(), 1u);
  ExpectFrame("shop");
}

TEST_F(ShopTest, BuyingAsksWithTheTotalAndReloads) {
  enter();
  Press("down");  // the potion, 30 each
  // Each amount starts at 0, and enter on 0 opens no dialog and sends nothing.
  Press("enter");
  EXPECT_FALSE(asking()) << "nothing to buy at an amount of 0";
  EXPECT_TRUE(RequestsTo("POST", "/location/merchant/buyItem").empty());
  // Three steps right make the amount 3, so the total is 3 × 30 = 90.
  Press({"right", "right", "right"});
  Press("enter");
  ASSERT_TRUE(asking());
  EXPECT_TRUE(asks("Are you sure you want to buy 3x Healing Potion for a total of 90Ǥ ?"));
  // "n" closes the confirmation without a request and keeps the chosen amount.
  Press("n");
  EXPECT_FALSE(asking());
  EXPECT_TRUE(RequestsTo("POST", "/location/merchant/buyItem").empty());
  EXPECT_TRUE(Shows("< 3 >")) << "the amount stays after no";

  // The kept amount of 3 is asked again and confirmed, which posts the item ID and the amount.
  Press("enter");
  Press("y");
  EXPECT_EQ(lastBody("POST", "/location/merchant/buyItem"), (json{{"ID", 2}, {"Amount", 3}}));
  EXPECT_TRUE(Shows("Items successfully bought !"));
  EXPECT_TRUE(Shows("12410 Ǥ")) << "the header shows the new money";
  EXPECT_FALSE(Shows("< 3 >")) << "every amount starts at 0 again";
  // One step right after the reset gives 1, and the question names the potion, which shows the
  // selection did not move.
  Press("right");
  Press("enter");
  EXPECT_TRUE(asks("1x Healing Potion")) << "the same position stays selected";
}

// The merchant hands the potions over, then the answer is lost: the player is told to look and sees the
// money and goods the server now holds, and nothing is bought twice.
TEST_F(ShopTest, ABuyWhoseAnswerIsLostIsToldAndReadAgain) {
  enter();
  Press({"down", "right", "right", "right", "enter"});
  ASSERT_TRUE(asking());
  // Earlier requests are dropped so the check below sees only what follows the purchase.
  ClearRequests();
  LoseNextAnswer("POST", "/location/merchant/buyItem");
  Press("y");
  // After the lost answer, the buy list, the character and the money are read again.
  ExpectReadAgainAfter("POST /location/merchant/buyItem",
                       {"GET /location/merchant/buyableItems", "GET /character/info", "GET /character/currencyAmount"});
  EXPECT_TRUE(Shows("No answer from Kestrune server: check whether it was done"));
  EXPECT_FALSE(Shows("Items successfully bought !"));
  EXPECT_TRUE(Shows("12410 Ǥ")) << "the money the server holds now";
  EXPECT_FALSE(Shows("< 3 >")) << "the list was read again";
}

TEST_F(ShopTest, SellingGroupsStacksCapsTheAmountAndDropsSoldOutRows) {
  enter();
  // Tab switches to selling, and the title and both help keys follow the mode.
  Press("tab");
  EXPECT_TRUE(Shows("Shop - Sell"));
  EXPECT_TRUE(Shows("enter Sell"));
  EXPECT_TRUE(Shows("tab Buy"));
  EXPECT_FALSE(Shows("Founder's Medal")) << "not sellable";
  // Six presses of L give 42, the 30 and 12 copper ore merged into one row, and the amount stops
  // there; 210 / 42 makes 5 each.
  for (int i = 0; i < 6; ++i) Press("L");
  EXPECT_TRUE(Shows("< 42 >")) << "30 and 12 copper ore, no more";
  Press("enter");
  EXPECT_TRUE(asks("Are you sure you want to sell 42x Copper Ore for a total of 210Ǥ ?"));
  Press("n");

  Press({"down", "down", "down"});  // the last row, 20 oak planks
  // Two big steps reach 20, the whole stack, so the row sells out.
  for (int i = 0; i < 2; ++i) Press("shift+right");
  Press("enter");
  Press("y");
  EXPECT_EQ(lastBody("POST", "/location/merchant/sellItem"), (json{{"ID", 5}, {"Amount", 20}}));
  EXPECT_TRUE(Shows("Items successfully sold !"));
  EXPECT_TRUE(Shows("12560 Ǥ"));
  // The sold-out row is dropped from the list.
  EXPECT_FALSE(Shows("Oak Plank") && Shows("x20")) << "sold out";
  // The selection moves onto the row that is now last.
  Press("right");
  Press("enter");
  EXPECT_TRUE(asks("1x Iron Sword")) << "the new last row is selected";
  Press("y");
  // Tabbing back to buying switches the help keys too.
  Press("tab");
  EXPECT_TRUE(Shows("enter Buy"));
  EXPECT_TRUE(Shows("tab Sell"));
}

TEST_F(ShopTest, SellingTheOnlyItemLeavesAnEmptyList) {
  // The inventory holds only two potions, one stack, so selling both leaves the sell list empty.
  giveStacks({{2, 2}});
  enter();
  Press("tab");
  // Two steps right sell the whole stack of two.
  Press({"right", "right", "enter", "y"});
  EXPECT_TRUE(Shows("Items successfully sold !"));
  EXPECT_TRUE(Shows("Healing Potion")) << "the panel keeps the sold item";
  ClearRequests();
  // On the empty list, right, enter and down open nothing and send nothing.
  Press({"right", "enter", "down"});
  EXPECT_FALSE(asking());
  EXPECT_TRUE(Requests().empty());
}

TEST_F(ShopTest, FailedTradesKeepTheAmounts) {
  enter();
  struct Case {
    int status;
    const char* body;
    const char* shown;
  };
  // The amount 1 is chosen once, and every case below must find it still there.
  Press("right");
  for (const Case& c : {Case{400, R"({"Errors":[{"Message":"The merchant is away"}]})", "The merchant is away"},
                        Case{500, "", "Unexpected server response"}, Case{201, "", "Unexpected server response"}}) {
    SCOPED_TRACE(c.status);
    // Each case queues its answer for the next buy request only.
    ASSERT_TRUE(Next("POST", "/location/merchant/buyItem", {c.status, c.body}));
    Press({"enter", "y"});
    EXPECT_TRUE(Shows(c.shown));
    EXPECT_FALSE(Shows("Items successfully bought !"));
    EXPECT_TRUE(Shows("< 1 >"));
  }
  // More than the money allows is still asked for; the server refuses.
  for (int i = 0; i < 200; ++i) Press("L");
  // An amount far beyond the money is still confirmed and sent; the refusal comes from the server.
  Press({"enter", "y"});
  EXPECT_TRUE(Shows("Not enough money"));
}

TEST_F(ShopTest, AnOverflowingTotalIsRefusedBeforeAsking) {
  json world = json::parse(World());
  // Two pieces cost 2 × 2^62 = 2^63, one more than the largest signed 64-bit value.
  world["items"][0]["BuyPrice"] = 4611686018427387904LL;  // 2^62: two pieces overflow
  // Only the items are patched; the rest of the world stays as it was.
  PatchWorld({{"items", world["items"]}});
  enter();
  // Two steps right choose 2, the smallest amount whose total overflows, and the shop refuses it
  // before asking.
  Press({"right", "right", "enter"});
  EXPECT_FALSE(asking());
  EXPECT_TRUE(Shows("The amount is too large"));
}

TEST_F(ShopTest, FailedLoadsKeepTheRowsTheyHad) {
  enter();
  // The next sellable load fails with a message of its own.
  ASSERT_TRUE(Next("GET", "/inventory/sellable", {500, R"({"Errors":[{"Message":"Try later"}]})"}));
  Press("tab");
  // The mode still changes to selling, but the buy rows stay on screen under the error.
  EXPECT_TRUE(Shows("Try later"));
  EXPECT_TRUE(Shows("Shop - Sell"));
  EXPECT_TRUE(Shows("enter Sell"));
  EXPECT_TRUE(Shows("Buy price : 12Ǥ")) << "the buy rows stay";
  Press("tab");
  // A 503 without a body is queued for the buy list that the next entry loads.
  ASSERT_TRUE(Next("GET", "/location/merchant/buyableItems", {503, ""}));
  SwitchTo(internal::route::Dashboard);
  SwitchTo(internal::route::Shop);
  EXPECT_TRUE(Shows("Unexpected server response"));
  // The failed reload keeps the rows it had instead of showing an empty merchant.
  EXPECT_TRUE(Shows("Bread")) << "not an empty merchant";
}

TEST_F(ShopTest, EscLeavesFromEitherModeAndEntryStartsBuying) {
  enter();
  // Esc leaves the shop even while selling, with an amount chosen.
  Press({"tab", "right", "esc"});
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
  SwitchTo(internal::route::Shop);
  // A new visit starts in buy mode, with the help texts "enter buy" and "tab sell items".
  EXPECT_TRUE(Shows("Shop - Buy"));
  EXPECT_TRUE(Shows("enter buy"));
  EXPECT_TRUE(Shows("tab sell items"));
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
}

TEST_F(ShopTest, TheItemPanelFollowsALanguageChosenAfterItWasFilled) {
  enter();
  // The first item's panel is filled in English on entry.
  EXPECT_TRUE(Shows("50 per stack"));
  Press("esc");
  SetLanguage("fr");
  // The French text appears although the panel is not filled again.
  SwitchTo(internal::route::Shop);  // the same first item: the panel is not filled again
  EXPECT_TRUE(Shows("50 par pile"));
  EXPECT_FALSE(Shows("per stack"));
}

TEST_F(ShopTest, TheFilterTakesTheKeysWhileTyped) {
  enter();
  Press("/");
  // While typing, tab and "?" go into the filter, so the mode and the help stay unchanged.
  Type("bre");
  Press("tab");
  Press("?");
  EXPECT_TRUE(Shows("Shop - Buy")) << "the tab went to the filter";
  // Esc only ends the typing, and the shop stays current.
  Press("esc");  // ends the typing, not the visit
  EXPECT_EQ(CurrentScreen(), internal::route::Shop);
  Press("/");
  Type("bread");
  // Enter applies the filter instead of asking to buy.
  Press("enter");  // applies the filter
  EXPECT_FALSE(asking());
  EXPECT_FALSE(Shows("Copper Ore"));
  Press({"right", "enter"});
  // Bread is the only row left; one step right gives 1x at 4.
  EXPECT_TRUE(asks("1x Bread for a total of 4Ǥ"));
  Press("n");
  // Esc with the filter applied leaves the shop.
  Press("esc");  // leaves with the filter applied
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
}

TEST_F(ShopTest, AnEmptyMerchantOffersNothing) {
  enter();
  // The merchant's list is emptied after entry, so only the next buy load sees it.
  PatchWorld({{"merchantItemIDs", json::array()}});
  // Two tabs go to selling and back, and the buy list is loaded again, now empty.
  Press({"tab", "tab"});
  ClearRequests();
  // On an empty list, right, down and enter neither ask nor send.
  Press({"right", "down", "enter"});
  EXPECT_FALSE(asking());
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(Shows("A lump of copper ore.")) << "the panel keeps its item";
}

}  // namespace
}  // namespace itemstest
