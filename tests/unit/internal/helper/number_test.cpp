/*
 * Checks the saturating 64-bit add, subtract and multiply. A result that would run past an end
 * stops at that end, so Min - 1 gives Min and 0 - Min gives Max. In-range results are exact, as
 * Min + Max = -1 and Min * 0 = 0 show.
 */
#include "internal/helper/number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using namespace internal::helper;

constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();

TEST(Saturated, StopsAtTheEndItRanOver) {
  struct Row {
    char op;
    std::int64_t a;
    std::int64_t b;
    std::int64_t want;
  };
  for (const Row& r : {Row{'+', 2, 3, 5}, Row{'+', Max, 1, Max}, Row{'+', Min, -1, Min}, Row{'+', Min, Max, -1},
                       Row{'+', -5, Min, Min}, Row{'-', 2, 3, -1}, Row{'-', Min, 1, Min}, Row{'-', Max, -1, Max},
                       Row{'-', 0, Min, Max}, Row{'-', -1, Min, Max}, Row{'*', 3, -4, -12}, Row{'*', Max, 2, Max},
                       Row{'*', Max, -2, Min}, Row{'*', Min, -1, Max}, Row{'*', -3, Min, Max}, Row{'*', Min, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << r.a << ' ' << r.op << ' ' << r.b);
    const std::int64_t got = r.op == '+'   ? SaturatedAdd(r.a, r.b)
                             : r.op == '-' ? SaturatedSub(r.a, r.b)
                                           : SaturatedMul(r.a, r.b);
    EXPECT_EQ(got, r.want);
  }
}

}  // namespace
