// The manage screen: own auctions and winning bids, inspection, refresh and withdrawing an auction.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace auctiontest {
namespace {

class ManageTest : public AuctionTest {
 protected:
  void SetUp() override {
    AuctionTest::SetUp();
    // Own: a potion with a bid, an ingot without; winning: the cap.
    setAuctions({auction(4, 2, 5, 40, 120, 3, 1), auction(5, 7, 8, 120, 300, 0, 1), auction(3, 4, 1, 30, 90, 1, 4),
                 auction(2, 1, 20, 60, 0, 4, 3)});
  }
  void enter() {
    SwitchTo(internal::route::AuctionMenu);
    Press("m");
    ASSERT_EQ(CurrentScreen(), internal::route::AuctionManage);
  }
};

TEST_F(ManageTest, EntryShowsBothListsWithTheirCounts) {
  enter();
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::AuctionManage);
  EXPECT_TRUE(Shows("Your auctions (2)"));
  EXPECT_TRUE(Shows("Your winning bids (1)"));
  EXPECT_TRUE(Shows("bid 30Ǥ (you)"));
  EXPECT_TRUE(tipwell::IsKeybindVisible(internal::keybind::KeyC));
  ExpectFrame("manage", {.width = 120, .height = 40});
  Press("tab");
  EXPECT_FALSE(tipwell::IsKeybindVisible(internal::keybind::KeyC)) << "no cancel on the winning bids";
  ClearRequests();
  Press("c");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  Press("i");
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(Shows("Leather Cap x1"));
  EXPECT_TRUE(Shows("you")) << "the current bidder is the player";
  Press("esc");
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::AuctionManage);
  EXPECT_EQ(CurrentScreen(), internal::route::AuctionManage);
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::AuctionMenu);
}

// The lists are half the window wide: a row keeps its item (the name cut to its first letters where the
// longer words need the room), its quantity and its prices in every language; the time left is the first
// part to go, so it shows where the words leave it room (in English) and nowhere is a digit cut.
TEST_F(ManageTest, RowsShowEveryFieldInEachLanguage) {
  struct Row {
    const char* item;
    std::vector<std::string> fields;
  };
  for (const char* language : {"en", "de", "fr"}) {
    SetLanguage(language);
    SetWindowSize(120, 40);
    enter();
    const std::string mine = "30Ǥ (" + quaro::L("you") + ")";
    for (const Row& row : {Row{"Healing Pot", {" x5 ", "40Ǥ", "120Ǥ"}}, Row{"Copper Ing", {" x8 ", "120Ǥ", "300Ǥ"}},
                           Row{"Leather Cap x1", {mine, "90Ǥ"}}}) {
      const std::string frame = Frame();
      const auto at = frame.find(row.item);
      ASSERT_NE(at, std::string::npos) << language << ": " << row.item << "\n" << frame;
      const std::string line = frame.substr(at, frame.find('\n', at) - at);
      std::vector<std::string> fields = row.fields;
      if (language == std::string("en")) fields.push_back(quaro::L("ended"));
      for (const auto& field : fields) {
        EXPECT_NE(line.find(field), std::string::npos) << language << ": " << field << " in " << line;
      }
    }
  }
}

// In a standard terminal the lists are 37-odd cells wide: a row gives up the words, then the time left,
// then the buy price before a digit of a price or a quantity; the question to withdraw stays one line.
TEST_F(ManageTest, StandardTerminalRowsNeverCutAPrice) {
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    SetLanguage(language);
    SetWindowSize(80, 24);
    enter();
    ExpectFrame(std::string("manage-80x24-") + language, {.width = 80, .height = 24});
    const std::string frame = Frame();
    // The side margins make way for the rows; a name may end in "…" after the letters it keeps.
    for (const char* whole : {" x5 ", "40Ǥ", "120Ǥ", "Leather Cap x1", "30Ǥ", "90Ǥ"}) {
      EXPECT_NE(frame.find(whole), std::string::npos) << whole << "\n" << frame;
    }
    Press({"down", "c"});
    ASSERT_TRUE(velko::CurrentDialog.has_value());
    EXPECT_TRUE(Shows(quaro::Lf("Cancel the auction for %s x%d ?", {"Copper Ingot", 8}))) << Frame();
    if (language == std::string("en")) ExpectFrame("manage-cancel-80x24", {.width = 80, .height = 24});
    Press("n");
    Press("esc");
  }
}

TEST_F(ManageTest, EmptyListsTakeNoKeys) {
  setAuctions({});
  enter();
  EXPECT_TRUE(Shows("Your auctions (0)"));
  Press({"i", "c"});
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(RequestsTo("POST", "/auction/cancel").empty());
}

TEST_F(ManageTest, AnAuctionWithABidCannotBeWithdrawn) {
  enter();
  Press("c");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(Shows("An auction that has received a bid can no longer be pulled"));
  Press("down");
  EXPECT_FALSE(Shows("can no longer be pulled")) << "the next key clears the warning";
}

TEST_F(ManageTest, WithdrawingAsksAndReloadsOnYes) {
  enter();
  Press({"down", "c"});
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(Shows("Cancel the auction for Copper"));
  EXPECT_TRUE(Shows("Ingot x8 ?"));
  Press("n");
  EXPECT_TRUE(RequestsTo("POST", "/auction/cancel").empty());
  Press("c");
  ClearRequests();
  Press("y");
  EXPECT_EQ(lastBody("POST", "/auction/cancel"), (json{{"ID", 5}}));
  EXPECT_EQ(Paths(),
            (std::vector<std::string>{"POST /auction/cancel", "GET /character/info", "GET /character/currencyAmount",
                                      "GET /mail/haveUnread", "GET /auction/own", "GET /auction/bids"}));
  EXPECT_TRUE(Shows("Auction cancelled, check your mail"));
  EXPECT_TRUE(Shows("Your auctions (1)"));
}

TEST_F(ManageTest, RefusedWithdrawalKeepsTheLists) {
  enter();
  Press({"down", "c"});
  ASSERT_TRUE(Next("POST", "/auction/cancel", {500, ""}));
  Press("y");
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_TRUE(Shows("Your auctions (2)"));
  EXPECT_TRUE(RequestsTo("GET", "/auction/own").size() == 1u);
}

TEST_F(ManageTest, RefreshReloadsListsButNotTheHeader) {
  enter();
  ClearRequests();
  ASSERT_TRUE(Next("GET", "/auction/bids", {400, R"({"Errors":[{"Message":"Try again later"}]})"}));
  Press("r");
  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /auction/own", "GET /auction/bids"}));
  EXPECT_TRUE(Shows("Try again later"));
  EXPECT_TRUE(Shows("Your winning bids (1)")) << "a failed load keeps its rows";
}

}  // namespace
}  // namespace auctiontest
