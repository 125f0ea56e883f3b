/*
 * Checks the travel list row widget against one fixed travel. The helpers build the response, and
 * inner() renders a row and cuts each framed line down to what lies between the borders. The tests
 * pin the row height, the features line, a first line that shows the name and only the duration,
 * and the plain text used for filtering.
 */
#include "widget/travellistitem/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/style/style.h"

namespace widget::travellistitem {
namespace {

namespace api = core::data::api;
namespace st = platform::style;

api::LocationFeatureResponse feature(const std::string& name) {
  api::LocationFeatureResponse f;
  f.Name = name;
  return f;
}

// The price, required feature and continent set here are later checked to be hidden from the row;
// only the destination's features vary between cases.
api::TravelResponse travel(const std::vector<std::string>& features) {
  api::TravelResponse t;
  t.ID = 7;
  t.Duration = 1.5;
  t.Price = 999;
  t.RequiredLocationFeature = feature("Stable");
  t.DestLocation.Name = "Sarn Hollow";
  t.DestLocation.Continent.Name = "Valdren";
  t.DestLocation.Biome = {"forest", "Forest", ""};
  t.DestLocation.Type.Name = "Village";
  for (const auto& name : features) t.DestLocation.Features.push_back(feature(name));
  return t;
}

// The row's lines inside its frame, without styling and the padding to the right.
std::vector<std::string> inner(Widget& row) {
  std::vector<std::string> out;
  const std::string text = st::Strip(row.Render());
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("│")) {
      // This cuts one border's byte length from each end, since the bar takes several bytes in
      // UTF-8. The padding before the right border stays.
      line = line.substr(std::string("│").size(), line.size() - 2 * std::string("│").size());
      out.push_back(line);
    }
  }
  return out;
}

class TravelRowTest : public ::testing::Test {
 protected:
  void SetUp() override { st::SetColorProfile(st::Profile::NoColor); }
};

TEST_F(TravelRowTest, FeaturesLineAndHeight) {
  struct Case {
    std::vector<std::string> features;
    std::string line;
    int height;
  };
  // Empty names are skipped. A name holding a newline pushes onto an extra line, so the row grows
  // from 6 to 7; the height comes from the content, not from the requested 1.
  const std::vector<Case> cases = {
      {{}, "", 6},
      {{"Tavern"}, "Tavern", 6},
      {{"Tavern", "Mailbox", "Harbour"}, "Tavern • Mailbox • Harbour", 6},
      {{"", "Mailbox"}, "Mailbox", 6},
      {{"Old\nMill", "Bank"}, "Old", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Widget row(travel(c.features));
    row.Resize({50, 1});
    EXPECT_EQ(row.GetSize().Height, c.height);
    EXPECT_EQ(row.GetContentSize().Height, c.height - 2);
    const auto lines = inner(row);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3].substr(0, lines[3].find_last_not_of(' ') + 1), c.line);
  }
}

TEST_F(TravelRowTest, TheNameTakesTheLargerHalfAndOnlyTheDurationIsShown) {
  Widget row(travel({"Tavern"}));
  row.Resize({43, 3});
  // The 41 inner columns split 21/20: "Sarn Hollow" (11) plus 10 spaces fills the left part, and
  // 14 spaces right-align the 6-character duration.
  ASSERT_EQ(row.GetContentSize().Width, 41);
  const auto lines = inner(row);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string("Sarn Hollow") + std::string(10, ' ') + std::string(14, ' ') + "1h 30m");
  EXPECT_EQ(lines[1].substr(0, 6), "Forest");
  EXPECT_EQ(lines[2].substr(0, 7), "Village");
  const std::string all = st::Strip(row.Render());
  for (const char* hidden : {"999", "Stable", "Valdren"}) EXPECT_EQ(all.find(hidden), std::string::npos) << hidden;
}

TEST_F(TravelRowTest, TheFilterReadsPlainNamesWithTheContinent) {
  // TrueColor is set here to show that the filter text carries no styling.
  st::SetColorProfile(st::Profile::TrueColor);
  Widget row(travel({"Tavern", "Mailbox"}));
  EXPECT_EQ(row.FilterValue(), "Sarn Hollow-Valdren-Forest-Village-Tavern • Mailbox");
  EXPECT_EQ(row.GetData().ID, 7u);
}

}  // namespace
}  // namespace widget::travellistitem
