/*
 * Tests the inventory model, script targets and stat maps from core/data. The inventory cases are
 * tables of Step entries run in order against one Inventory. Each step checks the returned
 * leftover amount and error text, then the full stack list as (item, count) pairs, so every step
 * depends on the state earlier steps left. Target tests load embedded translations through quaro
 * before InitTargets and reset quaro afterwards, because target names keep the language that was
 * active when InitTargets ran.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/data/inventory.h"
#include "core/data/stat.h"
#include "core/data/target.h"
#include "platform/embed/embed.h"
#include "quaro/quaro.h"

namespace {

namespace api = core::data::api;
using core::data::Inventory;

// The fields these tests vary are the ID, the stack limit and uniqueness; the name only makes
// failures readable.
api::ItemResponse item(std::uint64_t id, std::int64_t maxStack, bool unique = false) {
  api::ItemResponse it;
  it.ID = id;
  it.Name = "item " + std::to_string(id);
  it.MaxStackCount = maxStack;
  it.IsUnique = unique;
  return it;
}

// Reduced view of a stack, compared field by field through the defaulted operator==.
struct Stack {
  std::uint64_t itemID;
  std::int64_t count;
  bool operator==(const Stack&) const = default;
};

// Keeps the order of inv.Stacks, so expectations also pin where stacks land after sorting and
// removal.
std::vector<Stack> stacks(const Inventory& inv) {
  std::vector<Stack> out;
  for (const auto& s : inv.Stacks) out.push_back({s.ItemID, s.Count});
  return out;
}

// Found by gtest through argument-dependent lookup, so failure messages print stacks as
// {item,count} instead of raw bytes.
void PrintTo(const Stack& s, std::ostream* os) {
  *os << "{" << s.itemID << "," << s.count << "}";
}

enum class Op { Add, Remove, RemoveIndex };

struct Step {
  const char* name;
  Op op;
  api::ItemResponse item;
  std::int64_t amount;  // the index for RemoveIndex
  // The amount the call reports as not added or not removed; error is the returned message, or
  // nullopt for none, and after is the expected stack list once the step has run.
  std::int64_t left;
  std::optional<std::string> error;
  std::vector<Stack> after;
};

void run(Inventory& inv, const std::vector<Step>& steps) {
  for (const auto& s : steps) {
    // Labels every failure from this iteration with the step's name.
    SCOPED_TRACE(s.name);
    // RemoveIndex returns nothing, so its steps keep this zero result and must expect 0 left and
    // no error.
    core::data::InventoryResult got{0, std::nullopt};
    switch (s.op) {
      case Op::Add:
        got = inv.AddItem(s.item, s.amount);
        break;
      case Op::Remove:
        got = inv.RemoveItem(s.item, s.amount);
        break;
      case Op::RemoveIndex:
        inv.RemoveIndex(s.amount);
        break;
    }
    EXPECT_EQ(got.first, s.left);
    EXPECT_EQ(got.second, s.error);
    EXPECT_EQ(stacks(inv), s.after);
  }
}

// The inventory's messages, compared as exact text.
const std::string Full = "Inventory is full";
const std::string UniqueFull = "Unique object stack is full";
const std::string Missing = "Object does not exist in inventory";

TEST(Inventory, StacksUnderTheLimit) {
  const auto ore = item(1, 5);
  const auto gem = item(2, 1, true);
  const auto other = item(3, 10);
  Inventory inv = core::data::NewInventory(5);
  EXPECT_EQ(inv.MaxSize, 5);
  // With room for five stacks, 7 ore split into 5 + 2. Four more top the 2 up to 5 before opening
  // a stack of 1. Two unique gems give one stack of 1 and report 1 left. Twenty-five of the other
  // item get the last stack of 10, leaving 15, and 6 ore still fill the stack of 1 to 5, leaving
  // 2. Index -1 and the index equal to the stack count are ignored, while a valid index is
  // replaced by the last stack.
  run(inv,
      {
          {"seven in stacks of five", Op::Add, ore, 7, 0, std::nullopt, {{1, 5}, {1, 2}}},
          {"four more fill the stack of two first", Op::Add, ore, 4, 0, std::nullopt, {{1, 5}, {1, 5}, {1, 1}}},
          {"a unique item opens one stack only", Op::Add, gem, 2, 1, UniqueFull, {{1, 5}, {1, 5}, {1, 1}, {2, 1}}},
          {"unique again with its stack full", Op::Add, gem, 1, 1, UniqueFull, {{1, 5}, {1, 5}, {1, 1}, {2, 1}}},
          {"the last free stack, then full", Op::Add, other, 25, 15, Full, {{1, 5}, {1, 5}, {1, 1}, {2, 1}, {3, 10}}},
          {"room in an existing stack is still used",
           Op::Add,
           ore,
           6,
           2,
           Full,
           {{1, 5}, {1, 5}, {1, 5}, {2, 1}, {3, 10}}},
          // Removing sorts the stacks by count, even when the item has none.
          {"nothing of an item without stacks",
           Op::Remove,
           item(9, 5),
           3,
           3,
           Missing,
           {{2, 1}, {1, 5}, {1, 5}, {1, 5}, {3, 10}}},
          {"index -1 changes nothing",
           Op::RemoveIndex,
           {},
           -1,
           0,
           std::nullopt,
           {{2, 1}, {1, 5}, {1, 5}, {1, 5}, {3, 10}}},
          {"index of the count changes nothing",
           Op::RemoveIndex,
           {},
           5,
           0,
           std::nullopt,
           {{2, 1}, {1, 5}, {1, 5}, {1, 5}, {3, 10}}},
          {"removing an index moves the last stack there",
           Op::RemoveIndex,
           {},
           1,
           0,
           std::nullopt,
           {{2, 1}, {3, 10}, {1, 5}, {1, 5}}},
      });
}

TEST(Inventory, RemovesFromTheSmallestStacks) {
  const auto ore = item(1, 5);
  const auto herb = item(4, 10);
  Inventory inv = core::data::NewInventory(5);
  // After the first removal 4 + 5 = 9 ore remain, so removing 20 clears every ore stack and
  // reports 11 left with no error. Only an item with no stacks at all reports Missing.
  run(inv,
      {
          {"fill", Op::Add, ore, 12, 0, std::nullopt, {{1, 5}, {1, 5}, {1, 2}}},
          {"another item", Op::Add, herb, 1, 0, std::nullopt, {{1, 5}, {1, 5}, {1, 2}, {4, 1}}},
          // Sorted by count first: {4,1} {1,2} {1,5} {1,5}; the stack of 2 goes and the last takes its place.
          {"three take the stack of two and one more", Op::Remove, ore, 3, 0, std::nullopt, {{4, 1}, {1, 4}, {1, 5}}},
          {"more than held empties them without error", Op::Remove, ore, 20, 11, std::nullopt, {{4, 1}}},
          {"gone now", Op::Remove, ore, 1, 1, Missing, {{4, 1}}},
      });
}

TEST(Inventory, GuardsAgainstOddInput) {
  Inventory inv = core::data::NewInventory(3);
  // A stack limit of zero is treated as 1, so 2 items take two stacks. Zero and negative amounts
  // change nothing and report 0 left.
  run(inv, {
               // A stack limit below 1 counts as 1 rather than opening empty stacks.
               {"stack limit zero", Op::Add, item(1, 0), 2, 0, std::nullopt, {{1, 1}, {1, 1}}},
               {"amount zero adds nothing", Op::Add, item(2, 5), 0, 0, std::nullopt, {{1, 1}, {1, 1}}},
               {"negative amount adds nothing", Op::Add, item(2, 5), -4, 0, std::nullopt, {{1, 1}, {1, 1}}},
               {"negative amount removes nothing", Op::Remove, item(1, 0), -4, 0, std::nullopt, {{1, 1}, {1, 1}}},
           });
  // An inventory with room for no stacks rejects the addition and returns the whole amount with
  // the Full message.
  Inventory none = core::data::NewInventory(0);
  auto [left, err] = none.AddItem(item(1, 5), 3);
  EXPECT_EQ(left, 3);
  EXPECT_EQ(err, Full);
}

TEST(Inventory, ExistenceAndCounts) {
  Inventory inv = core::data::NewInventory(5);
  // Item 1 becomes stacks of 5 and 2, item 2 a single stack of 1.
  inv.AddItem(item(1, 5), 7);
  inv.AddItem(item(2, 5), 1);
  EXPECT_TRUE(inv.ItemExists(item(1, 5)));
  EXPECT_FALSE(inv.ItemExists(item(3, 5)));
  struct Row {
    std::uint64_t id;
    std::int64_t amount;
    bool want;
  };
  // True when the held total reaches the amount: 7 of item 1 passes and 8 fails. An amount of 0 is
  // true for a held item but false for an absent one, so the item must also exist.
  for (const Row& r : {Row{1, 5, true}, Row{1, 7, true}, Row{1, 8, false}, Row{2, 1, true}, Row{2, 2, false},
                       Row{3, 1, false}, Row{3, 0, false}, Row{1, 0, true}}) {
    SCOPED_TRACE(std::to_string(r.id) + " x " + std::to_string(r.amount));
    EXPECT_EQ(inv.ItemCountExists(r.id, r.amount), r.want);
  }
  // Counts that overflow when summed still reach any amount.
  Inventory huge;
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  // Fields are ID, item ID, item and count; two counts of max - 1 sum past the int64 range, yet
  // the check for max must still succeed.
  huge.Stacks = {{0, 1, {}, max - 1}, {0, 1, {}, max - 1}};
  EXPECT_TRUE(huge.ItemCountExists(1, max));
}

// Each test starts from a fresh quaro state with English loaded from the embedded files and
// targets built in that language. TearDown resets quaro so later tests inherit no language.
class TargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quaro::Reset();
    // The ASSERT stops the test if loading fails, which is reported as a non-empty optional.
    ASSERT_EQ(quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations"), std::nullopt);
    quaro::SetLanguage("en");
    core::data::InitTargets();
  }
  void TearDown() override { quaro::Reset(); }
};

TEST_F(TargetTest, NamesValuesAndFilters) {
  EXPECT_EQ(core::data::TargetNames(), (std::vector<std::string>{"Self", "Allies", "Enemies"}));
  // GetTarget wraps any value, even 7, which has no name. RenderValue then gives an empty string,
  // and IsValid is false outside 0 to 2.
  for (std::int64_t v = 0; v < 3; ++v) EXPECT_EQ(core::data::GetTarget({v}).Value, v);
  EXPECT_EQ(core::data::GetTarget({7}).Value, 7);
  EXPECT_EQ(core::data::Target{{3}}.RenderValue(), "");
  EXPECT_EQ(core::data::Target{{-1}}.RenderValue(), "");
  EXPECT_TRUE(core::data::Target{{2}}.IsValid());
  EXPECT_FALSE(core::data::Target{{3}}.IsValid());

  // The three flags select Self, Allies and Enemies in that order; the result is the list of names
  // plus a map from name to target.
  auto [names, byName] = core::data::GetFilteredTargets(false, false, true);
  EXPECT_EQ(names, std::vector<std::string>{"Enemies"});
  ASSERT_EQ(byName.size(), 1U);
  EXPECT_EQ(byName["Enemies"].Value, 2);

  auto [all, allByName] = core::data::GetFilteredTargets(true, true, true);
  EXPECT_EQ(all, (std::vector<std::string>{"Self", "Allies", "Enemies"}));
  EXPECT_EQ(allByName["Allies"].Value, 1);
  EXPECT_TRUE(core::data::GetFilteredTargets(false, false, false).first.empty());
}

TEST_F(TargetTest, NamesKeepTheStartLanguageButRenderValueFollows) {
  quaro::SetLanguage("de");
  // TargetNames still holds the English names captured by InitTargets, while RenderValue
  // translates on each call.
  EXPECT_EQ(core::data::TargetNames().front(), "Self");
  EXPECT_EQ(core::data::Target{{0}}.RenderValue(), quaro::L("Self"));
  EXPECT_NE(quaro::L("Self"), "Self");
  // Calling InitTargets again rebuilds both the names and the filtered map in the current
  // language.
  core::data::InitTargets();
  EXPECT_EQ(core::data::TargetNames().front(), quaro::L("Self"));
  EXPECT_EQ(core::data::GetFilteredTargets(true, false, false).second.at(quaro::L("Self")).Value, 0);
}

TEST(StatMap, OneEntryPerCodeLastWins) {
  EXPECT_TRUE(core::data::NewStatMap({}).empty());
  // Entries are code, name, value and maximum. The repeated code "hp" keeps its later entry, value
  // 15 and maximum 25, so the map holds two entries.
  auto m = core::data::NewStatMap({{"hp", "Health", 10, 20}, {"str", "Strength", 5, 0}, {"hp", "Health", 15, 25}});
  ASSERT_EQ(m.size(), 2U);
  EXPECT_EQ(m["hp"].Value, 15);
  EXPECT_EQ(m["hp"].MaxValue, 25);
  EXPECT_EQ(m["str"].Name, "Strength");
}

}  // namespace
