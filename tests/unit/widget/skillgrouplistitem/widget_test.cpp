/*
 * Checks the skill group row over int items: built from items {1, 2} and the name "Mining", it
 * keeps a height of 3 when offered 9, filters on the name alone, returns its items unchanged and
 * redraws after UpdateData changes the name.
 */
#include "widget/skillgrouplistitem/widget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/style/style.h"

namespace widget::skillgrouplistitem {
namespace {

using ::testing::HasSubstr;

TEST(SkillGroupListItemTest, RowShowsTheNameInAFrame) {
  auto row = Constructor<int>({{1, 2}, "Mining"});
  row->Resize(velko::Size{20, 9});
  EXPECT_EQ(row->GetSize(), (velko::Size{20, 3}));
  EXPECT_EQ(row->FilterValue(), "Mining");
  EXPECT_EQ(row->GetData().Items, (std::vector<int>{1, 2}));
  const std::string out = platform::style::Strip(row->Render());
  EXPECT_EQ(platform::style::Height(out), 3);
  EXPECT_THAT(out, HasSubstr("Mining"));
  row->UpdateData({{}, "Fishing"});
  EXPECT_THAT(platform::style::Strip(row->Render()), HasSubstr("Fishing"));
}

}  // namespace
}  // namespace widget::skillgrouplistitem
