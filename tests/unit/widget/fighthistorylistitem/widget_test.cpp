/*
 * Checks a finished-fight list row: a framed block of five content lines listing each actor as
 * "name (power)" on the left, the total power on the right, a pager once there are more than four
 * actors, and the fight's date and time. The fixture turns colour off, sets the default dark theme
 * and loads the key bindings before each test, so stripped text and key names can be compared
 * directly. fight() builds records, line() builds one expected content line, and inner() renders a
 * row and cuts away its frame.
 */
#include "widget/fighthistorylistitem/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/config/config.h"
#include "internal/keybind/keybind.h"
#include "platform/style/style.h"
#include "support/keys.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::fighthistorylistitem {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;
namespace st = platform::style;
namespace api = core::data::api;

// Actors are named "A", "B", "C" and on in order, with the given powers; ID 3 and amount 1 unless
// given.
Data fight(std::vector<std::int64_t> powers, std::int64_t amount = 1) {
  Data d;
  d.ID = 3;
  d.Amount = amount;
  for (std::size_t i = 0; i < powers.size(); ++i) {
    api::FightActorResponse actor;
    actor.Name = std::string(1, static_cast<char>('A' + i));
    actor.Power = powers[i];
    d.Composition.Actors.push_back(actor);
  }
  return d;
}

// One content line: left text in the wider half, right text right-aligned in the other.
std::string line(const std::string& left, const std::string& right, int width = 18) {
  // The left half gets the odd cell: 19 gives 10 and 9. The left text is padded on its right and
  // the right text on its left, so the right one ends flush with the edge.
  const int leftWidth = width / 2 + width % 2;
  const int rightWidth = width / 2;
  return left + std::string(static_cast<std::size_t>(leftWidth - st::Width(left)), ' ') +
         std::string(static_cast<std::size_t>(rightWidth - st::Width(right)), ' ') + right;
}

class FinishedFightRow : public ::testing::Test {
 protected:
  void SetUp() override {
    st::SetColorProfile(st::Profile::NoColor);
    velko::SetTheme(velko::theme::NewDefaultDarkTheme());
    internal::keybind::Init();
  }
  // The five lines inside the frame, each as wide as the content.
  static std::vector<std::string> inner(Widget& row, int width = 24) {
    // Whatever height is asked for, the drawn row is read as seven rows: top border, five content
    // lines, bottom border.
    row.Resize({width, 30});
    std::vector<std::string> out;
    const std::string text = st::Strip(row.Render());
    std::size_t pos = 0;
    for (int i = 0; i < 7; ++i) {
      const auto end = text.find('\n', pos);
      std::string line = text.substr(pos, end - pos);
      pos = end + 1;
      // Skips the top and bottom borders.
      if (i == 0 || i == 6) continue;
      // Between the one-cell side borders.
      const std::string side = line.substr(0, line.find(' ') == 0 ? 1 : std::string("│").size());
      line = line.substr(side.size(), line.size() - 2 * side.size());
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(FinishedFightRow, PowerIsMultipliedOnlyForFightsFoughtMoreThanOnce) {
  struct Case {
    std::int64_t amount, power;
    std::string second;
  };
  for (const auto& tc : std::vector<Case>{{3, 75, "x3"}, {1, 25, ""}, {0, 25, ""}, {-2, 25, ""}}) {
    SCOPED_TRACE(tc.amount);
    Widget row(fight({10, 15}, tc.amount));
    // TotalPower multiplies the summed powers by the amount only above 1: 10 + 15 = 25, times 3
    // gives 75 and an "x3" mark on the second line; amounts 1, 0 and -2 all leave 25 with no mark.
    EXPECT_EQ(row.GetData().TotalPower, tc.power);
    const auto lines = inner(row, 20);
    EXPECT_EQ(lines[0], line("A (10)", std::to_string(tc.power)));
    EXPECT_EQ(lines[1], line("B (15)", tc.second));
  }
}

TEST_F(FinishedFightRow, OpponentsArePagedWithLeftAndRight) {
  Widget five(fight({1, 2, 3, 4, 5}));
  // Five actors: the first page lists A to D and the fifth line holds the pager "< •• >".
  auto lines = inner(five, 20);
  EXPECT_EQ(lines[3], line("D (4)", ""));
  EXPECT_EQ(lines[4].substr(0, lines[4].find(">") + 1), "< •• >");
  for (const char* k : {"left", "h", "pgdown", "pgup"}) (void)five.Update(Key(k));
  EXPECT_EQ(inner(five, 20), lines) << "left on the first page and the page keys of other rows change nothing";

  (void)five.Update(Key("right"));
  const auto second = inner(five, 20);
  // On the second page only E is listed; the total stays the sum over all five actors, 1 + 2 + 3 +
  // 4 + 5 = 15.
  EXPECT_EQ(second[0], line("E (5)", "15"));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(second[i], line("", "")) << i;
  (void)five.Update(Key("l"));
  // "l" on the last page changes nothing; "h" then returns to the first page.
  EXPECT_EQ(inner(five, 20), second);
  (void)five.Update(Key("h"));
  EXPECT_EQ(inner(five, 20), lines);

  // Four fit on one page: no pager.
  Widget four(fight({1, 2, 3, 4}));
  // Exactly four actors fit one page, so the pager line stays blank.
  EXPECT_EQ(inner(four, 20)[4].substr(0, 9), std::string(9, ' '));
}

TEST_F(FinishedFightRow, NoOpponentsShowsEmptyLinesAndPowerZeroAtTheSameHeight) {
  Widget row(fight({}));
  row.Resize({20, 3});
  // A requested height of 3 still gives 7 rows: the height is set by the content, not by the
  // request.
  EXPECT_EQ(row.GetSize(), (velko::Size{20, 7}));
  EXPECT_EQ(st::Height(row.Render()), 7);
  const auto lines = inner(row, 20);
  EXPECT_EQ(lines[0], line("", "0"));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(lines[i], line("", "")) << i;
  EXPECT_EQ(lines[4].substr(0, 9), std::string(9, ' '));
  EXPECT_EQ(row.GetData().TotalPower, 0);
}

TEST_F(FinishedFightRow, AnOddWidthGivesTheExtraCellToTheLeft) {
  Widget row(fight({7}));
  // Content 19: 10 on the left, 9 on the right.
  const auto lines = inner(row, 21);
  EXPECT_EQ(lines[0], line("A (7)", "7", 19));
  EXPECT_EQ(lines[0], "A (7)             7");
}

// Where a name and the total do not fit their halves, the name is cut before its power and the total
// stays whole: no digit is cut.
TEST_F(FinishedFightRow, ALongNameGivesWayToThePowers) {
  Data d = fight({45, 1200000});
  d.Composition.Actors[0].Name = "Marrow Queen Young";
  d.Composition.Actors[1].Name = "Greyfang the Elder of the Pack";
  Widget row(d);
  const auto lines = inner(row, 24);
  // The halves give way here: the total 1200045 (45 + 1200000) keeps its 7 cells and a one-cell
  // gap, leaving 14 for "Marrow Q… (45)". The second line has no right text, so name and power use
  // all 22 cells.
  EXPECT_EQ(lines[0], "Marrow Q… (45) 1200045");
  EXPECT_EQ(lines[1], "Greyfang th… (1200000)");
}

// A row narrower than the date and time (a narrow window) shows the date above the time, both whole; a wider
// one keeps them on the last line.
TEST_F(FinishedFightRow, ADateTimeWiderThanTheRowGoesOnTwoLinesWithNoDigitCut) {
  auto& settings = internal::config::Settings();
  const std::string before = settings.GetString(internal::config::KeyDateTimeFormat);
  // The format is set in the shared settings and put back at the end of the test.
  settings.Set(internal::config::KeyDateTimeFormat, std::string("%d.%m.%Y %H:%M"));
  Widget row(fight({8}));
  const std::string when = internal::config::FormatDateTime(row.GetData().ResolvedTimestamp.Seconds);
  const std::size_t gap = when.find(' ');
  ASSERT_NE(gap, std::string::npos);
  // One cell narrower than the full date and time, so the content is exactly narrow cells wide
  // once the two border cells are added back.
  const int narrow = st::Width(when) - 1;
  auto right = [narrow](const std::string& text) {
    return std::string(static_cast<std::size_t>(narrow - st::Width(text)), ' ') + text;
  };
  const auto lines = inner(row, narrow + 2);
  EXPECT_EQ(lines[3], right(when.substr(0, gap)));
  EXPECT_EQ(lines[4], right(when.substr(gap + 1)));
  for (const auto& l : lines) EXPECT_EQ(l.find("\u2026"), std::string::npos) << l;

  const auto wide = inner(row, st::Width(when) + 2);
  // At full width the date and time sit whole on the last line and the line above is blank; this
  // format gives only ASCII, so bytes and cells agree.
  EXPECT_EQ(wide[3], std::string(when.size(), ' '));
  EXPECT_EQ(wide[4], when);
  settings.Set(internal::config::KeyDateTimeFormat, before);
}

TEST_F(FinishedFightRow, FilterTextRunsTheNamesTogetherAndUpdateKeepsThePageValid) {
  Widget row(fight({1, 2, 3, 4, 5}));
  // Names are run together with no separator.
  EXPECT_EQ(row.FilterValue(), "ABCDE");
  (void)row.Update(Key("right"));
  // Paged to the second of five actors, the row then gets a two-actor record; the page must fall
  // back so A still shows, with total (9 + 9) × 2 = 36.
  row.UpdateData(fight({9, 9}, 2));
  EXPECT_EQ(row.GetData().TotalPower, 36);
  EXPECT_EQ(inner(row, 20)[0], line("A (9)", "36"));
}

}  // namespace
}  // namespace widget::fighthistorylistitem
