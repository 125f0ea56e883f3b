#include "widget/statssummary/widget.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "internal/keybind/keybind.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/unit.h"
#include "velko/screen.h"

namespace widget::statssummary {
namespace {

using testsupport::Key;

namespace st = platform::style;
namespace rt = platform::runtime;
using core::data::api::CharacterStatResponse;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(st::Strip(text));
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A framed row: the name at the left edge, the value (and the arrow column) at the right edge.
std::string row(const std::string& name, const std::string& value, int width) {
  return "│" + name + std::string(static_cast<std::size_t>(width - st::Width(name) - st::Width(value)), ' ') + value +
         "│";
}

class StatsSummaryTest : public testsupport::WidgetTest {};

TEST_F(StatsSummaryTest, TheStatsTheCharacterHasInTheFixedOrderNamesLeftValuesRight) {
  auto w = New();
  w->UpdateData({{"hp", "HP", 80, 100},
                 {"str", "Strength", 12, 0},
                 {"atk", "Attack", 11, 0},
                 {"str", "Strength", 13, 0},
                 {"mp", "MP", 3, 5}});
  w->Resize({30, 13});
  const auto got = lines(w->Render());
  ASSERT_EQ(got.size(), 13u);
  EXPECT_EQ(got[0], "╭────────────────────────────╮");
  EXPECT_EQ(got[1], "│Stats                       │");
  // The rows fit: no arrow, every cell of the content width used. Stats the character lacks get no
  // row (no nameless zeros), and the later strength replaces the earlier.
  const std::vector<std::string> rows = {row("Strength", "13", 28), row("Attack", "11", 28)};
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(got[3 + i], rows[i]) << i;
  for (std::size_t i = 3 + rows.size(); i < 12; ++i) EXPECT_EQ(got[i], row("", "", 28)) << i;
  EXPECT_EQ(got[12], "╰────────────────────────────╯");
  // hp and mp belong to the header's bars.
  for (const auto& line : got) EXPECT_EQ(line.find("HP"), std::string::npos);

  // Only bars: an empty panel, not eight rows of 0.
  w->UpdateData({{"hp", "HP", 70, 70}});
  for (const auto& line : lines(w->Render())) EXPECT_EQ(line.find('0'), std::string::npos) << line;
}

TEST_F(StatsSummaryTest, ArrowsMarkHiddenRowsAndScrollingStopsAtTheEnds) {
  auto w = New();
  std::vector<CharacterStatResponse> stats;
  for (const auto& code : StatCodes) stats.push_back({code, "N" + code, 5, 0});
  w->UpdateData(stats);
  w->Resize({20, 7});  // 3 visible rows of 8
  auto got = lines(w->Render());
  ASSERT_EQ(got.size(), 7u);
  // One cell less for the rows once they overflow.
  EXPECT_EQ(got[3], row("Nini", "5 ", 18));
  EXPECT_EQ(got[5], row("Nint", "5↓", 18));

  // Blurred panels are never handed keys by their host; the widget itself scrolls on any key it gets.
  w->Update(Key("up"));
  EXPECT_EQ(w->GetViewport().YOffset, 0);
  for (int i = 0; i < 10; ++i) w->Update(Key("j"));
  EXPECT_EQ(w->GetViewport().YOffset, 5);
  got = lines(w->Render());
  EXPECT_EQ(got[3], row("Ndef", "5↑", 18));
  EXPECT_EQ(got[5], row("Natk", "5 ", 18));
  w->Update(Key("k"));
  got = lines(w->Render());
  EXPECT_EQ(got[3], row("Nagi", "5↑", 18));
  EXPECT_EQ(got[5], row("Nmde", "5↓", 18));
  w->Update(Key("pgup"));
  EXPECT_EQ(w->GetViewport().YOffset, 4);
  w->GotoTop();
  EXPECT_EQ(w->GetViewport().YOffset, 0);
}

TEST_F(StatsSummaryTest, FocusSwapsFrameAndArrowLooks) {
  st::SetColorProfile(st::Profile::TrueColor);
  auto w = New();
  w->Resize({20, 7});
  w->UpdateData({{"ini", "I", 1, 0}, {"atk", "A", 2, 0}});
  const std::string blurred = w->Render();
  w->OnFocus();
  const std::string focused = w->Render();
  EXPECT_NE(blurred, focused);
  EXPECT_EQ(st::Strip(blurred), st::Strip(focused));
  w->OnBlur();
  EXPECT_EQ(w->Render(), blurred);
  st::SetColorProfile(st::DetectColorProfile());
}

// It asks for the rows its stats take (frame, title and rule, one row each), never less than its minimum; what
// SetMinSize and SetPreferredSize store is not reported.
// A translated title wider than the panel ends in "…" rather than wrap the panel a row past its height.
TEST_F(StatsSummaryTest, ATitleWiderThanThePanelIsCut) {
  ASSERT_EQ(quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations"), std::nullopt);
  quaro::SetLanguage("fr");
  auto w = New();
  w->UpdateData({{"str", "Strength", 12, 0}});
  w->Resize({12, 6});
  const auto got = lines(w->Render());
  quaro::Reset();
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[1], "│Caractéri…│");
  EXPECT_EQ(got[3], row("Strength", "12", 10));
}

TEST_F(StatsSummaryTest, AsksForTheRowsOfTheStatsItHolds) {
  auto w = New();
  w->SetMinSize({99, 99});
  w->SetPreferredSize({99, 99});
  EXPECT_EQ(w->GetMinSize(), (velko::Size{15, 5}));
  EXPECT_EQ(w->GetPreferredSize(), (velko::Size{30, 5}));
  w->UpdateData({{"hp", "HP", 80, 100}, {"str", "Strength", 12, 0}, {"atk", "Attack", 11, 0}, {"str", "S", 1, 0}});
  EXPECT_EQ(w->GetPreferredSize(), (velko::Size{30, 6}));
  std::vector<CharacterStatResponse> all;
  for (const auto& code : StatCodes) all.push_back({code, code, 1, 0});
  w->UpdateData(all);
  EXPECT_EQ(w->GetPreferredSize(), (velko::Size{30, 12}));
  w->Resize({30, 12});
  const auto got = lines(w->Render());
  ASSERT_EQ(got.size(), 12u);
  EXPECT_EQ(got[10], row("atk", "1", 28));  // the last stat shows, with no arrow
}

}  // namespace
}  // namespace widget::statssummary
