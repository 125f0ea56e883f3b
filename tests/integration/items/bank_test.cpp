// The bank: opening an account after its question, both lists with merged stacks, transfers in both
// directions by focus, rank upgrades and their price, the filter and failures.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "internal/helper/request.h"
#include "internal/route/route.h"
#include "items_test.h"
#include "quaro/quaro.h"
#include "screen/bank/screen.h"
#include "tipwell/tipwell.h"

namespace itemstest {
namespace {

// Fixture for the bank screen on top of the logged-in ItemsTest; it keeps the registered screen so
// tests can read its focus through screen::bank::detail::FocusIndex.
class BankTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    // Registering after a fatal failure in the base setup would run the rest on a half-built
    // harness, so setup stops here.
    if (HasFatalFailure()) return;
    bankScreen = Register(internal::route::Bank, screen::bank::New());
  }
  // Passing through the dashboard means each call enters the bank from another screen, so entry
  // runs again even when the bank is already current.
  void enter() {
    SwitchTo(internal::route::Dashboard);
    SwitchTo(internal::route::Bank);
    (void)Frame();  // the lists page by the size they were drawn at, as in the running client
  }
  // A null Bank field is a character without an account; the next entry then asks the BuyAccount
  // question instead of loading the lists.
  void noAccount() { PatchCharacter(1, {{"Bank", nullptr}}); }
  // With no open dialog this returns a default DialogID, so a comparison with a real dialog ID
  // fails rather than reading an empty optional.
  [[nodiscard]] velko::DialogID dialog() const {
    return velko::CurrentDialog ? velko::CurrentDialog->DialogID : velko::DialogID{};
  }
  // The joined, trimmed lines of the frame (popups wrap their questions).
  [[nodiscard]] bool asks(const std::string& question) const {
    std::string joined;
    std::istringstream lines(Frame());
    for (std::string line; std::getline(lines, line);) {
      // Blank lines are dropped and the rest are trimmed at both ends and joined with one space,
      // so a question wrapped as "A B" on one line and "C" on the next is found as "A B C".
      const auto first = line.find_first_not_of(' ');
      if (first != std::string::npos) joined += line.substr(first, line.find_last_not_of(' ') - first + 1) + " ";
    }
    return joined.find(question) != std::string::npos;
  }
  const internal::helper::Error* dashboardError() {
    // The pointer form of any_cast gives nullptr when the last parameter is empty or not an Error,
    // so callers check it before reading Text.
    return std::any_cast<internal::helper::Error>(&Recorded(internal::route::Dashboard).lastParam);
  }

  velko::ScreenPtr bankScreen;
};

TEST_F(BankTest, EntryShowsBothSidesMergedWithTheInventoryFocused) {
  enter();
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::Bank);
  EXPECT_TRUE(Shows("Bank / Upgrade rank : 1")) << "the account, of rank 1";
  // Index 0 is the inventory side; the bank side is 1.
  EXPECT_EQ(screen::bank::detail::FocusIndex(*bankScreen), 0);
  ExpectFrame("bank");
  EXPECT_TRUE(Shows("Stack count : 2")) << "30 and 12 copper ore";
}

// In a standard terminal a row's label takes the room its count leaves rather than wrapping the row
// onto a fifth line: "Stapelanzahl : 1" stays on the line of its amount control. The bank's heading
// stays on one line beside the inventory's, its rank giving way before its stack size.
TEST_F(BankTest, StandardTerminalRowsKeepTheirLabelsOnOneLine) {
  // Language and window size are set before enter() in each pass, so each language is entered and
  // drawn afresh at 80x24.
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    SetLanguage(language);
    SetWindowSize(80, 24);
    enter();
    ExpectFrame(std::string("bank-80x24-") + language, {.width = 80, .height = 24});
    const std::string stack = language == std::string("de") ? "Stapelanzahl : 2" : "Stack count : 2";
    const std::string frame = Frame();
    const auto at = frame.find(stack);
    ASSERT_NE(at, std::string::npos) << frame;
    // The slice runs from the label to the end of its line; finding "< 0 >" in it proves the
    // amount control was not pushed onto another line.
    const std::string line = frame.substr(at, frame.find('\n', at) - at);
    EXPECT_NE(line.find("< 0 >"), std::string::npos) << line;
    const std::string heading = language == std::string("de") ? "Inventar" : "Inventory";
    const auto top = frame.find(heading);
    ASSERT_NE(top, std::string::npos) << frame;
    // The bank heading is built with quaro::L and quaro::Lf so it matches in either language; only
    // the max stack part is required, since the rank is what gives way.
    const std::string headings = frame.substr(top, frame.find('\n', top) - top);
    EXPECT_NE(headings.find(quaro::L("Bank") + " / " + quaro::Lf("Max stack count : %d", {10})), std::string::npos)
        << headings;
  }
}

TEST_F(BankTest, OpeningAnAccountAfterItsQuestion) {
  noAccount();
  enter();
  ASSERT_EQ(dialog(), internal::route::dialog::BuyAccount);
  EXPECT_TRUE(asks("Do you want to open your bank account for 5000Ǥ ?"));
  // The question comes before any load: no inventory request has been made.
  EXPECT_TRUE(RequestsTo("GET", "/inventory/full").empty()) << "nothing loaded yet";
  // Declining returns to the dashboard with no error parameter and never sends the create request.
  Press("n");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
  EXPECT_FALSE(Recorded(internal::route::Dashboard).lastParam.has_value());
  EXPECT_TRUE(RequestsTo("POST", "/location/bank/create").empty());

  SwitchTo(internal::route::Bank);
  // Accepting sends exactly one create request, then the lists load with the new account at rank 1
  // and 10 stacks.
  Press("y");
  EXPECT_EQ(RequestsTo("POST", "/location/bank/create").size(), 1u);
  EXPECT_EQ(CurrentScreen(), internal::route::Bank);
  EXPECT_EQ(screen::bank::detail::FocusIndex(*bankScreen), 0);
  EXPECT_TRUE(Shows("Bank / Upgrade rank : 1 / Max stack count : 10")) << "the new account, of rank 1";
  EXPECT_TRUE(Shows("Copper Ore"));
  // From rank 1 the upgrade is quoted at 10000; with 30000 at rank 3 and 40000 at rank 4 below,
  // the price is the rank times 10000.
  Press("u");
  EXPECT_TRUE(asks("Do you want to upgrade the rank of your bank account for 10000Ǥ ?"));
}

TEST_F(BankTest, AFailedOpeningIsShownOnTheDashboard) {
  struct Case {
    int status;
    const char* body;
    const char* text;
  };
  // A 400 carries its own message; a 200 with an empty body is still treated as an unexpected
  // answer.
  for (const Case& c : {Case{400, R"({"Errors":[{"Message":"Not enough money"}]})", "Not enough money"},
                        Case{200, "", "Unexpected server response"}}) {
    SCOPED_TRACE(c.status);
    noAccount();
    // Next queues this answer for the next create request only.
    ASSERT_TRUE(Next("POST", "/location/bank/create", {c.status, c.body}));
    enter();
    Press("y");
    EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
    // Asserted first so the Text read below never goes through a null pointer.
    ASSERT_NE(dashboardError(), nullptr);
    EXPECT_EQ(dashboardError()->Text, c.text);
  }
}

TEST_F(BankTest, TransfersGoFromTheFocusedSide) {
  enter();
  // Only the requests made by the presses below are counted.
  ClearRequests();
  Press("t");
  EXPECT_TRUE(Requests().empty()) << "an amount of 0 sends nothing";
  // Two presses of "right" raise the ore row's amount from 0 to 2, so "t" sends item 1 with Amount
  // 2.
  Press({"right", "right", "t"});
  EXPECT_EQ(lastBody("POST", "/location/bank/transferTo"), (json{{"ID", 1}, {"Amount", 2}}));
  EXPECT_TRUE(Shows("Item successfully transferred to the bank !"));
  // A successful transfer reads each side again exactly once.
  EXPECT_EQ(RequestsTo("GET", "/inventory/full").size(), 1u);
  EXPECT_EQ(RequestsTo("GET", "/location/bank/account").size(), 1u);
  EXPECT_FALSE(Shows("< 2 >")) << "every amount is 0 again";
  EXPECT_TRUE(Shows("40")) << "42 less 2";
  Press("down");
  EXPECT_FALSE(Shows("Item successfully transferred")) << "until the next key";

  // Tab moves the focus from the inventory (0) to the bank (1), and transfers then go the other
  // way.
  Press("tab");
  EXPECT_EQ(screen::bank::detail::FocusIndex(*bankScreen), 1);
  Press({"down", "down", "l", "t"});  // the copper ore just deposited, bank side
  EXPECT_EQ(lastBody("POST", "/location/bank/transferFrom"), (json{{"ID", 1}, {"Amount", 1}}));
  EXPECT_TRUE(Shows("Item successfully transferred to the inventory !"));
  EXPECT_EQ(screen::bank::detail::FocusIndex(*bankScreen), 1) << "the focus stays on the bank";
}

// The bank takes the ore, then the answer is lost: both sides are read again under the message.
TEST_F(BankTest, ATransferWhoseAnswerIsLostIsToldAndReadAgain) {
  enter();
  // The amount is set before clearing, so only the transfer and what follows it are checked.
  Press({"right", "right"});
  ClearRequests();
  // The server acts on the request but its answer is dropped.
  LoseNextAnswer("POST", "/location/bank/transferTo");
  Press("t");
  // The lost POST must be followed by reads of both sides, in this order.
  ExpectReadAgainAfter("POST /location/bank/transferTo", {"GET /inventory/full", "GET /location/bank/account"});
  EXPECT_TRUE(Shows("No answer from Kestrune server: check whether it was done"));
  EXPECT_FALSE(Shows("< 2 >")) << "the lists were read again";
  EXPECT_TRUE(Shows("40")) << "42 less 2";
}

TEST_F(BankTest, MovingAllOfTheLastRowSelectsTheNewLastRow) {
  enter();
  Press("tab");
  // "shift+right" sets the amount to the whole row: 3 potions of item 2.
  Press({"down", "shift+right", "t"});  // all 3 potions of the bank's last row
  EXPECT_EQ(lastBody("POST", "/location/bank/transferFrom"), (json{{"ID", 2}, {"Amount", 3}}));
  // Once the last row is gone the selection moves to the row now last, item 5, and one "right"
  // gives it an amount of 1.
  Press({"right", "t"});
  EXPECT_EQ(lastBody("POST", "/location/bank/transferFrom"), (json{{"ID", 5}, {"Amount", 1}}))
      << "the planks, now last, are selected";
}

TEST_F(BankTest, UpgradesQuoteTheRankPrice) {
  // Rank 3 with 100000 money and no stacks; the quote is 3 times 10000.
  PatchCharacter(1, {{"Money", 100000}, {"Bank", {{"Rank", 3}, {"MaxStacks", 30}, {"Stacks", json::array()}}}});
  enter();
  Press("u");
  ASSERT_EQ(dialog(), internal::route::dialog::BuyUpgrade);
  EXPECT_TRUE(asks("for 30000Ǥ ?"));
  Press("n");
  EXPECT_TRUE(RequestsTo("POST", "/location/bank/buyRankUpgrade").empty());
  Press({"u", "y"});
  EXPECT_EQ(RequestsTo("POST", "/location/bank/buyRankUpgrade").size(), 1u);
  EXPECT_TRUE(Shows("Bank account rank successfully upgraded !"));
  // The reloaded account shows rank 4 with 40 stacks, the rank times 10.
  EXPECT_TRUE(Shows("Upgrade rank : 4 / Max stack count : 40"));
  Press("u");
  EXPECT_TRUE(asks("for 40000Ǥ ?"));
  Press("n");

  // Each failure shows its text and leaves the rank at 4.
  for (const auto& [status, text] :
       {std::pair{400, "Not enough money"}, std::pair{500, "Unexpected server response"}}) {
    ASSERT_TRUE(Next("POST", "/location/bank/buyRankUpgrade",
                     {status, status == 400 ? R"({"Errors":[{"Message":"Not enough money"}]})" : ""}));
    Press({"u", "y"});
    EXPECT_TRUE(Shows(text));
    EXPECT_TRUE(Shows("Upgrade rank : 4"));
  }
}

TEST_F(BankTest, TheFilterAndTheKeysTAndU) {
  enter();
  Press("/");
  Type("plank");
  // While the filter is typed, "t" still acts as a transfer; with no amount chosen it sends
  // nothing.
  Press("t");  // a transfer, not a letter: nothing chosen, nothing sent
  EXPECT_TRUE(RequestsTo("POST", "/location/bank/transferTo").empty());
  // "u" still opens the upgrade question during typing.
  Press("u");
  EXPECT_EQ(dialog(), internal::route::dialog::BuyUpgrade);
  Press("n");
  Press("enter");  // applies "plank"
  EXPECT_FALSE(Shows("Copper Ore"));
  Press("esc");  // clears the filter, stays
  EXPECT_EQ(CurrentScreen(), internal::route::Bank);
  EXPECT_TRUE(Shows("Copper Ore"));
  // With no filter left, "esc" leaves for the dashboard without an error parameter.
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
  EXPECT_FALSE(Recorded(internal::route::Dashboard).lastParam.has_value());
}

TEST_F(BankTest, FailuresKeepWhatWasShown) {
  enter();
  Press({"right", "right"});
  // A 202 is not accepted as a success: the empty body gives the unexpected-answer text.
  for (const auto& [status, text] :
       {std::pair{400, "Your bank account is full"}, std::pair{202, "Unexpected server response"}}) {
    SCOPED_TRACE(status);
    ASSERT_TRUE(Next("POST", "/location/bank/transferTo",
                     {status, status == 400 ? R"({"Errors":[{"Message":"Your bank account is full"}]})" : ""}));
    Press("t");
    EXPECT_TRUE(Shows(text));
    EXPECT_TRUE(Shows("< 2 >")) << "the amount stays for a retry";
  }

  // Both reloads fail; the inventory's message is then replaced by the bank's, which fails second.
  ASSERT_TRUE(Next("GET", "/inventory/full", {500, R"({"Errors":[{"Message":"Inventory busy"}]})"}));
  ASSERT_TRUE(Next("GET", "/location/bank/account", {502, ""}));
  SwitchTo(internal::route::Dashboard);
  SwitchTo(internal::route::Bank);
  EXPECT_TRUE(Shows("Unexpected server response")) << "the bank's error is the one left";
  EXPECT_TRUE(Shows("Upgrade rank : 1")) << "the title of the last load stays";
  EXPECT_TRUE(Shows("Copper Ore"));
}

}  // namespace
}  // namespace itemstest
