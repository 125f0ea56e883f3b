/*
 * Tests the numerical selector's keys and rendering. "left"/"right" and "h"/"l" move by one step,
 * while the shifted arrows and "H"/"L" move to the next multiple of ten, for example 37 goes to 30
 * or 40. Results are clamped to the range without int64 overflow, and Update always reports false.
 */
#include "widget/numericalselector/widget.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "internal/keybind/keybind.h"
#include "platform/style/style.h"
#include "support/keys.h"

namespace widget::numericalselector {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;

TEST(NumericalSelectorTest, Values) {
  // Key bindings are initialised before any key reaches Update.
  internal::keybind::Init();
  struct Case {
    std::int64_t min, max, step, start;
    std::string key;
    std::int64_t end;
  };
  // With step 5, 3 minus 5 clamps to 0 and 98 plus 5 clamps to 100. With minimum 1, the shifted
  // right from 1 goes to 10, and the shifted left from 1 gives 0, which clamps back to 1. A start
  // outside the range only clamps against the limit in the direction moved.
  const Case cases[] = {
      {0, 100, 1, 37, "shift+left", 30},
      {0, 100, 1, 37, "shift+right", 40},
      {0, 100, 1, 30, "shift+left", 20},
      {0, 100, 1, 30, "H", 20},
      {0, 100, 1, 30, "shift+right", 40},
      {0, 100, 1, 30, "L", 40},
      {0, 100, 1, 0, "shift+left", 0},
      {0, 100, 1, 95, "shift+right", 100},
      {0, 100, 1, 100, "right", 100},
      {0, 100, 1, 100, "l", 100},
      {0, 100, 1, 5, "left", 4},
      {0, 100, 1, 5, "h", 4},
      {0, 100, 5, 3, "left", 0},
      {0, 100, 5, 98, "right", 100},
      {1, 100, 1, 1, "shift+left", 1},
      {1, 100, 1, 1, "shift+right", 10},
      {1, 100, 1, 1, "left", 1},
      {0, 100, 1, 50, "x", 50},
      {0, 100, 1, 150, "left", 149},   // above the maximum: left clamps against the minimum only
      {0, 100, 1, 150, "right", 100},  // and right brings it back
      {0, 100, 1, -5, "right", -4},
      {0, 100, 1, -5, "left", 0},
      // No overflow at the ends of the range.
      {std::numeric_limits<std::int64_t>::min(), 0, 10, std::numeric_limits<std::int64_t>::min() + 3, "left",
       std::numeric_limits<std::int64_t>::min()},
      {0, std::numeric_limits<std::int64_t>::max(), 10, std::numeric_limits<std::int64_t>::max() - 3, "right",
       std::numeric_limits<std::int64_t>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.key << " in " << c.min << ".." << c.max);
    auto s = New(c.min, c.max, c.step);
    // A new selector starts at its minimum.
    EXPECT_EQ(s->GetValue(), c.min);
    s->SetValue(c.start);
    EXPECT_FALSE(s->Update(Key(c.key)));
    EXPECT_EQ(s->GetValue(), c.end);
  }
}

TEST(NumericalSelectorTest, Render) {
  auto s = New(0, 1000, 1);
  s->SetValue(5);
  // The value is drawn between arrows with no frame, whatever its width.
  EXPECT_EQ(platform::style::Strip(s->Render()), "< 5 >");
  s->SetValue(125);
  EXPECT_EQ(platform::style::Strip(s->Render()), "< 125 >");
}

}  // namespace
}  // namespace widget::numericalselector
