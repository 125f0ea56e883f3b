/*
 * Checks the item inspection panel, a framed column of sections chosen by the kind of item. The
 * name and a rule come first, then either a per-stack line or a unique mark, then the description.
 * Equipment adds its stats and equip conditions, and other items add their effects. One panel per
 * case is fed items with UpdateData, then sized and rendered. The cases check which sections
 * appear, the layout, wrapping and cutting, the sizes asked for, and the translated titles.
 */
#include "widget/iteminspect/widget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/unit.h"
#include "velko/screen.h"

namespace widget::iteminspect {
namespace {

namespace st = platform::style;
namespace api = core::data::api;

// A stackable item with no slot, stats, conditions or results.
api::ItemResponse plain() {
  api::ItemResponse item;
  item.ID = 1;
  item.Name = "Copper Ore";
  item.Description = "A lump of copper ore.";
  item.MaxStackCount = 20;
  return item;
}

// Equipment with a slot, two stats of opposite sign and one condition.
api::ItemResponse sword() {
  api::ItemResponse item;
  item.ID = 3;
  item.Name = "Iron Sword";
  item.Description = "A plain blade.";
  item.MaxStackCount = 1;
  item.EquipmentSlot = api::EquipmentSlotResponse{"wea", "Weapon"};
  item.EquipmentStats =
      std::vector<api::EquipmentStatResponse>{{{"atk", "Attack", ""}, 5}, {{"agi", "Agility", ""}, -2}};
  item.Conditions = std::vector<std::string>{"Swordsmanship level 2"};
  return item;
}

class ItemInspectTest : public testsupport::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The same panel serves every show call within a case, so consecutive calls also test
    // switching items.
    panel = New();
  }

  // Data is set before the size, and styles are stripped from the frame before comparing.
  std::string show(const api::ItemResponse& item, velko::Size size = {40, 30}) {
    panel->UpdateData(item);
    panel->Resize(size);
    return st::Strip(panel->Render());
  }

  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  std::shared_ptr<Widget> panel;
};

TEST_F(ItemInspectTest, SectionsFollowTheKindOfItem) {
  api::ItemResponse notEquipment = sword();
  notEquipment.EquipmentSlot.reset();  // stats and conditions of a non-equipment record are not shown
  api::ItemResponse bareEquipment = sword();
  bareEquipment.EquipmentStats.reset();
  bareEquipment.Conditions = std::vector<std::string>{};
  api::ItemResponse potion = plain();
  potion.Results = std::vector<std::string>{"Restores 50 HP", "Cures poison"};
  api::ItemResponse noEffects = plain();
  noEffects.Results = std::vector<std::string>{};
  api::ItemResponse unique = plain();
  unique.IsUnique = true;
  api::ItemResponse zeroStack = plain();
  zeroStack.MaxStackCount = 0;

  struct Case {
    const char* name;
    api::ItemResponse item;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  // bareEquipment has a slot but no stats and empty conditions, so neither titled section appears;
  // empty results likewise hide Effects. A unique item shows Unique in place of the per-stack
  // line, while a stack limit of zero still prints 0 per stack.
  const std::vector<Case> cases{
      {"equipment",
       sword(),
       {"• Attack : 5", "• Agility : -2", "Equip conditions", "• Swordsmanship level 2"},
       {"Effects", "Unique"}},
      {"not equipment", notEquipment, {"1 per stack"}, {"Stats", "Equip conditions", "Attack"}},
      {"bare equipment", bareEquipment, {"Iron Sword"}, {"Stats", "Equip conditions"}},
      {"potion", potion, {"Effects", "• Restores 50 HP", "• Cures poison"}, {"Stats"}},
      {"no effects", noEffects, {"20 per stack"}, {"Effects"}},
      {"unique", unique, {"Unique"}, {"per stack"}},
      {"zero stack", zeroStack, {"0 per stack"}, {"Unique"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string drawn = show(c.item);
    // Each string is checked as a substring, and the whole frame is printed on failure.
    for (const auto& s : c.shown) EXPECT_TRUE(has(drawn, s)) << s << "\n" << drawn;
    for (const auto& s : c.hidden) EXPECT_FALSE(has(drawn, s)) << s << "\n" << drawn;
  }
}

TEST_F(ItemInspectTest, LayoutOfAnEquipmentItem) {
  // At 30 by 17 the sword's preferred height fits exactly, so no row is cut. Two blank lines
  // follow the stack line, and one blank line separates each later section.
  const std::string drawn = show(sword(), {30, 17});
  const std::string want =
      "╭────────────────────────────╮\n"
      "│Iron Sword                  │\n"
      "│────────────────────────────│\n"
      "│1 per stack                 │\n"
      "│                            │\n"
      "│                            │\n"
      "│A plain blade.              │\n"
      "│                            │\n"
      "│Stats                       │\n"
      "│────────────────────────────│\n"
      "│• Attack : 5                │\n"
      "│• Agility : -2              │\n"
      "│                            │\n"
      "│Equip conditions            │\n"
      "│────────────────────────────│\n"
      "│• Swordsmanship level 2     │\n"
      "╰────────────────────────────╯";
  EXPECT_EQ(drawn, want);
}

// The whole panel with its look: the theme's title, rule and text styles in colour.
TEST_F(ItemInspectTest, FrameOfAnItemWithEffects) {
  st::SetColorProfile(st::Profile::TrueColor);
  api::ItemResponse potion = plain();
  potion.Name = "Healing Draught";
  potion.Description = "A bitter red brew.";
  potion.Results = std::vector<std::string>{"Restores 50 HP", "Cures poison"};
  panel->UpdateData(potion);
  // Compares against the stored frame named item_with_effects at 30 by 13, colours included.
  testsupport::ExpectWidgetFrame(*panel, 30, 13, "item_with_effects", true);
}

TEST_F(ItemInspectTest, SwitchingItemsHidesAndShowsSectionsAgain) {
  // Before any data the current item ID is 0, and from then on it follows the last UpdateData.
  EXPECT_EQ(panel->GetCurrentItemID(), 0u);
  EXPECT_TRUE(has(show(sword()), "Attack"));
  // After a sword, a plain item drops the stats section, and the next sword brings it back.
  EXPECT_FALSE(has(show(plain()), "Stats"));
  EXPECT_EQ(panel->GetCurrentItemID(), 1u);
  EXPECT_TRUE(has(show(sword()), "• Attack : 5"));
  EXPECT_EQ(panel->GetCurrentItemID(), 3u);
}

TEST_F(ItemInspectTest, LongTextWrapsAndTallTextIsCut) {
  api::ItemResponse item = plain();
  item.Description = "one two three four five six seven eight nine ten";
  // An inner width of 12 breaks the description at spaces, two or so words to a line.
  const std::string wrapped = show(item, {14, 30});
  EXPECT_TRUE(has(wrapped, "│one two     │\n│three four  │")) << wrapped;
  EXPECT_TRUE(has(wrapped, "│nine ten    │")) << wrapped;

  // At height 6 only four inner rows remain. The blank rows are dropped, the description takes the
  // last row, and a down arrow at its right edge marks the cut content.
  const std::string cut = show(sword(), {30, 6});
  EXPECT_EQ(cut,
            "╭────────────────────────────╮\n"
            "│Iron Sword                  │\n"
            "│────────────────────────────│\n"
            "│1 per stack                 │\n"
            "│A plain blade.             ↓│\n"
            "╰────────────────────────────╯");
  // Whole, nothing says there is more.
  EXPECT_FALSE(has(show(sword(), {30, 17}), "↓"));
}

// It asks for the sum of its visible elements; its minimum, its name and one line, is the same for every item.
TEST_F(ItemInspectTest, AsksForItsVisibleElementsAndNeedsItsNameAndALine) {
  panel->UpdateData(plain());
  // Name and rule 2, stack line 1, blank 2, description 1, frame 2.
  EXPECT_EQ(panel->GetPreferredSize(), (velko::Size{1, 8}));
  // The minimum of five is the frame's 2 rows, the name and rule's 2, and one line.
  EXPECT_EQ(panel->GetMinSize(), (velko::Size{1, 5}));
  panel->UpdateData(sword());
  // Plus stats title 3 and body 2, conditions title 3 and body 1.
  EXPECT_EQ(panel->GetPreferredSize(), (velko::Size{1, 17}));
  EXPECT_EQ(panel->GetMinSize(), (velko::Size{1, 5}));
}

TEST_F(ItemInspectTest, FixedTitlesFollowTheLanguage) {
  // The embedded translations are loaded first; nullopt means no error came back.
  ASSERT_EQ(quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations"), std::nullopt);
  quaro::SetLanguage("en");
  // The panel is rebuilt once English is set. The later switch to German is picked up by the same
  // panel at its next show, for all four fixed titles.
  panel = New();
  api::ItemResponse item = sword();
  item.IsUnique = true;
  item.Results = std::vector<std::string>{"Glows"};
  EXPECT_TRUE(has(show(item), "Equip conditions"));
  quaro::SetLanguage("de");
  const std::string german = show(item);
  for (const char* english : {"Unique", "Stats", "Equip conditions", "Effects"}) {
    EXPECT_FALSE(has(german, english)) << english << "\n" << german;
    EXPECT_TRUE(has(german, quaro::L(english))) << english;
  }
  // Reset clears the language state so that later tests are not left in German.
  quaro::Reset();
}

}  // namespace
}  // namespace widget::iteminspect
