/*
 * Checks that MergeStacks combines stacks with the same item ID, keeps first-seen order, and sums
 * counts that stop at the int64 limits instead of wrapping.
 */
#include "widget/mailattachmentselect/widget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace widget::mailattachmentselect {
namespace {

namespace api = core::data::api;

// Both ItemID and Item.ID carry the same id, so the merge matches stacks whichever field it reads.
api::StackResponse stack(std::uint64_t itemID, std::int64_t count) {
  api::StackResponse s;
  s.ItemID = itemID;
  s.Item.ID = itemID;
  s.Count = count;
  return s;
}

TEST(MergeStacks, SumsStopAtEitherEndOfTheRange) {
  constexpr std::int64_t maxCount = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t minCount = std::numeric_limits<std::int64_t>::min();
  // Item 1 sums max plus 5 and stays at max; item 2 sums min plus -5 and stays at min; item 3 sums
  // 2 plus 3 to give 5.
  const auto merged =
      MergeStacks({stack(1, maxCount), stack(2, minCount), stack(1, 5), stack(2, -5), stack(3, 2), stack(3, 3)});
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[0].Count, maxCount);
  EXPECT_EQ(merged[1].Count, minCount);  // a count from outside that ran below the range is not made 0
  EXPECT_EQ(merged[2].Count, 5);
}

}  // namespace
}  // namespace widget::mailattachmentselect
