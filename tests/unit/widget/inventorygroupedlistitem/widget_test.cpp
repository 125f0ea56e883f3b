/*
 * Checks a grouped inventory row that shows an item's name, its total count and its number of
 * stacks, with an amount selector. Update moves the amount by key, and GetData reads it back.
 * Render is compared against whole frames at three widths, and FilterValue is checked last.
 */
#include "widget/inventorygroupedlistitem/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/keybind/keybind.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/unit.h"
#include "velko/screen.h"

namespace widget::inventorygroupedlistitem {
namespace {

using testsupport::Key;

namespace st = platform::style;

// Count is the upper bound for the amount; StackCount only shows up in the drawn text.
Data row(std::int64_t count, std::int64_t amount) {
  Data d;
  d.ID = 7;
  d.Name = "Oak Plank";
  d.StackCount = 3;
  d.Count = count;
  d.Amount = amount;
  return d;
}

class GroupedRowTest : public testsupport::WidgetTest {};

TEST_F(GroupedRowTest, AmountKeysStayBetweenZeroAndTheCount) {
  struct Case {
    std::int64_t count, from;
    const char* key;
    std::int64_t to;
  };
  // Plain keys move by one, and shifted or upper-case keys move to the next multiple of ten: 25 →
  // 20 and 7 → 0 going down, 25 → 30 going up. The result is clamped to 0..Count, so 30 → 37 when
  // Count is 37, and a Count of 0 pins it at 0. Tab is not an amount key.
  const std::vector<Case> cases{
      {50, 0, "left", 0},         {50, 0, "H", 0},          {50, 25, "shift+left", 20},
      {50, 20, "shift+left", 10}, {50, 7, "H", 0},          {50, 0, "shift+right", 10},
      {50, 25, "L", 30},          {50, 30, "L", 40},        {37, 30, "L", 37},
      {37, 37, "L", 37},          {37, 37, "right", 37},    {37, 36, "l", 37},
      {0, 0, "right", 0},         {0, 0, "shift+right", 0}, {50, 5, "h", 4},
      {50, 5, "tab", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.from << " " << c.key);
    Widget w(row(c.count, c.from));
    // Update answers false for every key in the table, amount keys included.
    EXPECT_FALSE(w.Update(Key(c.key)));
    EXPECT_EQ(w.GetData().Amount, c.to);
  }
}

TEST_F(GroupedRowTest, HalvesAndFrame) {
  struct Case {
    int width;  // content width
    const char* text;
  };
  for (const Case& c : {Case{41,
                             "╭─────────────────────────────────────────╮\n"
                             "│Oak Plank                              45│\n"
                             "│Stack count : 3                    < 12 >│\n"
                             "╰─────────────────────────────────────────╯"},
                        Case{40,
                             "╭────────────────────────────────────────╮\n"
                             "│Oak Plank                             45│\n"
                             "│Stack count : 3                   < 12 >│\n"
                             "╰────────────────────────────────────────╯"},
                        // Narrow (the bank at 60 columns): the label gives way, the number of stacks stays.
                        Case{20,
                             "╭────────────────────╮\n"
                             "│Oak Plank         45│\n"
                             "│Stack coun… 3 < 12 >│\n"
                             "╰────────────────────╯"}}) {
    SCOPED_TRACE(c.width);
    auto w = Constructor(row(45, 12));
    // Two cells are added for the side borders, and the requested height 1 is replaced by the
    // row's fixed four lines.
    w->Resize({c.width + 2, 1});
    EXPECT_EQ(w->GetSize().Height, 4);
    EXPECT_EQ(st::Strip(w->Render()), c.text);
    // Focus leaves the selector in place.
    w->OnFocus();
    EXPECT_NE(st::Strip(w->Render()).find("< 12 >"), std::string::npos);
  }
  EXPECT_EQ(Constructor(row(45, 12))->FilterValue(), "Oak Plank");
}

}  // namespace
}  // namespace widget::inventorygroupedlistitem
