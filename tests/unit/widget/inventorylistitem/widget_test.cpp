/*
 * Checks an inventory row for one stack record. The cases cover the number of stacks derived from
 * the count, the drawn line with name and count, the filter text, and the style that follows
 * focus.
 */
#include "widget/inventorylistitem/widget.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"

namespace widget::inventorylistitem {
namespace {

namespace st = platform::style;
namespace api = core::data::api;

// perStack becomes the item's MaxStackCount, the value that StackCount divides by.
api::StackResponse stack(std::int64_t count, std::int64_t perStack, std::string name = "Potion") {
  api::StackResponse s;
  s.ID = 10;
  s.ItemID = 2;
  s.Item.ID = 2;
  s.Item.Name = std::move(name);
  s.Item.MaxStackCount = perStack;
  s.Count = count;
  return s;
}

class InventoryRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st::SetColorProfile(st::Profile::NoColor);
    quaro::Init();
    velko::Init();
  }
  void TearDown() override { st::SetColorProfile(st::DetectColorProfile()); }
};

TEST_F(InventoryRowTest, StacksFilledByTheCount) {
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t count, perStack, stacks;
  };
  // Stacks round up: 45 items at 20 per stack fill 3, and 40 fill exactly 2. A per-stack limit of
  // zero or below counts each item as its own stack. The two max cases check that the rounding
  // stays exact at the int64 limit, where max / 20 leaves a remainder and needs one more stack.
  for (const Case& c : {Case{45, 20, 3}, Case{40, 20, 2}, Case{1, 1, 1}, Case{7, 0, 7}, Case{7, -3, 7},
                        Case{max, 20, max / 20 + 1}, Case{max, max, 1}}) {
    SCOPED_TRACE(testing::Message() << c.count << "/" << c.perStack);
    EXPECT_EQ(StackCount(c.count, c.perStack), c.stacks);
  }
  Widget row(stack(45, 20));
  EXPECT_EQ(row.GetStackCount(), 3);
  // GetStackCount follows UpdateData: 41 still needs 3 stacks, and 40 needs 2.
  row.UpdateData(stack(41, 20));
  EXPECT_EQ(row.GetStackCount(), 3);
  row.UpdateData(stack(40, 20));
  EXPECT_EQ(row.GetStackCount(), 2);
}

TEST_F(InventoryRowTest, NameLeftCountRight) {
  struct Case {
    const char* name;
    api::StackResponse data;
    int width;
    const char* line;
  };
  // A zero or negative count draws the name alone, without the count and stacks part; a name too
  // long for the space is cut with an ellipsis.
  for (const Case& c : {Case{"even", stack(45, 20), 40, "│Potion                    x45 | 3 Stacks│"},
                        Case{"a long name ends in … before the count", stack(45, 20, "Abcdefghijklmno"), 29,
                             "│Abcdefghijklm… x45 | 3 Stacks│"},
                        Case{"no count", stack(0, 20), 20, "│Potion              │"},
                        Case{"negative count", stack(-1, 20), 20, "│Potion              │"}}) {
    SCOPED_TRACE(c.name);
    auto row = Constructor(c.data);
    // The requested height 9 gives way to the row's fixed three lines.
    row->Resize({c.width + 2, 9});
    EXPECT_EQ(row->GetSize(), (velko::Size{c.width + 2, 3}));
    const std::string drawn = st::Strip(row->Render());
    EXPECT_EQ(st::Height(drawn), 3);
    EXPECT_NE(drawn.find(c.line), std::string::npos) << drawn;
  }
  auto empty = Constructor(stack(45, 20));
  // With no inner width, only the frame's corners and sides are drawn.
  empty->Resize({2, 3});
  EXPECT_EQ(st::Strip(empty->Render()), "╭╮\n││\n╰╯");
}

TEST_F(InventoryRowTest, FilterValueAddsTheSlotName) {
  api::StackResponse sword = stack(1, 1, "Iron Sword");
  sword.Item.Description = "A plain blade";
  // Name and description are joined by a space, and the slot name follows directly with no
  // separator.
  EXPECT_EQ(Constructor(sword)->FilterValue(), "Iron Sword A plain blade");
  sword.Item.EquipmentSlot = api::EquipmentSlotResponse{"wea", "Main hand"};
  EXPECT_EQ(Constructor(sword)->FilterValue(), "Iron Sword A plain bladeMain hand");
}

TEST_F(InventoryRowTest, StartsBlurredAndFollowsFocus) {
  auto row = Constructor(stack(1, 1));
  auto* w = dynamic_cast<Widget*>(row.get());
  ASSERT_NE(w, nullptr);
  const auto th = velko::GetTheme();
  auto look = [](const st::Style& s) { return s.Render("x"); };
  // True colour is switched on so that the blurred and focused styles render differently.
  // Rendering the same letter with each compares them by their output, and TearDown restores the
  // detected profile.
  st::SetColorProfile(st::Profile::TrueColor);
  EXPECT_EQ(look(w->GetStyle()), look(th->Style(velko::theme::StyleBlurred)));
  w->OnFocus();
  EXPECT_EQ(look(w->GetStyle()), look(th->Style(velko::theme::StyleFocused)));
}

}  // namespace
}  // namespace widget::inventorylistitem
