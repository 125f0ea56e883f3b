// The sell screen and its listing form: the picked stack's values, the estimate and when it is asked,
// the confirmation with the tax, and the listing sent only after "yes".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ranges>
#include <regex>
#include <string>
#include <string_view>
#include <utility>

#include "fixture.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "quaro/quaro.h"
#include "screen/auctionhouse/sell/screen.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"
#include "widget/auctionstartform/widget.h"

namespace auctiontest {
namespace {

// Fixture for the sell screen. SetUp reads the screen from the registry once, and startForm
// reaches its form through that pointer. The helpers assert as they go, but an ASSERT inside a
// helper only returns from that helper, so a test still runs on after a failed enter or pick.
class SellTest : public AuctionTest {
 protected:
  void SetUp() override {
    AuctionTest::SetUp();
    // This runs after the base SetUp so the registry is filled. Every startForm call dereferences
    // this pointer, so it must be set before any test body runs.
    sellScreen = velko::ScreenRegistry[internal::route::AuctionSell];
  }
  void enter() {
    SwitchTo(internal::route::AuctionMenu);
    Press("s");
    ASSERT_EQ(CurrentScreen(), internal::route::AuctionSell);
  }
  // Picks the first shareable item, Copper Ore (42 held, 50 to a stack, sells for 5).
  void pickCopper() {
    // Space opens the item picker dialog and enter confirms it. Both presses must close the dialog
    // again, or the following key presses would go to the picker instead of the form.
    Press(" ");
    ASSERT_TRUE(velko::CurrentDialog.has_value());
    Press("enter");
    ASSERT_FALSE(velko::CurrentDialog.has_value());
  }
  // This is a running count of estimate requests. Tests compare the count before and after an
  // action, so estimates sent earlier in the test don't matter.
  [[nodiscard]] std::size_t estimates() const { return RequestsTo("POST", "/auction/estimate").size(); }
  [[nodiscard]] const widget::auctionstartform::Widget& startForm() const {
    return screen::auctionhouse::sell::detail::Form(*sellScreen);
  }
  velko::ScreenPtr sellScreen;
};

// On a fresh entry the focus starts on the item button, so Space is in the key help. Enter with no
// item opens no question and lists nothing. Tab moves the focus away, which hides Space again.
TEST_F(SellTest, FreshEntryAsksForAnItemAndSendsNothing) {
  enter();
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::AuctionSell);
  EXPECT_TRUE(tipwell::IsKeybindVisible(internal::keybind::Space)) << "the item button has the focus";
  EXPECT_TRUE(Shows("Please select an item"));
  EXPECT_EQ(estimates(), 0u);
  ExpectFrame("sell", {.width = 120, .height = 50});
  Press("enter");
  EXPECT_FALSE(velko::CurrentDialog.has_value()) << "no item, no estimate: nothing to confirm";
  EXPECT_TRUE(RequestsTo("POST", "/auction/start").empty()) << "and nothing is listed";
  Press("tab");
  EXPECT_FALSE(tipwell::IsKeybindVisible(internal::keybind::Space));
}

// Worked numbers: 42 held with 50 to a stack gives one auction. The start bid 5 − 20 is clamped to
// 1, so the stack start price is 1×50 = 50 and the buy price is 5×50 = 250. The estimate body
// carries exactly these values, with the default duration of 72.
TEST_F(SellTest, PickedStackFillsTheFormAndAsksForAnEstimate) {
  enter();
  pickCopper();
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::AuctionSell);
  auto& form = startForm();
  EXPECT_EQ(form.GetItemName(), "Copper Ore");
  EXPECT_EQ(form.GetData().TotalQuantity, 42);
  EXPECT_EQ(form.GetData().StackSize, 50);
  EXPECT_EQ(form.GetData().UnitStartBid, 1) << "5 less 20, but at least 1";
  EXPECT_EQ(form.GetData().UnitDirectBuyPrice, 5);
  EXPECT_EQ(form.StackStartPrice(), "50");
  EXPECT_EQ(form.StackBuyPrice(), "250");
  EXPECT_TRUE(Shows("Total quantity to sell (max: 42)"));
  EXPECT_TRUE(Shows("Stack size (max: 50)"));
  EXPECT_EQ(lastBody("POST", "/auction/estimate"), (json{{"ItemID", 1},
                                                         {"TotalQuantity", 42},
                                                         {"StackSize", 50},
                                                         {"UnitStartBid", 1},
                                                         {"UnitDirectBuyPrice", 5},
                                                         {"Duration", 72}}));
  EXPECT_EQ(form.StatusText(), "1 requested auction(s) | 1 auction(s) will be created | Ǥ2 total tax");
  const auto asked = estimates();
  // This moves the focus away and back without editing anything. It must not count as a change
  // that calls for a new estimate.
  Press({"tab", "shift+tab", "tab"});
  EXPECT_EQ(estimates(), asked) << "unchanged inputs are not estimated again";
  Press({"tab", "backspace", "backspace"});
  Type("10");
  // No tab follows the typing, so the estimate is asked for while the field is still being edited.
  EXPECT_EQ(lastBody("POST", "/auction/estimate")["StackSize"], 10);
  // 42 split into stacks of 10 needs 4 full stacks plus one of 2, which makes 5 auctions.
  EXPECT_EQ(form.StatusText(), "5 requested auction(s) | 5 auction(s) will be created | Ǥ2 total tax");
}

// The start bid is max(sell − 20, 1): 15→1, 21→1, 22→2, 0→1, 100→80. The buy price is the sell
// price itself, even when it is 0.
TEST_F(SellTest, StartPriceIsTwentyBelowTheSellPriceButAtLeastOne) {
  struct Case {
    std::int64_t sellPrice;
    std::int64_t start;
  };
  for (const Case c : {Case{15, 1}, Case{21, 1}, Case{22, 2}, Case{0, 1}, Case{100, 80}}) {
    // The items list is read fresh from World() on each pass, so only Copper Ore's price changes
    // between cases.
    json items = json::parse(World())["items"];
    items[0]["SellPrice"] = c.sellPrice;  // Copper Ore
    PatchWorld({{"items", items}});
    enter();
    pickCopper();
    EXPECT_EQ(startForm().GetData().UnitStartBid, c.start) << c.sellPrice;
    EXPECT_EQ(startForm().GetData().UnitDirectBuyPrice, c.sellPrice);
  }
}

// The inventory holds no stacks, but the picker still opens and closes. The form then stays empty
// with ItemID 0, the floor start bid of 1 and quantity 0, and no estimate is asked for.
TEST_F(SellTest, PickerConfirmedOnAnEmptyInventoryGivesNoItem) {
  PatchCharacter(1, {{"Inventory", {{"MaxStacks", 20}, {"Stacks", json::array()}}}});
  enter();
  pickCopper();  // nothing to pick: "enter" answers an empty stack
  const auto& data = startForm().GetData();
  EXPECT_EQ(data.ItemID, 0u);
  EXPECT_EQ(data.UnitStartBid, 1);
  EXPECT_EQ(data.TotalQuantity, 0);
  EXPECT_EQ(startForm().StatusText(), "Please select an item");
  EXPECT_EQ(estimates(), 0u);
}

// Tabs count from the item button: 1 is the total quantity, 2 the stack size and 3 the unit start
// price. Each case re-enters and re-picks, so the values left by one case can't mask the next.
// Ctrl+U clears the field before the text is typed.
TEST_F(SellTest, IncompleteOrInvalidInputsAreNeverEstimated) {
  enter();
  pickCopper();
  auto& form = startForm();
  struct Case {
    int tabs;  // from the item button
    const char* text;
    const char* status;
  };
  // Empty and zero quantities, a zero start price, a letter, a sign and a 19-digit value are each
  // refused. The 19-digit value is above the int64 maximum of about 9.22e18.
  const Case cases[] = {
      {1, "", "Please enter valid quantities"},
      {2, "0", "Please enter valid quantities"},
      {3, "0", "Unit start price is mandatory"},
      {2, "12a", "Only numbers are allowed"},
      {2, "-3", "Only numbers are allowed"},
      {2, "+4", "Only numbers are allowed"},
      {3, "9999999999999999999", "The amount is too large"},
  };
  for (const auto& c : cases) {
    SwitchTo(internal::route::AuctionMenu);
    Press("s");
    pickCopper();
    for (int i = 0; i < c.tabs; ++i) Press("tab");
    Press("ctrl+u");
    Type(c.text);
    const auto asked = estimates();
    // Leaving the field is what would send an estimate. Here it must not, and any earlier estimate
    // must be gone.
    Press("tab");
    EXPECT_EQ(estimates(), asked) << c.text;
    EXPECT_FALSE(form.GetEstimate().has_value()) << c.text;
    EXPECT_EQ(form.StatusText(), c.status) << c.text;
    Press("enter");
    EXPECT_FALSE(velko::CurrentDialog.has_value()) << "no question and no listing without an estimate";
  }
  // None of the enter presses in any case led to a listing.
  EXPECT_TRUE(RequestsTo("POST", "/auction/start").empty());
}

// 999999999999999999 fits int64 as a unit price. Times the stack size of 50, though, it is about
// 5e19, which is past the int64 maximum, so the stack price can't be computed.
TEST_F(SellTest, OverflowingStackPriceIsRefused) {
  enter();
  pickCopper();
  // Three tabs reach the unit start price field.
  Press({"tab", "tab", "tab", "ctrl+u"});
  Type("999999999999999999");
  EXPECT_EQ(startForm().StatusText(), "The amount is too large");
  EXPECT_FALSE(startForm().GetEstimate().has_value());
}

// ConfirmationMessage is called directly with a plan. When Truncated is set, a second paragraph
// compares Auctions with RequestedAuctions, here 2 of 3.
TEST_F(SellTest, ConfirmationNamesTheTaxAndTheSlotsLeft) {
  core::data::api::AuctionPlanResponse plan;
  plan.Auctions = 2;
  plan.TotalTax = 30;
  plan.RequestedAuctions = 2;
  EXPECT_EQ(screen::auctionhouse::sell::ConfirmationMessage(plan, "Iron Ore"),
            "Create 2 auction(s) for Iron Ore for a total tax of 30Ǥ ?");
  plan.Truncated = true;
  plan.RequestedAuctions = 3;
  EXPECT_EQ(screen::auctionhouse::sell::ConfirmationMessage(plan, "Iron Ore"),
            "Create 2 auction(s) for Iron Ore for a total tax of 30Ǥ ?\n\n"
            "Only 2 of the 3 requested auctions fit in your remaining slots.");
}

// Enter only asks the question. "n" sends nothing and leaves the form as it was. "enter" then "y"
// sends the same body the estimate used. On success the form clears back to no item, and the
// success note goes away at the next key press.
TEST_F(SellTest, ListingIsSentOnlyAfterYes) {
  enter();
  pickCopper();
  Press("enter");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  // The question is checked in two pieces, because its text may be broken across the dialog's
  // lines.
  EXPECT_TRUE(Shows("Create 1 auction(s) for Copper Ore for a total"));
  EXPECT_TRUE(Shows("tax of 2Ǥ ?"));
  Press("n");
  EXPECT_TRUE(RequestsTo("POST", "/auction/start").empty());
  EXPECT_EQ(startForm().GetItemName(), "Copper Ore") << "the form keeps its values";
  Press({"enter", "y"});
  EXPECT_EQ(lastBody("POST", "/auction/start"), (json{{"ItemID", 1},
                                                      {"TotalQuantity", 42},
                                                      {"StackSize", 50},
                                                      {"UnitStartBid", 1},
                                                      {"UnitDirectBuyPrice", 5},
                                                      {"Duration", 72}}));
  EXPECT_TRUE(Shows("Auctions successfully created !"));
  EXPECT_EQ(startForm().GetItemName(), "");
  EXPECT_EQ(startForm().StatusText(), "Please select an item");
  Press("tab");
  EXPECT_FALSE(Shows("Auctions successfully created !"));
}

TEST_F(SellTest, RefusedListingShowsTheErrorAndKeepsTheForm) {
  enter();
  pickCopper();
  // Next sets the answer for the next start request only. A 400 with an Errors list shows its
  // message.
  ASSERT_TRUE(Next("POST", "/auction/start", {400, R"({"Errors":[{"Message":"Not enough money to pay the fee"}]})"}));
  Press({"enter", "y"});
  EXPECT_TRUE(Shows("Not enough money to pay the fee"));
  EXPECT_EQ(startForm().GetItemName(), "Copper Ore");
  // A 202 with an empty body is not taken as success. Like the refusal, it keeps the form filled.
  ASSERT_TRUE(Next("POST", "/auction/start", {202, ""}));
  Press({"enter", "y"});
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_EQ(startForm().GetItemName(), "Copper Ore");
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::AuctionMenu);
}

// Five tabs reach the duration selector. Right moves 72 to 96 and then stays there. Three lefts
// from 96 end at 48, so the low end holds as well. The change sends a new estimate with Duration
// 48.
TEST_F(SellTest, DurationSelectorStopsAtItsEnds) {
  enter();
  pickCopper();
  auto& form = startForm();
  Press({"tab", "tab", "tab", "tab", "tab"});
  Press("right");
  EXPECT_EQ(form.GetData().Duration.Value, 96);
  Press("right");
  EXPECT_EQ(form.GetData().Duration.Value, 96);
  Press({"left", "left", "left"});
  EXPECT_EQ(form.GetData().Duration.Value, 48);
  EXPECT_EQ(lastBody("POST", "/auction/estimate")["Duration"], 48);
}

}  // namespace
}  // namespace auctiontest

namespace auctiontest {
namespace {

TEST_F(AuctionTest, SellScreenInAShortWindowKeepsTheFormAndTheKeys) {
  SetWindowSize(120, 36);
  SwitchTo(internal::route::AuctionMenu);
  Press("s");
  // Frame() is streamed into the failure message so a failure prints the whole screen.
  EXPECT_TRUE(Shows("Please select an item")) << Frame();
  EXPECT_TRUE(Shows("esc back")) << Frame();
}

}  // namespace
}  // namespace auctiontest

namespace auctiontest {
namespace {

// A standard terminal: the header and the spacing make way, every control of the form, its status
// and the keys stay.
TEST_F(AuctionTest, SellScreenWorksInAStandardTerminal) {
  // Expected texts go through quaro::L, so the same checks hold in each language. The language is
  // set before the window size and before entering the screen.
  for (const char* language : {"en", "de", "fr"}) {
    SetLanguage(language);
    SetWindowSize(80, 24);
    SwitchTo(internal::route::AuctionMenu);
    Press("s");
    for (const std::string& text : {quaro::L("Select Item"), quaro::L("Start price"), quaro::L("Buy price"),
                                    quaro::L("Please select an item"), quaro::L("back")}) {
      EXPECT_TRUE(Shows(text)) << language << ": " << text << "\n" << Frame();
    }
    // The duration label shows the default of 72 hours before any item is picked.
    EXPECT_TRUE(Shows("(72h)")) << language << ": the duration\n" << Frame();
    Press(" ");
    Press("enter");
    EXPECT_TRUE(Shows("Copper Ore")) << language << "\n" << Frame();
    // The picked stack's captions stay, and the estimate takes one line.
    for (const std::string& caption : {quaro::Lf("%s (max: %d)", {quaro::L("Total quantity to sell"), 42}),
                                       quaro::Lf("%s (max: %d)", {quaro::L("Stack size"), 50})}) {
      EXPECT_TRUE(Shows(caption)) << language << ": " << caption << "\n" << Frame();
    }
    // This builds the one-line status from its translated parts. U+01E4 is the currency sign, and
    // the numbers are the 1, 1 and 2 of the English status.
    const std::string terms = quaro::Format(
        "%d %s | %d %s | %c%d %s", {1, quaro::L("requested auction(s)"), 1, quaro::L("auction(s) will be created"),
                                    U'\u01E4', 2, quaro::L("total tax")});
    EXPECT_TRUE(Shows(terms)) << language << ": " << terms << "\n" << Frame();
    EXPECT_TRUE(Shows(quaro::L("back"))) << language << "\n" << Frame();
  }
}

// An estimate with a longer tax wraps onto two rows at 80x24 in German (three digits) and French (ten):
// the item button draws in one row so that the captions stay, and every box stays closed.
TEST_F(SellTest, WrappedEstimateKeepsTheCaptionsAtEightyByTwentyFour) {
  struct Case {
    const char* language;
    std::int64_t sellPrice;  // Copper Ore's; the tax follows it
  };
  // Each language gets a sell price that lengthens the tax enough to wrap at 80 columns.
  for (const Case c : {Case{"de", 100}, Case{"fr", 1000000020}}) {
    const std::string language = c.language;
    json items = json::parse(World())["items"];
    items[0]["SellPrice"] = c.sellPrice;
    PatchWorld({{"items", items}});
    SetLanguage(language);
    SetWindowSize(80, 24);
    enter();
    pickCopper();  // the item button keeps the focus, so the key help takes two rows
    // The whole status line must not be found in one piece, which shows it really wrapped onto a
    // second row.
    ASSERT_FALSE(Shows(startForm().StatusText())) << language << ": the estimate wraps\n" << Frame();
    // A caption too long for its column is cut before its limit, never the limit.
    for (const std::string& shown :
         {quaro::Lf("%s (max: %d)", {"", 42}), quaro::Lf("%s (max: %d)", {quaro::L("Stack size"), 50}),
          std::string("Copper Ore"), quaro::L("back")}) {
      EXPECT_TRUE(Shows(shown)) << language << ": " << shown << "\n" << Frame();
    }
    const std::string frame = Frame();
    // Splitting on a corner gives one piece more than its number of occurrences. Equal piece
    // counts for top and bottom corners therefore mean every box that opens also closes.
    for (const auto& [open, close] : {std::pair{"╭", "╰"}, std::pair{"╮", "╯"}}) {
      EXPECT_EQ(std::ranges::distance(std::views::split(frame, std::string_view(open))),
                std::ranges::distance(std::views::split(frame, std::string_view(close))))
          << language << ": a box is left open\n"
          << frame;
    }
    // The stored frame is compared for German only.
    if (language == "de") ExpectFrame("80x24-sell-wrapped-estimate-de", {.width = 80, .height = 24});
    Press("esc");
  }
}

// Below the smallest window the form works in, the message names that window's size: at that size
// the form, its status and the keys show, one column or one row less brings the message back.
TEST_F(AuctionTest, SellScreenNamesTheSizeItNeeds) {
  for (const char* language : {"en", "de", "fr"}) {
    SetLanguage(language);
    SetWindowSize(30, 10);
    SwitchTo(internal::route::AuctionMenu);
    Press("s");
    // The message wraps: its two numbers are read from the frame's text.
    std::string text = Frame();
    // Newlines become spaces so the search can find both numbers when the message wraps over rows.
    std::ranges::replace(text, '\n', ' ');
    std::smatch numbers;
    // The first digit run is taken as the width and the next one, after the fewest non-digits, as
    // the height.
    ASSERT_TRUE(std::regex_search(text, numbers, std::regex(R"((\d+)\D+?(\d+))"))) << language << "\n" << Frame();
    const int width = std::stoi(numbers[1]);
    const int height = std::stoi(numbers[2]);
    // Exact numbers are pinned for English only. Other languages may need a different size, but no
    // more than 24 rows.
    if (std::string(language) == "en") {
      // The fields in one row under their captions, which stay while their fields show.
      EXPECT_EQ(width, 60);
      EXPECT_EQ(height, 14);
    }
    EXPECT_LE(height, 24) << language << ": a standard terminal is enough";
    SetWindowSize(width, height);
    // The key help may be cut to its first line there: its first key shows.
    for (const std::string& shown :
         {quaro::L("Select Item"), quaro::L("Please select an item"), quaro::L("next focus")}) {
      EXPECT_TRUE(Shows(shown)) << language << ": " << shown << "\n" << Frame();
    }
    // One column less must bring the message back, showing the width again.
    SetWindowSize(width - 1, height);
    EXPECT_TRUE(Shows(numbers[1].str())) << language << "\n" << Frame();
    // One row less shows the height and hides the form, while the back key still shows.
    SetWindowSize(width, height - 1);
    EXPECT_TRUE(Shows(numbers[2].str())) << language << "\n" << Frame();
    EXPECT_FALSE(Shows(quaro::L("Please select an item"))) << language << "\n" << Frame();
    EXPECT_TRUE(Shows(quaro::L("back"))) << language << ": the way out stays\n" << Frame();
  }
}

}  // namespace
}  // namespace auctiontest
