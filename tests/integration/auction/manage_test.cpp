// The manage screen: own auctions and winning bids, inspection, refresh and withdrawing an auction.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"
#include "velko/toosmall.h"

namespace auctiontest {
namespace {

using namespace std::chrono;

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

// In a standard terminal the lists are 37-odd cells wide: a row gives up the words, then the name down to "…",
// then the buy price; its time left and current bid stay whole, and the question to withdraw stays one line.
TEST_F(ManageTest, StandardTerminalRowsNeverCutAPrice) {
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    SetLanguage(language);
    SetWindowSize(80, 24);
    enter();
    ExpectFrame(std::string("manage-80x24-") + language, {.width = 80, .height = 24});
    const std::string frame = Frame();
    // The side margins make way for the rows; a name may end in "…".
    for (const std::string& whole : {std::string(" x5 "), std::string("40Ǥ"), std::string("120Ǥ"), std::string(" x1 "),
                                     std::string("30Ǥ"), std::string("90Ǥ"), "│  " + quaro::L("ended")}) {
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

// The cells of a text whose characters are each one cell wide.
std::size_t cells(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

// Each row of the manager keeps its time left and current bid whole at every width the screen draws at, from the
// narrowest to 120 columns, in each language: the name gives way first (it ends in "…"), then the buy price.
// Listings ending weeks away show the longest time left a row holds.
TEST_F(ManageTest, RowsKeepTheirTimeLeftAndBidAtEveryWidth) {
  const std::time_t end = system_clock::to_time_t(system_clock::now() + days(75) + 7h + 30min);
  std::tm utc{};
  gmtime_r(&end, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  setAuctions({auction(4, 2, 5, 40, 120, 3, 1, stamp), auction(5, 7, 8, 120, 300, 0, 1, stamp),
               auction(3, 4, 1, 30, 90, 1, 4, stamp)});
  struct Row {
    std::string name, quantity, bid, buy;
    bool mine = false;  // the player's bid: marked where the buy price stays
  };
  for (const char* language : {"en", "de", "fr"}) {
    SetLanguage(language);
    const std::string mark = " (" + quaro::L("you") + ")";
    const std::vector<Row> rows = {{"Healing Potion", " x5 ", "40Ǥ", "120Ǥ"},
                                   {"Copper Ingot", " x8 ", "120Ǥ", "300Ǥ"},
                                   {"Leather Cap", " x1 ", "30Ǥ", "90Ǥ", true}};
    for (const int height : {24, 16}) {
      SetWindowSize(120, height);
      enter();
      int narrowest = 0;
      for (int width = 120; width > 0; --width) {
        SetWindowSize(width, height);
        const std::string frame = Frame();
        if (velko::TooSmallShown()) break;  // too small from here on
        narrowest = width;
        for (const Row& row : rows) {
          SCOPED_TRACE(std::string(language) + " " + std::to_string(width) + "x" + std::to_string(height) + " " +
                       row.name);
          // The row's text between its frame and the list's: the time left stands after a single bar.
          const auto at = frame.find(row.quantity);
          if (at == std::string::npos && height < 24) continue;  // on the list's next page
          ASSERT_NE(at, std::string::npos) << frame;
          const auto lineStart = frame.rfind('\n', at) + 1;
          const auto start = frame.rfind("││", at);
          ASSERT_TRUE(start != std::string::npos && start >= lineStart) << frame;
          const std::string text = frame.substr(start + 6, frame.find("││", at) - start - 6);
          const std::string name = text.substr(0, text.find(row.quantity));
          const auto bid = text.find(" " + row.bid, name.size() + row.quantity.size() - 1);
          EXPECT_NE(bid, std::string::npos) << text;
          EXPECT_NE(text.find("│  75d 7h"), std::string::npos) << text;
          const bool cut = name.size() >= 3 && name.ends_with("…");
          EXPECT_TRUE(name == row.name || (cut && row.name.starts_with(name.substr(0, name.size() - 3)))) << text;
          // The buy price goes only where the name's mark would not leave it the room, and the bid's mark after it.
          if (bid == std::string::npos) continue;
          const bool marked = row.mine && text.find(row.bid + mark) != std::string::npos;
          if (text.find(" " + row.buy, bid + 1 + row.bid.size()) == std::string::npos) {
            const std::string withBuy =
                "…" + row.quantity + row.bid + (row.mine ? mark : "") + "  " + row.buy + "  │  75d 7h";
            EXPECT_GT(cells(withBuy), cells(text)) << text;
          } else {
            EXPECT_EQ(marked, row.mine) << text;
          }
        }
      }
      EXPECT_LE(narrowest, 60) << "at " << height << " rows";
      Press("esc");
    }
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
