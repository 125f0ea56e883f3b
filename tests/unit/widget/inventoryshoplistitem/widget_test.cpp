/*
 * Checks a shop row that buys or sells one item: how the amount keys move the amount in each mode,
 * and where each mode places the price, count and selector.
 */
#include "widget/inventoryshoplistitem/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/keybind/keybind.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/unit.h"
#include "velko/screen.h"

namespace widget::inventoryshoplistitem {
namespace {

using testsupport::Key;

namespace st = platform::style;

// Buy price 30, sell price 3; Count is what is held, and it caps only the selling amount.
Data row(bool buying, std::int64_t count, std::int64_t amount) {
  Data d;
  d.ID = 2;
  d.Name = "Healing Potion";
  d.BuyPrice = 30;
  d.SellPrice = 3;
  d.Count = count;
  d.Amount = amount;
  d.Buying = buying;
  return d;
}

class ShopRowTest : public testsupport::WidgetTest {};

TEST_F(ShopRowTest, AmountKeys) {
  struct Case {
    bool buying;
    std::int64_t count, from;
    const char* key;
    std::int64_t to;
  };
  // Buying ignores Count and caps at 100 (95 → 100, and 0 → 1 with Count 0), while selling caps at
  // Count (10 → 14, 0 → 3). Shifted and upper-case keys move to the next multiple of ten, so 7
  // goes down to 0 and 3 goes up to 10 under a cap of 14.
  const std::vector<Case> cases{
      {true, 0, 0, "left", 0},
      {true, 0, 0, "shift+left", 0},
      {true, 0, 0, "right", 1},
      {true, 0, 0, "shift+right", 10},
      {true, 0, 95, "L", 100},
      {true, 0, 7, "l", 8},
      {true, 0, 20, "H", 10},
      {true, 0, 25, "shift+left", 20},
      {true, 0, 7, "shift+left", 0},
      {true, 0, 1, "h", 0},
      {false, 10, 0, "shift+right", 10},
      {false, 14, 10, "shift+right", 14},
      {false, 14, 14, "right", 14},
      {false, 14, 14, "shift+right", 14},
      {false, 14, 14, "shift+left", 10},
      {false, 14, 3, "shift+right", 10},
      {false, 3, 0, "shift+right", 3},
      {true, 0, 5, "x", 5},
      {true, 0, 5, "up", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.buying ? "buy " : "sell ") << c.count << " " << c.from << " " << c.key);
    Widget w(row(c.buying, c.count, c.from));
    EXPECT_FALSE(w.Update(Key(c.key)));
    EXPECT_EQ(w.GetData().Amount, c.to);
  }
  // A message that is not a key, such as a tick, leaves the amount alone.
  Widget w(row(true, 0, 5));
  EXPECT_FALSE(w.Update(velko::TickMsg{}));
  EXPECT_EQ(w.GetData().Amount, 5);
}

TEST_F(ShopRowTest, BuyAndSellRowsLayOutDifferently) {
  auto buy = Constructor(row(true, 0, 3));
  buy->Resize({42, 10});
  // Height is fixed at four lines whatever is asked for.
  EXPECT_EQ(buy->GetSize(), (velko::Size{42, 4}));
  // Buying puts the selector on the name line and shows no count.
  EXPECT_EQ(st::Strip(buy->Render()),
            "╭────────────────────────────────────────╮\n"
            "│Healing Potion                     < 3 >│\n"
            "│Buy price : 30Ǥ                         │\n"
            "╰────────────────────────────────────────╯");
  auto sell = Constructor(row(false, 12, 5));
  sell->Resize({43, 4});
  // Selling shows the count on the name line and moves the selector to the price line.
  EXPECT_EQ(st::Strip(sell->Render()),
            "╭─────────────────────────────────────────╮\n"
            "│Healing Potion                         12│\n"
            "│Sell price : 3Ǥ                     < 5 >│\n"
            "╰─────────────────────────────────────────╯");
  EXPECT_EQ(sell->FilterValue(), "Healing Potion");
}

}  // namespace
}  // namespace widget::inventoryshoplistitem
