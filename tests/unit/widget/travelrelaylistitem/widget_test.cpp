/*
 * Checks that a travel relay row shows its destination, and a "duration • price" cell ending in Ǥ
 * against the right border, on its first framed line. It also checks that the row is 6 high
 * whatever height is requested.
 */
#include "widget/travelrelaylistitem/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/style/style.h"

namespace widget::travelrelaylistitem {
namespace {

namespace st = platform::style;

TEST(TravelRelayRowTest, ThePriceFollowsTheDuration) {
  st::SetColorProfile(st::Profile::NoColor);
  struct Case {
    double hours;
    std::int64_t price;
    std::string cell;
  };
  const std::vector<Case> cases = {
      {1.5, 120, "1h 30m • 120Ǥ"},
      {2.25, 0, "2h 15m • 0Ǥ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    core::data::api::TravelRelayResponse relay;
    relay.DestLocation.Name = "Saltmere";
    relay.Duration = c.hours;
    relay.Price = c.price;
    Widget row(relay);
    row.Resize({60, 1});
    const std::string text = st::Strip(row.Render());
    // This keeps the text up to the second newline: the top border and the first content line.
    const std::string first = text.substr(0, text.find('\n', text.find('\n') + 1));
    EXPECT_NE(first.find("Saltmere"), std::string::npos) << text;
    EXPECT_NE(first.find(c.cell + "│"), std::string::npos) << text;
    EXPECT_EQ(row.GetSize().Height, 6);
  }
}

}  // namespace
}  // namespace widget::travelrelaylistitem
