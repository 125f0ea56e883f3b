// The auction row, its time-left text and own-bid mark, and the terms table.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/data/api/auctions.h"
#include "fixture.h"
#include "internal/context/context.h"
#include "platform/style/style.h"
#include "widget/auctiondetails/widget.h"
#include "widget/auctionlistitem/widget.h"

namespace auctiontest {
namespace {

namespace api = core::data::api;
namespace row = widget::auctionlistitem;
using namespace std::chrono;

// Fixture that caches a character named Aldric Venn in the shared context, so IsOwnBid has a name
// to match. TearDown clears the cache again, so other tests don't see it.
class AuctionWidgetsTest : public AuctionTest {
 protected:
  void SetUp() override {
    AuctionTest::SetUp();
    api::CharacterInfoResponse me;
    me.FirstName = "Aldric";
    me.LastName = "Venn";
    internal::context::CachedCharacterInfo = me;
  }
  void TearDown() override {
    internal::context::CachedCharacterInfo.reset();
    AuctionTest::TearDown();
  }
  // Builds a fixed auction: ID 7, two Iron Swords, a current bid of 120 and seller Brann Oakheart.
  // Only the direct-buy price, the bidder and the end vary.
  static api::AuctionResponse record(std::int64_t directBuy, const std::string& bidder, api::Time end) {
    api::AuctionResponse a;
    a.ID = 7;
    a.Item.Name = "Iron Sword";
    a.Quantity = 2;
    a.CurrentBid = 120;
    a.DirectBuyPrice = directBuy;
    a.CurrentBidderName = bidder;
    a.SellerName = "Brann Oakheart";
    a.EndTimestamp = end;
    return a;
  }
  // Wraps a whole-second time point, leaving Nanos at its default.
  static api::Time at(sys_seconds t) {
    api::Time time;
    time.Seconds = t;
    return time;
  }
};

// EndsIn drops the seconds. Under 24h it shows hours and two-digit minutes (3h05 → "3h05", 59s →
// "0m"). From 24h on it shows days and hours: 49h30 is "2d 1h". Zero or negative time left reads
// "ended".
TEST_F(AuctionWidgetsTest, EndsInDropsSecondsAndSwitchesToDaysAtTwentyFourHours) {
  const sys_seconds now = sys_days{2026y / 12 / 14} + 12h;
  struct Case {
    seconds left;
    const char* text;
  };
  const Case cases[] = {
      {-1s, "ended"}, {0s, "ended"},          {59s, "0m"},
      {1h, "1h00"},   {3h + 5min, "3h05"},    {23h + 59min + 59s, "23h59"},
      {24h, "1d 0h"}, {49h + 30min, "2d 1h"},
  };
  for (const auto& c : cases) EXPECT_EQ(row::EndsIn(at(now + c.left), now), c.text) << c.left.count();
  api::Time half = at(now);
  // The nanoseconds count as well: half a second still left is not the end.
  half.Nanos = 500'000'000;
  EXPECT_EQ(row::EndsIn(half, now), "0m") << "half a second left has not ended";
}

// Ends from year 0001 to 9999 and the server's zero time (no end), from the same now; the row and the
// terms table say the same.
TEST_F(AuctionWidgetsTest, EndsInCoversEveryYearAndTheZeroTime) {
  const sys_seconds now = sys_days{2026y / 12 / 14} + 12h;
  struct Case {
    const char* end;
    const char* text;
  };
  // The zero time means there is no end and shows an em dash. One second after it is an end long
  // past. The 1677 and 2262 dates are where int64 nanoseconds since 1970 run out; days must go
  // past them and past 2.9 million without wrapping.
  const Case cases[] = {
      {"0001-01-01T00:00:00Z", "\u2014"},  // no end time
      {"0001-01-01T00:00:01Z", "ended"},        {"1677-09-21T00:12:43Z", "ended"},
      {"2262-04-11T23:47:16Z", "85950d 11h"},   {"2263-01-01T00:00:00Z", "86214d 12h"},
      {"9999-12-31T23:59:59Z", "2912095d 11h"}, {"2026-12-14T23:59:60Z", "11h59"},  // a leap second
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    const auto end = api::ParseTime(c.end);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(row::EndsIn(*end, now), c.text);
    // The last row of the details table must give the same text as the list row.
    const auto rows = widget::auctiondetails::BuildRows(record(0, "", *end), now);
    EXPECT_EQ(rows.back().Value, c.text);
  }
}

// The match is exact and case-sensitive, and the empty name never matches. Once the cache is
// cleared, even the exact name gets no mark.
TEST_F(AuctionWidgetsTest, OwnBidIsTheCachedCharacterByExactName) {
  EXPECT_TRUE(row::IsOwnBid("Aldric Venn"));
  EXPECT_FALSE(row::IsOwnBid("aldric venn"));
  EXPECT_FALSE(row::IsOwnBid(""));
  EXPECT_FALSE(row::IsOwnBid("Brann Oakheart"));
  internal::context::CachedCharacterInfo.reset();
  EXPECT_FALSE(row::IsOwnBid("Aldric Venn")) << "no cache, no mark";
}

TEST_F(AuctionWidgetsTest, RowCutsALongNameAndKeepsItsQuantityAndTerms) {
  // The extra 30 seconds keep the shown minute at 05, even if the test takes a few seconds to
  // reach the render.
  const auto end = at(floor<seconds>(system_clock::now()) + 3h + 5min + 30s);
  row::Widget w(record(0, "Brann Oakheart", end));
  // Ten rows are offered, but the row takes only three: the frame lines plus one line of content.
  w.Resize({63, 10});
  EXPECT_EQ(w.GetSize().Height, 3);
  const std::string line = platform::style::Strip(w.Render());
  EXPECT_NE(line.find("Iron Sword x2"), std::string::npos);
  EXPECT_NE(line.find("bid 120Ǥ  buy —  │  3h05"), std::string::npos) << line;
  // A bidder other than the cached character gets no "(you)". A direct-buy price of 0 shows as
  // "—".
  EXPECT_EQ(line.find("(you)"), std::string::npos);

  row::Widget mine(record(300, "Aldric Venn", end));
  mine.Resize({63, 3});
  EXPECT_NE(platform::style::Strip(mine.Render()).find("bid 120Ǥ (you)  buy 300Ǥ"), std::string::npos);

  // 61 content cells: the terms take their 24, the quantity its 3, and the name the rest but a blank.
  api::AuctionResponse longName = record(0, "", end);
  longName.Item.Name = std::string(40, 'A');
  row::Widget cut(longName);
  cut.Resize({63, 3});
  const std::string rendered = platform::style::Strip(cut.Render());
  // The 33 cells of the name are 32 A's plus the ellipsis.
  EXPECT_NE(rendered.find("│" + std::string(32, 'A') + "… x2 bid 120Ǥ  buy —  │  3h05│"), std::string::npos)
      << rendered;
  row::Widget empty(longName);
  // Width 2 leaves no content cells inside the frame, and rendering must still not fail.
  empty.Resize({2, 3});
  EXPECT_NO_FATAL_FAILURE((void)empty.Render());
}

// A narrow row gives up the words, then the name down to "…", then the buy price: the current bid and the time
// left, what a bidder decides by, stay whole, and a digit is never cut.
TEST_F(AuctionWidgetsTest, NarrowRowGivesUpWholePartsBeforeADigit) {
  const auto end = at(floor<seconds>(system_clock::now()) + 3h + 5min + 30s);
  api::AuctionResponse potion = record(120, "", end);
  potion.Item.Name = "Healing Potion";
  potion.Quantity = 5;
  potion.CurrentBid = 40;
  struct Case {
    int width;
    const char* line;
  };
  // 44 fits everything. At 40 the name is cut. At 36 the "bid"/"buy" words go and the name is
  // whole again. At 31 and 23 the name shrinks down to "…". At 22 the buy price goes, so the name
  // regrows to "Heali…". At 17 only the bid and the time are left.
  const Case cases[] = {
      {44, "Healing Potion x5 bid 40Ǥ  buy 120Ǥ  │  3h05"},
      {40, "Healing P… x5 bid 40Ǥ  buy 120Ǥ  │  3h05"},
      {36, "Healing Potion x5 40Ǥ  120Ǥ  │  3h05"},
      {31, "Healing… x5  40Ǥ  120Ǥ  │  3h05"},
      {23, "… x5 40Ǥ  120Ǥ  │  3h05"},
      {22, "Heali… x5 40Ǥ  │  3h05"},
      {17, "… x5 40Ǥ  │  3h05"},
  };
  for (const auto& c : cases) {
    row::Widget w(potion);
    // The two extra cells are the frame's side borders.
    w.Resize({c.width + 2, 3});
    const std::string text = platform::style::Strip(w.Render());
    // This skips the top border line and keeps the first content line.
    const std::string line = text.substr(text.find('\n') + 1);
    EXPECT_EQ(line.substr(0, line.find('\n')), "│" + std::string(c.line) + "│") << c.width;
  }
}

// A direct-buy price of 0 or below leaves out its row. An empty bidder reads "nobody", the cached
// name "you", and any other name is shown as it is. The current bid leads and is highlighted, and
// the last row is not.
TEST_F(AuctionWidgetsTest, DetailsRowsFollowTheAuction) {
  const sys_seconds now = sys_days{2026y / 12 / 14};
  struct Case {
    std::int64_t directBuy;
    const char* bidder;
    seconds left;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {0, "", 1h, {"120Ǥ", "nobody", "Brann Oakheart", "1h00"}},
      {-5, "Aldric Venn", -1s, {"120Ǥ", "you", "Brann Oakheart", "ended"}},
      {300, "Sela Quill", 30h, {"120Ǥ", "300Ǥ", "Sela Quill", "Brann Oakheart", "1d 6h"}},
  };
  for (const auto& c : cases) {
    const auto rows = widget::auctiondetails::BuildRows(record(c.directBuy, c.bidder, at(now + c.left)), now);
    std::vector<std::string> values;
    for (const auto& r : rows) values.push_back(r.Value);
    EXPECT_EQ(values, c.values) << c.directBuy;
    EXPECT_EQ(rows.front().Label, "Current bid");
    EXPECT_TRUE(rows.front().Highlight);
    EXPECT_FALSE(rows.back().Highlight);
  }
}

TEST_F(AuctionWidgetsTest, DetailsTableSizesAndCuts) {
  widget::auctiondetails::Widget table;
  table.UpdateData(record(0, "", at(sys_days{2020y / 1 / 1})));
  // The minimum height of 5 stays the same whatever the number of rows. The preferred height grows
  // by one for the direct-buy row.
  EXPECT_EQ(table.GetMinSize().Height, 5) << "title, rule, one row and the frame, however many rows it holds";
  EXPECT_EQ(table.GetPreferredSize().Height, 8) << "title, rule, four rows and the frame";
  table.UpdateData(record(300, "", at(sys_days{2020y / 1 / 1})));
  EXPECT_EQ(table.GetMinSize().Height, 5) << "a direct-buy price adds a row to the preferred height only";
  EXPECT_EQ(table.GetPreferredSize().Height, 9);
  // An explicit preferred size replaces the computed one.
  table.SetPreferredSize({1, 200});
  EXPECT_EQ(table.GetPreferredSize().Height, 200);
  // 20 cells inside; cut, the rows leave the last one to "↓".
  table.Resize({22, 5});
  const std::string text = platform::style::Strip(table.Render());
  EXPECT_EQ(platform::style::Height(text), 5) << text;
  // At height 5 only the first row fits. Its last cell gives way to "↓", which marks the rows cut
  // below.
  EXPECT_NE(text.find("│Current bid    120Ǥ↓│"), std::string::npos) << text;
  EXPECT_EQ(text.find("Direct"), std::string::npos) << "the lower rows are cut";
  table.Resize({22, 9});
  EXPECT_EQ(platform::style::Strip(table.Render()).find("↓"), std::string::npos) << "nothing is cut";
}

// A narrow table keeps a blank between a label and its value: the label gives way first, then a name;
// an amount or a time is never cut.
TEST_F(AuctionWidgetsTest, NarrowDetailsTableCutsLabelsBeforeValues) {
  widget::auctiondetails::Widget table;
  // The long bidder name forces that row's value to be cut as well as its label.
  table.UpdateData(record(400, "Sela Quill of the Western Marches", at(sys_days{2020y / 1 / 1})));
  struct Case {
    int width;
    std::vector<std::string> lines;
  };
  // At 22 only the bidder row is cut: the label down to "Cur…", then the name. At 14 the labels
  // give way first, while 120Ǥ, 400Ǥ and "ended" stay whole.
  const Case cases[] = {
      {22,
       {"│Current bid       120Ǥ│", "│Direct buy        400Ǥ│", "│Cur… Sela Quill of th…│", "│Seller  Brann Oakheart│",
        "│Ends in          ended│"}},
      {14, {"│Current…  120Ǥ│", "│Direct b… 400Ǥ│", "│Cur… Sela Qui…│", "│Sel… Brann Oa…│", "│Ends in  ended│"}},
  };
  for (const auto& c : cases) {
    // The two extra cells are the frame's side borders.
    table.Resize({c.width + 2, 10});
    const std::string text = platform::style::Strip(table.Render());
    for (const auto& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

}  // namespace
}  // namespace auctiontest
