// The auction browser: the first load, the filter panel's query, the name search and its count line,
// further pages, bids, direct buys and the inspection dialog.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "fixture.h"
#include "internal/route/route.h"
#include "screen/auctionhouse/buy/screen.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"
#include "widget/auctionfilter/widget.h"

namespace auctiontest {
namespace {

// Adds to the auction fixture the registered buy screen, through which the detail accessors read
// the filter panel, the row counts and the page.
class BuyTest : public AuctionTest {
 protected:
  void SetUp() override {
    AuctionTest::SetUp();
    // Taken after the base SetUp, which has registered the screen; the accessors below dereference
    // it, so they are only usable once SetUp has run.
    buyScreen = velko::ScreenRegistry[internal::route::AuctionBuy];
  }
  // Enters as the player does, through the menu's "b", so that every entry load runs. The ASSERT
  // stops the test if the key led elsewhere.
  void enter() {
    SwitchTo(internal::route::AuctionMenu);
    Press("b");
    ASSERT_EQ(CurrentScreen(), internal::route::AuctionBuy);
  }
  [[nodiscard]] const widget::auctionfilter::Widget& filter() const {
    return screen::auctionhouse::buy::detail::Filter(*buyScreen);
  }
  // Rows fetched over all pages, against rows left after the name search; "2/10/12 auction(s)"
  // reads visible/loaded/total.
  [[nodiscard]] int loadedRows() const { return screen::auctionhouse::buy::detail::LoadedRows(*buyScreen); }
  [[nodiscard]] int visibleRows() const { return screen::auctionhouse::buy::detail::VisibleRows(*buyScreen); }
  velko::ScreenPtr buyScreen;
};

TEST_F(BuyTest, EntryLoadsHeaderOptionsAndTheFirstPage) {
  setAuctions({auction(1, 3, 1, 150, 400), auction(2, 1, 20, 60, 0, 1), auction(3, 4, 1, 30, 90, 4)});
  enter();
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::AuctionBuy);
  // The entry loads the header first (character, money, unread mail), then the filter options,
  // then the first page of auctions.
  EXPECT_EQ(Paths(),
            (std::vector<std::string>{"GET /character/info", "GET /character/currencyAmount", "GET /mail/haveUnread",
                                      "GET /auction/filterOptions", "GET /auction/all"}));
  // The raw query must be exactly "page=1": with empty criteria no other parameter is sent.
  EXPECT_EQ(RequestsTo("GET", "/auction/all").at(0).queryRaw, "page=1");
  EXPECT_TRUE(Shows("3/3 auction(s)"));
  ExpectFrame("buy", {.width = 120, .height = 40});
}

// The game leaves an auction's end date out: the list still loads, and that auction's time left reads
// "—" (the zero time is no time), where the others count down.
TEST_F(BuyTest, AnAuctionWithoutAnEndDateShowsNoTimeLeft) {
  json endless = auction(1, 3, 1, 150, 400);
  endless.erase("EndTimestamp");
  // The second auction ends far in the future, so its time-left cell counts down and serves as the
  // contrast.
  setAuctions({endless, auction(2, 1, 20, 60, 0, 0, 3, "2099-01-01T00:00:00Z")});
  enter();
  EXPECT_TRUE(Shows("2/2 auction(s)"));
  std::string sword, ore;
  std::istringstream lines(Frame());
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Iron Sword") != std::string::npos) sword = line;
    if (line.find("Copper Ore") != std::string::npos) ore = line;
  }
  // The column separator, two spaces and the dash mark the empty time-left cell, found only on the
  // row without an end date.
  EXPECT_NE(sword.find("\u2502  \u2014"), std::string::npos) << sword;
  EXPECT_EQ(ore.find("\u2502  \u2014"), std::string::npos) << ore;
}

TEST_F(BuyTest, EmptyAuctionHouseSaysNothingMatchesAndListKeysDoNothing) {
  setAuctions({});
  enter();
  EXPECT_TRUE(Shows("No auction matches these filters"));
  Press("tab");
  // Cleared after "tab" so that only the list keys' requests are counted: enter, b and i open
  // nothing and send nothing on an empty list.
  ClearRequests();
  Press({"enter", "b", "i"});
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(Requests().empty());
}

TEST_F(BuyTest, PanelValuesBecomeTheQueryOnEnter) {
  enter();
  ClearRequests();
  // The focus runs from the search field (0) to the minimum field (6). Two downs reach the kind
  // selector, and each right steps through its options after "Any".
  Press({"down", "down", "right", "right"});  // kind: Equipment
  Press({"down", "down", "down", " "});       // the stat-or-skill button opens the picker
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::FilterSelectionListBasic);
  EXPECT_TRUE(Shows("Attack (stat)"));
  EXPECT_TRUE(Shows("Mining (skill)"));
  ExpectFrame("statskill", {.width = 120, .height = 40});
  // The picker opens on its first entry, "Any stat or skill", so one down picks Attack.
  Press({"down", "enter"});
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::AuctionBuy);
  EXPECT_TRUE(tipwell::IsKeybindVisible(internal::keybind::Space)) << "the button still has the focus";
  EXPECT_EQ(filter().StatSkillLabel(), "Attack");
  Press("down");
  Type("3");
  // Enter applies the panel. The query carries the stat code and minimum, leaves skill empty, and
  // the server's filtered answer is a single row.
  Press("enter");
  const auto requests = RequestsTo("GET", "/auction/all");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Query("kind"), "equipment");
  EXPECT_EQ(requests[0].Query("stat"), "atk");
  EXPECT_EQ(requests[0].Query("minStat"), "3");
  EXPECT_EQ(requests[0].Query("skill"), "");
  EXPECT_TRUE(Shows("Iron Sword x1"));
  EXPECT_FALSE(Shows("Leather Cap"));
  EXPECT_TRUE(Shows("1/1 auction(s)"));
}

TEST_F(BuyTest, ShortPanelShowsTheFocusedControl) {
  enter();
  EXPECT_TRUE(Shows("Minimum value")) << "at 120x40 the whole form shows\n" << Frame();
  // At height 18 the minimum field falls below the panel. "up" from the search field wraps the
  // focus to it and scrolls it in, pushing the search label out; "down" wraps back.
  SetWindowSize(120, 18);  // the minimum field is below the panel's bottom
  EXPECT_FALSE(Shows("Minimum value")) << Frame();
  Press("up");
  EXPECT_TRUE(Shows("Minimum value")) << "the focus on the minimum field scrolls it into view";
  EXPECT_FALSE(Shows("Filter loaded auctions"));
  Press("down");
  EXPECT_TRUE(Shows("Filter loaded auctions"));
}

TEST_F(BuyTest, FilterRecordFollowsTheControls) {
  namespace af = widget::auctionfilter;
  struct Case {
    const char* scope;
    const char* stat;
    const char* skill;
    const char* minimum;
    bool outbid;
    bool hasMin;
    std::int64_t min;
  };
  // BuildFilter takes scope, three empty criteria, stat, skill and minimum. Scope "outbid" sets
  // OutbidOnly. A minimum counts only with a stat or a skill chosen and a signed integer text,
  // "+7" giving 7. "-", "abc" and a number beyond int64 give none, and the skipped "15" shows that
  // a minimum without a stat is dropped.
  const Case cases[] = {
      {"", "", "", "", false, false, 0},
      {"outbid", "", "", "", true, false, 0},
      {"", "", "", "15", false, false, 0},
      {"", "atk", "", "", false, false, 0},
      {"", "atk", "", "-", false, false, 0},
      {"", "atk", "", "abc", false, false, 0},
      {"", "atk", "", "-5", false, true, -5},
      {"", "", "mining", "+7", false, true, 7},
      {"", "atk", "", "99999999999999999999", false, false, 0},
  };
  for (const auto& c : cases) {
    const auto f = af::BuildFilter(c.scope, "", "", "", c.stat, c.skill, c.minimum);
    EXPECT_EQ(f.OutbidOnly, c.outbid) << c.scope;
    EXPECT_EQ(f.HasMinStat, c.hasMin) << c.stat << c.skill << " " << c.minimum;
    EXPECT_EQ(f.MinStat, c.min) << c.minimum;
    EXPECT_EQ(f.ItemID, 0u);
  }
}

TEST_F(BuyTest, PickerChoicesReplaceEachOtherAndEscKeepsTheChoice) {
  enter();
  auto& panel = filter();
  // Five downs reach the stat-or-skill button, space opens the picker, and one down picks Attack.
  // For Mining, three downs count from the top again.
  Press({"down", "down", "down", "down", "down", " ", "down", "enter"});  // Attack
  Press({" ", "down", "down", "down", "enter"});                          // Mining
  EXPECT_EQ(panel.StatSkillLabel(), "Mining");
  // Choosing a skill clears the chosen stat: only one of the two codes is set.
  EXPECT_EQ(panel.GetFilter().StatCode, "");
  EXPECT_EQ(panel.GetFilter().SkillCode, "mining");
  Press({" ", "esc"});
  EXPECT_EQ(panel.StatSkillLabel(), "Mining") << "esc in the picker changes nothing";
  Press({"down"});
  Type("4");
  // "up" leaves the minimum field for the button, and enter on the picker's first entry chooses no
  // stat or skill. The typed 4 then has nothing to apply to.
  Press({"up", " ", "enter"});  // "Any stat or skill"
  EXPECT_EQ(panel.StatSkillLabel(), "Any stat or skill");
  EXPECT_FALSE(panel.GetFilter().HasMinStat) << "the minimum stays typed but is not sent";
}

TEST_F(BuyTest, PickerFilterThatMatchesNothingAnswersNoStatOrSkill) {
  enter();
  auto& panel = filter();
  Press({"down", "down", "down", "down", "down", " ", "down", "enter"});  // Attack
  Press({" ", "/"});
  Type("DEF");
  // The picker's filter ignores case: "DEF" keeps Defense and drops Attack.
  Press("enter");  // applies the filter: only Defense stays
  EXPECT_TRUE(Shows("Defense (stat)"));
  EXPECT_FALSE(Shows("Attack (stat)"));
  Press("esc");  // clears the filter, the picker stays
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  Press("/");
  Type("xyz");
  // The first enter applies a filter that matches nothing, and the second, with no row to pick,
  // closes the picker on "Any stat or skill", which clears the stat code.
  Press({"enter", "enter"});
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(panel.StatSkillLabel(), "Any stat or skill");
  EXPECT_EQ(panel.GetFilter().StatCode, "");
}

TEST_F(BuyTest, DuplicateOptionLabelsKeepTheFirstOption) {
  // Two kinds share the label "Goods": only the first one, material, is listed, so the selector
  // runs Any, material, consumable and stops on the last option instead of wrapping.
  PatchWorld({{"auctionFilterOptions",
               {{"Kinds", json::array({{{"Code", "material"}, {"Name", "Goods"}},
                                       {{"Code", "equipment"}, {"Name", "Goods"}},
                                       {{"Code", "consumable"}, {"Name", "Food"}}})}}}});
  enter();
  Press({"down", "down", "right"});
  EXPECT_EQ(filter().GetFilter().Kind.Value, "material");
  Press("right");
  EXPECT_EQ(filter().GetFilter().Kind.Value, "consumable");
  Press("right");
  EXPECT_EQ(filter().GetFilter().Kind.Value, "consumable") << "the last option stays";
}

TEST_F(BuyTest, FailedOptionsLeaveOnlyTheAnyOptions) {
  ASSERT_TRUE(Next("GET", "/auction/filterOptions", {500, R"({"Errors":[{"Message":"Options are resting"}]})"}));
  enter();
  // The options' error keeps the status line, the auctions still load once, and the kind selector
  // holds only "Any", whose value is empty.
  EXPECT_TRUE(Shows("Options are resting")) << "the error stays: no count line";
  EXPECT_EQ(RequestsTo("GET", "/auction/all").size(), 1u);
  Press({"down", "down", "right"});
  EXPECT_EQ(filter().GetFilter().Kind.Value, "");
}

TEST_F(BuyTest, FailedHeaderOnEntryKeepsItsErrorAndAFailedPageReplacesIt) {
  ASSERT_TRUE(Next("GET", "/character/info", {400, R"({"Errors":[{"Message":"Character is resting"}]})"}));
  enter();
  EXPECT_TRUE(Shows("Character is resting"));
  EXPECT_FALSE(Shows("auction(s)")) << "no count line over the error";
  // The fixture serves 12 auctions in pages of 10; a failed header does not stop page one.
  EXPECT_EQ(loadedRows(), 10) << "page 1 is loaded all the same";

  ASSERT_TRUE(Next("GET", "/auction/all", {503, ""}));
  // "tab" moves to the list and "r" refreshes. The failed page replaces the header's error but
  // keeps the loaded rows.
  Press({"tab", "r"});
  EXPECT_TRUE(Shows("Unexpected server response"));
  EXPECT_EQ(loadedRows(), 10) << "the rows stay";
  ASSERT_TRUE(Next("POST", "/auction/buy", {400, R"({"Errors":[{"Message":"Not enough money"}]})"}));
  Press({"b", "y"});
  EXPECT_TRUE(Shows("Not enough money"));
  // Entry plus the refresh make two page loads; a refused buy adds none.
  EXPECT_EQ(RequestsTo("GET", "/auction/all").size(), 2u) << "a refused purchase reloads nothing";
}

TEST_F(BuyTest, SearchNarrowsLoadedRowsAndTheCountLineSaysHowMany) {
  enter();
  Type("ore");
  // The search is applied only on enter and only to loaded rows (2 of the 10 loaded out of 12); it
  // is never sent to the server.
  EXPECT_EQ(visibleRows(), 10) << "typing alone changes nothing";
  Press("enter");
  EXPECT_TRUE(Shows("2/10/12 auction(s)"));
  EXPECT_EQ(RequestsTo("GET", "/auction/all").back().Query("search"), "") << "the search is never sent";
  // ctrl+r clears the search and the criteria and loads page one again, so the count line drops
  // its first number.
  Press({"ctrl+r"});
  EXPECT_TRUE(Shows("10/12 auction(s)"));
  Type("zzz");
  Press("enter");
  EXPECT_TRUE(Shows("No auction matches these filters"));
}

TEST_F(BuyTest, MoreLoadsTheNextPageUntilEverythingIsLoaded) {
  enter();
  // The search field has the focus on entry, so "m" is typed rather than loading more.
  Type("m");  // typed into the search field
  EXPECT_EQ(RequestsTo("GET", "/auction/all").size(), 1u);
  // ctrl+r reloads (second request), tab moves to the list, and "m" fetches page 2 (third
  // request), reaching 12 of 12.
  Press({"ctrl+r", "tab", "m"});
  auto requests = RequestsTo("GET", "/auction/all");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests.back().Query("page"), "2");
  EXPECT_TRUE(Shows("12/12 auction(s)"));
  EXPECT_EQ(loadedRows(), 12);
  Press("m");
  // With everything loaded, "m" only says so and sends nothing.
  EXPECT_EQ(RequestsTo("GET", "/auction/all").size(), 3u);
  EXPECT_TRUE(Shows("Everything is already loaded"));
  Press("down");
  EXPECT_FALSE(Shows("Everything is already loaded")) << "any key clears the status line";
}

TEST_F(BuyTest, FurtherPagesAreSearchedToo) {
  enter();
  Type("copper");
  Press("enter");
  EXPECT_TRUE(Shows("3/10/12 auction(s)"));
  // Rows from the next page go through the applied search too: 3 matches among 10 rows become 4
  // among 12.
  Press({"tab", "m"});
  EXPECT_TRUE(Shows("4/12/12 auction(s)"));
}

TEST_F(BuyTest, PanelFocusMovesWithUpAndDownAndLettersAreTypedOnlyInTheSearch) {
  enter();
  auto& panel = filter();
  Press("up");
  // Focus indices run 0 (search) to 6 (minimum) and wrap at both ends.
  EXPECT_EQ(panel.FocusIndex(), 6) << "up on the search field wraps to the minimum";
  Press("down");
  EXPECT_EQ(panel.FocusIndex(), 0) << "down on the minimum wraps to the search field";
  Press("j");
  EXPECT_EQ(panel.GetSearch(), "j");
  EXPECT_EQ(panel.FocusIndex(), 0);
  // On a selector, "j" moves the focus down like "down"; only the search field takes it as text.
  Press({"down", "down", "j"});
  EXPECT_EQ(panel.FocusIndex(), 3) << "j on the kind selector moves to the slot selector";
  Press({"left", "left"});
  // Left on the first slot option stays on "Any", whose code is empty.
  EXPECT_EQ(panel.GetFilter().SlotCode, "");
  // Tab goes to the list and back, and the panel's focus returns to the search field rather than
  // the last control.
  Press({"tab", "tab"});
  EXPECT_EQ(panel.FocusIndex(), 0) << "the panel's focus starts again on the search field";
  EXPECT_TRUE(panel.SearchFocused());
  Press("r");
  EXPECT_EQ(panel.GetSearch(), "jr") << "r is typed while the search field has the focus";
  EXPECT_EQ(RequestsTo("GET", "/auction/all").size(), 1u);
}

// "r" refreshes with the criteria last applied, not the panel's unapplied values. Enter applies
// them, and ctrl+r resets the panel and reloads with none.
TEST_F(BuyTest, RefreshUsesTheLastAppliedCriteriaAndCtrlRClearsThem) {
  enter();
  Press({"down", "down", "right"});  // kind: Material, not applied
  Press("r");
  EXPECT_EQ(RequestsTo("GET", "/auction/all").back().Query("kind"), "");
  Press("enter");
  EXPECT_EQ(RequestsTo("GET", "/auction/all").back().Query("kind"), "material");
  Press("ctrl+r");
  EXPECT_EQ(RequestsTo("GET", "/auction/all").back().Query("kind"), "");
  EXPECT_EQ(filter().GetFilter().Kind.Value, "");
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::AuctionMenu);
}

TEST_F(BuyTest, BidIsSentAndTheRowIsMarkedAsTheirs) {
  setAuctions({auction(1, 3, 1, 150, 400, 0, 3, "2099-01-01T00:00:00Z")});
  enter();
  Press({"tab", "enter"});
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::AuctionBid);
  // The bid field opens at the current bid plus one: 150 gives 151.
  EXPECT_TRUE(Shows("Current bid 150Ǥ | You have 12500Ǥ"));
  EXPECT_TRUE(Shows("Ǥ151"));
  ExpectFrame("bid", {.width = 120, .height = 40});
  Press("enter");
  EXPECT_EQ(lastBody("POST", "/auction/bid"), (json{{"ID", 1}, {"Bid", 151}}));
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::AuctionBuy);
  EXPECT_TRUE(Shows("Bid placed"));
  EXPECT_TRUE(Shows("bid 151Ǥ (you)"));
  // The status line takes a row: at 120x40 the header draws its name line only, the filter form's boxes before it.
  SetWindowSize(120, 44);
  EXPECT_TRUE(Shows("12349")) << "the header shows the money after the bid\n" << Frame();
}

// The bid is taken, then the answer is lost: the listing and the money are read again under the message.
TEST_F(BuyTest, ABidWhoseAnswerIsLostIsToldAndReadAgain) {
  setAuctions({auction(1, 3, 1, 150, 400, 0, 3, "2099-01-01T00:00:00Z")});
  enter();
  Press({"tab", "enter"});
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  ClearRequests();
  LoseNextAnswer("POST", "/auction/bid");
  Press("enter");
  // After the lost answer, the character and the listing are read again, so both the row and the
  // money show the bid as the server took it, under the no-answer message.
  ExpectReadAgainAfter("POST /auction/bid", {"GET /character/info", "GET /auction/all"});
  EXPECT_TRUE(Shows("No answer from Kestrune server: check whether it was done"));
  EXPECT_FALSE(Shows("Bid placed"));
  EXPECT_TRUE(Shows("bid 151Ǥ (you)")) << "the listing as the server holds it";
  SetWindowSize(120, 44);
  EXPECT_TRUE(Shows("12349")) << "the money after the bid\n" << Frame();
}

TEST_F(BuyTest, BidDialogRefusesAmountsNotAboveTheCurrentBid) {
  setAuctions({auction(1, 3, 1, 10, 400)});
  enter();
  Press({"tab", "enter"});
  // Each text is refused and keeps the dialog open: 10 is not above 10, 0 and an empty field are
  // not, and "abc" and an overflowing number are not read as amounts. ctrl+u empties the field
  // before each one.
  for (const char* text : {"10", "0", "", "abc", "99999999999999999999"}) {
    Press({"ctrl+u"});
    Type(text);
    Press("enter");
    EXPECT_TRUE(velko::CurrentDialog.has_value()) << text;
    EXPECT_TRUE(Shows("Your bid must be above 10Ǥ")) << text;
  }
  Press("ctrl+u");
  // A leading "+" is accepted: "+12" is sent as 12.
  Type("+12");
  Press("enter");
  EXPECT_EQ(lastBody("POST", "/auction/bid"), (json{{"ID", 1}, {"Bid", 12}}));
}

TEST_F(BuyTest, CancelledBidSendsNothingAndServerRefusalsShow) {
  setAuctions({auction(1, 3, 1, 10, 400)});
  enter();
  Press({"tab", "enter", "esc"});
  EXPECT_TRUE(RequestsTo("POST", "/auction/bid").empty());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::AuctionBuy);
  // Esc sends nothing and gives the help line back to the list.
  EXPECT_TRUE(tipwell::IsKeybindVisible(internal::keybind::KeyB)) << "the list's keys are shown again";

  ASSERT_TRUE(Next("POST", "/auction/bid", {400, R"({"Errors":[{"Message":"Not enough money"}]})"}));
  // Enter opens the dialog and enter sends its prefilled amount; a 400 shows the server's message
  // and a 500 only the generic one.
  Press({"enter", "enter"});
  EXPECT_TRUE(Shows("Not enough money"));
  ASSERT_TRUE(Next("POST", "/auction/bid", {500, ""}));
  Press({"enter", "enter"});
  EXPECT_TRUE(Shows("Unexpected server response")) << "a bid counts only on 200 or 201";
  EXPECT_FALSE(Shows("Bid placed"));
}

TEST_F(BuyTest, DirectBuyAsksWithThePriceAndBuysOnYes) {
  // The first auction is built without a direct buy price, so "b" on it only shows a message; the
  // second asks at 400.
  setAuctions({auction(1, 1, 20, 60), auction(2, 3, 1, 150, 400)});
  enter();
  Press({"tab", "b"});
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(Shows("This auction has no direct buy price"));
  Press({"down", "b"});
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(Shows("Buy Iron Sword x1"));
  EXPECT_TRUE(Shows("for 400Ǥ ?"));
  // "n" closes the question and sends nothing.
  Press("n");
  EXPECT_TRUE(RequestsTo("POST", "/auction/buy").empty());
  Press({"down", "b", "y"});
  EXPECT_EQ(lastBody("POST", "/auction/buy"), (json{{"ID", 2}}));
  EXPECT_TRUE(Shows("Item bought, check your mail"));
  // After the buy the row is gone and the status tells the player to check the mail.
  EXPECT_FALSE(Shows("Iron Sword x1"));
}

TEST_F(BuyTest, AfterABidOnlyPageOneRemains) {
  enter();
  // "m" loads page two first, so the drop to 10 rows shows that the reload after a bid keeps only
  // page one.
  Press({"tab", "m"});
  EXPECT_EQ(loadedRows(), 12);
  Press({"enter", "enter"});
  EXPECT_EQ(loadedRows(), 10);
  EXPECT_EQ(screen::auctionhouse::buy::detail::Page(*buyScreen), 1);
  EXPECT_TRUE(Shows("Bid placed"));
}

// In a standard terminal the terms keep a blank between each label and its value, in each language.
TEST_F(BuyTest, StandardTerminalInspectionKeepsLabelsApartFromValues) {
  setAuctions({auction(1, 3, 1, 150, 400)});
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    SetLanguage(language);
    SetWindowSize(80, 24);
    enter();
    Press({"tab", "i"});
    ASSERT_TRUE(velko::CurrentDialog.has_value());
    // English uses the plain golden name; other languages add their code as a suffix.
    ExpectFrame(std::string("inspect-80x24") + (language == std::string("en") ? "" : "-de"),
                {.width = 80, .height = 24});
    Press("esc");
  }
}

// The help line the player reads: a dialog keeps its own keys' words, and once it closes the
// browser's keys follow the focus again (space only works on the panel's stat-or-skill button).
TEST_F(BuyTest, DialogsKeepTheirKeyHelpAndTheBrowsersFollowsTheFocusWhenTheyClose) {
  struct Case {
    const char* language;
    std::string placeBid, submit, applyFilter, space;
  };
  const Case cases[] = {
      {"en", "enter place bid", "enter submit", "enter apply filter", "space interact"},
      {"de", "enter bieten", "enter bestätigen", "enter Filter anwenden", "Leertaste interagieren"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    SetLanguage(c.language);
    // At 200 columns the whole key help fits on one line, so each hint can be checked by its text.
    SetWindowSize(200, 40);  // the browser's keys on one line
    setAuctions({auction(1, 3, 1, 150, 400)});
    enter();
    Press("tab");
    // On the list the help shows the bid key, and the space hint stays off because space only
    // works on the button.
    EXPECT_TRUE(Shows(c.placeBid)) << Frame();
    EXPECT_FALSE(Shows(c.space));

    Press("enter");  // the bid dialog
    ASSERT_TRUE(velko::CurrentDialog.has_value());
    EXPECT_TRUE(Shows(c.submit)) << Frame();
    EXPECT_FALSE(Shows(c.placeBid));
    Press("esc");
    EXPECT_TRUE(Shows(c.placeBid));
    EXPECT_FALSE(Shows(c.space)) << "space does nothing on the list";

    Press("i");  // the inspection dialog
    ASSERT_TRUE(velko::CurrentDialog.has_value());
    Press("esc");
    EXPECT_TRUE(Shows(c.placeBid));
    EXPECT_FALSE(Shows(c.space)) << "space does nothing on the list";

    // Tab returns to the search field of the panel, and five downs reach the stat-or-skill button.
    Press({"tab", "down", "down", "down", "down", "down"});  // the stat-or-skill button
    EXPECT_TRUE(Shows(c.space));
    Press(" ");  // the picker
    ASSERT_TRUE(velko::CurrentDialog.has_value());
    EXPECT_TRUE(Shows(c.submit)) << Frame();
    EXPECT_FALSE(Shows(c.applyFilter));
    Press("esc");
    EXPECT_TRUE(Shows(c.applyFilter));
    // After the picker closes, the panel's apply hint is back and the button keeps the focus.
    EXPECT_TRUE(Shows(c.space)) << "the button still has the focus";
    Press("esc");
  }
}

TEST_F(BuyTest, InspectionShowsTheTermsAndEscClosesIt) {
  setAuctions({auction(1, 3, 1, 150, 400)});
  enter();
  Press({"tab", "i"});
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::BackAndQuit);
  ExpectFrame("inspect", {.width = 120, .height = 40});
  // Enter, "?" and "x" leave the inspection open; only esc closes it and returns the browser's
  // help context.
  Press({"enter", "?", "x"});
  EXPECT_TRUE(velko::CurrentDialog.has_value());
  Press("esc");
  EXPECT_FALSE(velko::CurrentDialog.has_value());
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::AuctionBuy);
  EXPECT_EQ(CurrentScreen(), internal::route::AuctionBuy);
}

}  // namespace
}  // namespace auctiontest
