/*
 * Checks a character info panel and the stat bar it draws HP and MP with. UpdateData takes a
 * CharacterInfoData; the panel then lays out name, race and gender, money, power and mail lines
 * beside the bars, and its preferred height comes from a measured header kept for the current name
 * and width. Bars are checked on their own through Fraction and the filled cells of their last
 * row. The conversions from the API's info and inspect responses are checked last.
 */
#include "widget/characterinfo/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/unit.h"
#include "widget/characterbar/widget.h"

namespace widget::characterinfo {
namespace {

namespace st = platform::style;
namespace api = core::data::api;

// Strips styling, then splits on newlines; unlike a getline split, a trailing newline gives a
// final empty row and empty text gives one empty row.
std::vector<std::string> rows(const std::string& text) {
  std::vector<std::string> out;
  std::string row;
  for (char c : st::Strip(text)) {
    if (c == '\n') {
      out.push_back(row);
      row.clear();
    } else {
      row += c;
    }
  }
  out.push_back(row);
  return out;
}

class CharacterInfoTest : public testsupport::WidgetTest {
 protected:
  static CharacterInfoData aldric() {
    // In order: first name, last name, race, gender, power 42, money 1234, unread mail, then stats
    // as key, label, current and max.
    return {"Aldric", "Venn", "Nyman", "Male",
            42,       1234,   true,    {{"hp", "HP", 80, 100}, {"mp", "MP", 30, 50}, {"str", "Strength", 12, 0}}};
  }
};

TEST_F(CharacterInfoTest, BarFractionInWholePercents) {
  struct Case {
    std::int64_t current, max;
    double fraction;
    int filled;  // of 12 cells
  };
  // Fraction keeps whole percents (1/3 gives 0.33, 2/3 gives 0.66), gives 0 for a zero max and
  // passes 150/100 through as 1.5. Filled cells land on the nearest whole cell: 0.57 of 12 is
  // 6.84, drawn as 7, and 0.33 of 12 is 3.96, drawn as 4; anything at or over 1 fills all 12, a
  // negative fills none.
  for (const Case& c : {Case{57, 100, 0.57, 7}, Case{1, 3, 0.33, 4}, Case{2, 3, 0.66, 8}, Case{150, 100, 1.5, 12},
                        Case{5, 0, 0, 0}, Case{-5, 10, -0.5, 0}, Case{INT64_MAX, 10, 1, 12}}) {
    SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.max));
    auto bar = characterbar::New("HP", "#ff0000");
    bar->CurrentValue = c.current;
    bar->MaxValue = c.max;
    EXPECT_DOUBLE_EQ(bar->Fraction(), c.fraction);
    bar->Resize({12, 2});
    auto r = rows(bar->Render());
    // A title wider than the bar wraps, which makes the block taller.
    const std::string title = "HP (" + std::to_string(c.current) + "/" + std::to_string(c.max) + ")";
    // "HP (9223372036854775807/10)" is far wider than 12 cells, so for that case only the bar row
    // at the bottom is checked.
    if (title.size() <= 12) {
      ASSERT_EQ(r.size(), 2u);
      EXPECT_NE(r[0].find(title), std::string::npos);
    } else {
      EXPECT_GT(r.size(), 2u);
    }
    std::string expected;
    // Filled cells first as "█", the rest as "░", so the last row is exactly 12 cells.
    for (int i = 0; i < 12; ++i) expected += i < c.filled ? "█" : "░";
    EXPECT_EQ(r.back(), expected);
  }
}

TEST_F(CharacterInfoTest, TextLinesFollowTheFlags) {
  auto w = New();
  w->UpdateData(aldric());
  w->Resize({80, 7});
  auto r = rows(w->Render());
  ASSERT_EQ(r.size(), 7u) << "border, title and four bar lines";
  EXPECT_NE(r[1].find("Aldric Venn"), std::string::npos);
  EXPECT_NE(r[2].find("Nyman - Male"), std::string::npos);
  // The money line shows the amount followed by the "Ǥ" sign.
  EXPECT_NE(r[3].find("1234 Ǥ"), std::string::npos);
  EXPECT_NE(r[4].find("Power : 42"), std::string::npos);
  EXPECT_NE(r[5].find("You have unread mail"), std::string::npos);
  EXPECT_NE(r[1].find("HP (80/100)"), std::string::npos);
  EXPECT_NE(r[1].find("MP (30/50)"), std::string::npos);
  // Sizes reported for this data at width 80: at least 30x3, preferably 45x7.
  EXPECT_EQ(w->GetMinSize(), (velko::Size{30, 3}));
  EXPECT_EQ(w->GetPreferredSize(), (velko::Size{45, 7}));

  w->ShowMoney = false;
  w->ShowMail = false;
  auto data = aldric();
  data.Gender = "";
  w->UpdateData(data);
  r = rows(w->Render());
  // With money and mail off the panel loses one row, 7 to 6. The money row then holds only bar
  // cells, spaces and borders, and power stays on row 4.
  ASSERT_EQ(r.size(), 6u);
  EXPECT_NE(r[2].find("Nyman - "), std::string::npos);
  EXPECT_EQ(r[3].find_first_not_of("█░ │"), std::string::npos) << "money line empty: " << r[3];
  EXPECT_NE(r[4].find("Power : 42"), std::string::npos);
}

// A header's measure is kept between frames: a new name and a new width are measured again.
TEST_F(CharacterInfoTest, KeptMeasuresFollowTheNameAndTheWidth) {
  // A first name wrapping at width 80 raises the preferred height. At 200 it wraps less, back at
  // 80 the taller height returns, and the short name brings back the short height, so a kept
  // measure is redone when either the name or the width changes.
  auto w = New();
  w->UpdateData(aldric());
  w->Resize({80, 20});
  const int shortName = w->GetPreferredSize().Height;
  auto data = aldric();
  data.FirstName = "Aldric Aldric Aldric Aldric Aldric Aldric Aldric";
  w->UpdateData(data);
  const int longName = w->GetPreferredSize().Height;
  EXPECT_GT(longName, shortName);
  w->Resize({200, 20});
  EXPECT_LT(w->GetPreferredSize().Height, longName) << "wider, the name wraps less";
  w->Resize({80, 20});
  EXPECT_EQ(w->GetPreferredSize().Height, longName);
  w->UpdateData(aldric());
  EXPECT_EQ(w->GetPreferredSize().Height, shortName);
}

TEST_F(CharacterInfoTest, MissingStatsKeepTheBars) {
  auto w = New();
  w->UpdateData({"A", "B", "Kaar", "Male", 1, 1, false, {}});
  // With no stats at all the HP bar reads a max of 0.
  EXPECT_EQ(w->HP().MaxValue, 0);
  w->UpdateData(aldric());
  // Stat keys are matched by case: "HP" is not "hp", so this record matches nothing and the bars
  // keep the 80/100 HP and 30 MP set just before.
  w->UpdateData({"A", "B", "Kaar", "Male", 1, 1, false, {{"HP", "upper case", 1, 1}}});
  EXPECT_EQ(w->HP().CurrentValue, 80);
  EXPECT_EQ(w->HP().MaxValue, 100);
  EXPECT_EQ(w->MP().CurrentValue, 30);
}

TEST_F(CharacterInfoTest, Conversions) {
  api::CharacterInfoResponse info;
  info.FirstName = "Aldric";
  info.Power = 42;
  info.Stats = {{"hp", "HP", 1, 2}};
  // Money and unread mail come from the extra arguments, not the response; name, power and stats
  // are carried over.
  auto d = ConvertCharacterInfoResponseToData(info, 99, true);
  EXPECT_EQ(d.FirstName, "Aldric");
  EXPECT_EQ(d.Power, 42);
  EXPECT_EQ(d.Money, 99);
  EXPECT_TRUE(d.UnreadMail);
  EXPECT_EQ(d.Stats.size(), 1u);
  api::CharacterInspectResponse inspect;
  inspect.FirstName = "Brann";
  auto e = ConvertCharacterInspectResponseToData(inspect);
  EXPECT_EQ(e.FirstName, "Brann");
  // With only a name set, the inspect conversion gives power 0 and no unread mail.
  EXPECT_EQ(e.Power, 0);
  EXPECT_FALSE(e.UnreadMail);
}

}  // namespace
}  // namespace widget::characterinfo
