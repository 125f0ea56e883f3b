// The item picker: what it lists, how "enter" and "esc" end it in each filter state, and its answers.
#include <gtest/gtest.h>

#include <optional>

#include "internal/route/route.h"
#include "items_test.h"
#include "screen/dialog/itemselection/screen.h"
#include "support/test_routes.h"
#include "tipwell/tipwell.h"

namespace itemstest {
namespace {

namespace pick = screen::dialog::itemselection;
namespace api = core::data::api;

// Fixture that opens the item picker from the Host screen, which collects each dialog exit message
// for answer() to read.
class ItemPickerTest : public ItemsTest {
 protected:
  void open() {
    SwitchTo(testsupport::testroute::Host);
    // Run carries out the command from Open, which opens the picker over the host.
    Run(pick::Open());
    ASSERT_TRUE(velko::CurrentDialog.has_value());
  }
  // The one answer the host got after the dialog closed.
  std::optional<api::StackResponse> answer() {
    EXPECT_FALSE(velko::CurrentDialog.has_value());
    EXPECT_EQ(host_->exits.size(), 1u);
    // Returns early so that back() is never called on an empty list.
    if (host_->exits.empty()) return std::nullopt;
    EXPECT_EQ(host_->exits.back().DialogID, internal::route::dialog::SelectItem);
    // Picked reads the chosen stack out of the exit message, or no value when nothing was chosen.
    return pick::Picked(host_->exits.back());
  }
};

TEST_F(ItemPickerTest, ListsShareableItemsGroupedAndAnswersTheHighlightedStack) {
  // Stack IDs run from 501; the ore is the third stack, so 503.
  giveStacks({{2, 20}, {8, 1}, {1, 7}, {2, 20}, {2, 5}});  // the medal is unique: not shareable
  open();
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::FilterSelectionListBasic);
  EXPECT_EQ(RequestsTo("GET", "/inventory/shareable").size(), 1u);
  ExpectFrame("picker");
  EXPECT_FALSE(Shows("Founder's Medal"));
  // One row down from the potions, which come first, is the ore.
  Press("down");
  Press("enter");
  auto stack = answer();
  ASSERT_TRUE(stack.has_value());
  EXPECT_EQ(stack->ItemID, 1u);
  EXPECT_EQ(stack->ID, 503u);
  EXPECT_EQ(stack->Count, 7);
  EXPECT_EQ(stack->Item.Name, "Copper Ore");
}

TEST_F(ItemPickerTest, FirstRowSumsAllStacksOfItsItem) {
  // Potions 20, 20 and 5 make 45, and their first stack has ID 501.
  giveStacks({{2, 20}, {1, 7}, {2, 20}, {2, 5}});
  open();
  EXPECT_TRUE(Shows("x45 | 3 Stacks"));
  Press("enter");
  auto stack = answer();
  ASSERT_TRUE(stack.has_value());
  EXPECT_EQ(stack->ID, 501u) << "the first stack stands for the item";
  EXPECT_EQ(stack->Count, 45);
}

TEST_F(ItemPickerTest, FilterStatesDecideWhatEnterAndEscDo) {
  open();
  Press("/");
  Type("sw");
  Press("?");  // typed into the filter: no help
  EXPECT_FALSE(tipwell::ShowAll);
  // Backspace leaves "s", which matches the sword but not the ore.
  Press("backspace");
  Press("enter");  // applies the filter, the dialog stays
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(Shows("Iron Sword"));
  EXPECT_FALSE(Shows("Copper Ore"));

  Press("esc");  // clears the filter, the dialog stays
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(Shows("Copper Ore"));
  Press("?");
  EXPECT_TRUE(tipwell::ShowAll);
  // A second "?" turns the full help off again.
  Press("?");

  Press("/");
  Type("weapon");  // the slot's name matches too
  Press("esc");    // cancels typing
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  Press("/");
  Type("weapon");
  Press("enter");
  Press("enter");  // picks the highlighted row
  auto stack = answer();
  ASSERT_TRUE(stack.has_value());
  EXPECT_EQ(stack->Item.Name, "Iron Sword");
}

TEST_F(ItemPickerTest, EscWithoutFilterAnswersNothing) {
  open();
  Press("esc");
  EXPECT_FALSE(answer().has_value());
}

TEST_F(ItemPickerTest, NothingHighlightedAnswersTheZeroStack) {
  struct Case {
    const char* name;
    bool emptyInventory;
  };
  for (const Case& c : {Case{"empty inventory", true}, Case{"filter without match", false}}) {
    SCOPED_TRACE(c.name);
    // The fixture is shared by both passes, so exits from the first pass are dropped.
    host_->exits.clear();
    if (c.emptyInventory) giveStacks({});
    open();
    if (!c.emptyInventory) {
      Press("/");
      Type("nothing like it");
      Press("enter");
    }
    Press("enter");
    auto stack = answer();
    ASSERT_TRUE(stack.has_value()) << "a record, not nothing";
    // The answer is a record with every field zero or empty rather than no value.
    EXPECT_EQ(stack->ID, 0u);
    EXPECT_EQ(stack->ItemID, 0u);
    EXPECT_EQ(stack->Count, 0);
    EXPECT_TRUE(stack->Item.Name.empty());
  }
}

TEST_F(ItemPickerTest, FailedLoadsLeaveTheListEmpty) {
  struct Case {
    int status;
    const char* body;
    const char* shown;  // nullptr: no message
  };
  // A 500 with a message body shows no text, while a 503 with an empty body shows the
  // unexpected-answer text.
  for (const Case& c : {Case{500, R"({"Errors":[{"Message":"Inventory locked"}]})", nullptr},
                        Case{503, "", "Unexpected server response"}}) {
    SCOPED_TRACE(c.status);
    ASSERT_TRUE(Next("GET", "/inventory/shareable", {c.status, c.body}));
    open();
    EXPECT_FALSE(Shows("Copper Ore"));
    EXPECT_FALSE(Shows("Inventory locked"));
    if (c.shown != nullptr) {
      EXPECT_TRUE(Shows(c.shown));
    }
    // Closes the picker so the next pass opens a fresh one.
    Press("esc");
  }
}

}  // namespace
}  // namespace itemstest
