#include "widget/fightlistitem/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/helper/format.h"
#include "internal/keybind/keybind.h"
#include "platform/style/style.h"
#include "support/keys.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::fightlistitem {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;
namespace st = platform::style;
namespace api = core::data::api;

// Opponent with a fixed race and an empty description; only the name and the power vary across the
// cases.
api::FightActorResponse actor(std::string name, std::int64_t power) {
  return {.Name = std::move(name), .RaceName = "Beast", .Description = "", .Power = power};
}

// Amount starts at 1, and Simple decides whether it can be changed later. The duration holds the
// hours of one fight, so TotalTime is hours times Amount.
Data composition(bool simple, std::vector<api::FightActorResponse> actors, double hours = 0.5) {
  Data d;
  d.ID = 7;
  d.Duration = {.ID = 1, .Duration = hours};
  d.Simple = simple;
  d.Actors = std::move(actors);
  d.Amount = 1;
  return d;
}

class FightRow : public ::testing::Test {
 protected:
  void SetUp() override {
    // NoColor keeps escape codes out of the drawn text, and the bindings have to exist before any
    // Update is sent.
    st::SetColorProfile(st::Profile::NoColor);
    velko::SetTheme(velko::theme::NewDefaultDarkTheme());
    internal::keybind::Init();
  }
  // The row's frame lines without the border, trailing blanks dropped.
  static std::vector<std::string> lines(Widget& row, int width = 40) {
    // Height 20 is asked for, yet the row keeps seven lines. So the vector is expected to hold the
    // top border, five content lines and the bottom border.
    row.Resize({width, 20});
    std::vector<std::string> out;
    std::string text = st::Strip(row.Render());
    std::size_t pos = 0;
    // Letting pos reach size() includes the text after the last newline. When no newline is left,
    // pos jumps past the end and the loop stops, so an empty render still yields one empty line.
    while (pos <= text.size()) {
      const auto end = text.find('\n', pos);
      std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      pos = end == std::string::npos ? text.size() + 1 : end + 1;
      // "│...│": keep what is between the side borders.
      if (line.rfind("│", 0) == 0) line = line.substr(std::string("│").size());
      // The border lines ╭…╮ and ╰…╯ hold no │, so they come through unchanged apart from their
      // trailing blanks.
      const auto last = line.rfind("│");
      if (last != std::string::npos) line = line.substr(0, last);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(FightRow, TotalsFollowTheAmountAndTheSelectorShowsIt) {
  Widget row(composition(true, {actor("Wolf", 10), actor("Bandit", 15)}));
  // TotalPower is the sum of the opponent powers times Amount: (10 + 15) × 1 = 25.
  EXPECT_EQ(row.GetData().TotalPower, 25);
  EXPECT_DOUBLE_EQ(row.GetData().TotalTime, 0.5);
  auto shown = lines(row);
  ASSERT_EQ(shown.size(), 7U);
  EXPECT_EQ(shown[1].substr(0, 9), "Wolf (10)");
  EXPECT_TRUE(shown[1].ends_with("25")) << shown[1];
  EXPECT_TRUE(shown[2].ends_with(internal::helper::HoursDecFormat(0.5))) << shown[2];
  EXPECT_TRUE(shown[5].ends_with("< 1 >")) << shown[5];

  (void)row.Update(Key("right"));
  (void)row.Update(Key("l"));
  const Data d = row.GetData();
  EXPECT_EQ(d.Amount, 3);
  EXPECT_EQ(d.TotalPower, 75);
  EXPECT_DOUBLE_EQ(d.TotalTime, 1.5);
  shown = lines(row);
  EXPECT_TRUE(shown[1].ends_with("75"));
  EXPECT_TRUE(shown[2].ends_with(internal::helper::HoursDecFormat(1.5)));
  EXPECT_TRUE(shown[5].ends_with("< 3 >"));
}

TEST_F(FightRow, AmountKeysStayWithinOneToAHundred) {
  struct Case {
    std::int64_t start;
    std::vector<std::string> keys;
    std::int64_t want;
  };
  // Shifted or upper-case keys move to the next multiple of ten in their direction rather than by
  // ten: 1 → 10 and 15 → 10. Plain keys move by one, and the result is clamped to 1..100.
  const std::vector<Case> cases = {
      {1, {"left"}, 1},
      {1, {"shift+right"}, 10},
      {1, {"shift+right", "L"}, 20},
      {1, {"shift+right", "L", "shift+left"}, 10},
      {15, {"H"}, 10},
      {100, {"right", "shift+right"}, 100},
      {12, {"h"}, 11},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.start);
    Data d = composition(true, {actor("Wolf", 2)});
    d.Amount = tc.start;
    Widget row(d);
    for (const auto& k : tc.keys) (void)row.Update(Key(k));
    EXPECT_EQ(row.GetData().Amount, tc.want);
    // The single opponent has power 2, so the total tracks the amount exactly.
    EXPECT_EQ(row.GetData().TotalPower, 2 * tc.want);
  }
}

TEST_F(FightRow, TheRecordsAmountIsKeptWithinWhatTheCompositionAllows) {
  struct Case {
    bool simple;
    std::int64_t amount, want;
  };
  // A simple composition clamps the given amount into 1..100 (0 → 1, 250 → 100), while a
  // non-simple one forces 1, so 5 becomes 1.
  for (const auto& tc : std::vector<Case>{{true, 12, 12}, {true, 0, 1}, {true, 250, 100}, {false, 5, 1}}) {
    SCOPED_TRACE(testing::Message() << tc.simple << " " << tc.amount);
    Data d = composition(tc.simple, {actor("Wolf", 10)});
    d.Amount = tc.amount;
    Widget row(d);
    EXPECT_EQ(row.GetData().Amount, tc.want);
    // A key that is no amount key leaves it so.
    (void)row.Update(Key("pgdown"));
    EXPECT_EQ(row.GetData().Amount, tc.want);
    EXPECT_EQ(row.GetData().TotalPower, 10 * tc.want);
  }
  // New data brings its own amount, not the one chosen before.
  Widget row(composition(true, {actor("Wolf", 10)}));
  (void)row.Update(Key("right"));
  Data d = composition(true, {actor("Wolf", 10), actor("Rat", 1)});
  d.Amount = 7;
  // UpdateData replaces the amount chosen by the earlier key (2) with the record's 7. The next
  // step then gives 8, and the power is (10 + 1) × 8 = 88.
  row.UpdateData(d);
  (void)row.Update(Key("right"));
  EXPECT_EQ(row.GetData().Amount, 8);
  EXPECT_EQ(row.GetData().TotalPower, 88);
}

TEST_F(FightRow, ACompositionThatCannotBeChainedIgnoresTheAmountKeys) {
  Widget row(composition(false, {actor("Bandit Chief", 45), actor("Road Bandit", 30)}, 1));
  // Both plain and shifted steps are tried, and none of them changes the amount.
  for (const char* k : {"right", "shift+right", "L", "l"}) (void)row.Update(Key(k));
  EXPECT_EQ(row.GetData().Amount, 1);
  EXPECT_EQ(row.GetData().TotalPower, 75);
  const auto shown = lines(row);
  EXPECT_EQ(shown[5], "");
  EXPECT_EQ(shown[5].find('<'), std::string::npos);
}

TEST_F(FightRow, OpponentsArePagedFourAtATime) {
  std::vector<api::FightActorResponse> five;
  // Powers run 1..5, so each name shows its own number.
  for (int i = 1; i <= 5; ++i) five.push_back(actor("Rat " + std::to_string(i), i));
  Widget row(composition(true, five));
  auto shown = lines(row);
  EXPECT_EQ(shown[4].substr(0, 9), "Rat 4 (4)");
  EXPECT_TRUE(shown[5].starts_with("< •• >")) << shown[5];
  (void)row.Update(Key("pgup"));
  EXPECT_EQ(lines(row), shown);

  (void)row.Update(Key("pgdown"));
  shown = lines(row);
  EXPECT_EQ(shown[1].substr(0, 9), "Rat 5 (5)");
  // Three empty opponent lines under the fifth; the time stands on the first of them.
  EXPECT_TRUE(shown[2].starts_with("      ")) << shown[2];
  EXPECT_EQ(shown[3], "");
  EXPECT_EQ(shown[4], "");
  (void)row.Update(Key("pgdown"));
  EXPECT_EQ(lines(row), shown);
  EXPECT_EQ(row.GetData().Amount, 1) << "paging is no amount key";

  // Exactly four fit on one page: no pager.
  five.pop_back();
  Widget four(composition(false, five));
  shown = lines(four);
  EXPECT_EQ(shown[4], "Rat 4 (4)");
  EXPECT_EQ(shown[5], "");
}

TEST_F(FightRow, NoOpponentsLeavesTheLeftSideEmptyAndThePowerZero) {
  Widget row(composition(false, {}));
  const auto shown = lines(row);
  ASSERT_EQ(shown.size(), 7U);
  // At width 40 the inner line is 38 cells, and the total power 0 stands right-aligned in the last
  // cell.
  EXPECT_EQ(shown[1], std::string(37, ' ') + "0");
  // The time ends in the same last cell, so its first cell lies at 38 minus its length.
  EXPECT_EQ(shown[2].find_first_not_of(' '), 37U - internal::helper::HoursDecFormat(0.5).size() + 1);
  for (int i = 3; i <= 5; ++i) EXPECT_EQ(shown[i], "") << i;
  EXPECT_EQ(row.GetData().TotalPower, 0);
}

TEST_F(FightRow, FilterTextRunsTheNamesTogether) {
  Widget row(composition(false, {actor("Wolf", 1), actor("Bandit", 1)}));
  // Names are joined with no separator; the races do not appear in the text.
  EXPECT_EQ(row.FilterValue(), "WolfBandit");
  EXPECT_EQ(Widget(composition(false, {})).FilterValue(), "");
}

TEST_F(FightRow, RowIsSevenHighAndALongNameDoesNotMakeItTaller) {
  Widget row(composition(true, {actor(std::string(80, 'x'), 3)}));
  // The requested height 3 gives way to the fixed seven lines, while the width is kept. The
  // 80-cell name does not add lines.
  row.Resize({30, 3});
  EXPECT_EQ(row.GetSize(), (velko::Size{30, 7}));
  EXPECT_EQ(st::Height(row.Render()), 7);
  EXPECT_EQ(st::Width(row.Render()), 30);
}

}  // namespace
}  // namespace widget::fightlistitem
