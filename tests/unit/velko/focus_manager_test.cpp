/*
 * Drives a FocusManager over a list of recording Field widgets, sending key and other messages
 * through Update and checking the tab index, which fields report focus, input mode and the
 * commands handed back. Each Field notes the text of every key that reaches it and counts all
 * messages, and each of its hooks returns a command yielding a name string, so yields() turns a
 * returned command into the names of the hooks that ran, in order. The fixture's build() fills the
 * manager in list order. Table-driven tests assign a fresh FocusManager before each build so no
 * focus or input state carries from one case to the next.
 */
#include "velko/focus_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/keys.h"
#include "velko/screen.h"

namespace velko {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;

// The name is moved into the closure, so the command owns its copy and can be run after the
// caller's string is gone.
rt::Cmd named(std::string name) {
  return [name = std::move(name)]() -> rt::Msg { return name; };
}

// A focusable widget that records what reaches it.
class Field : public BaseWidget, public BaseFocusable {
 public:
  explicit Field(std::string name) : BaseFocusable(this), name(std::move(name)) {}

  std::string Render() override { return name; }
  // Only key messages add to keys, but every message bumps the count, so a test can tell a key
  // that reached the field from any other message.
  rt::Cmd Update(const rt::Msg& msg) override {
    if (const auto* k = rt::As<rt::KeyMsg>(msg)) keys.push_back(k->Text);
    ++messages;
    return named(name + " update");
  }
  // When canExit is false the exit key stays with the element and input mode goes on, as
  // AnElementThatRefusesToExitKeepsInputMode checks.
  [[nodiscard]] bool CanExitInputting() const override { return canExit; }
  // Both bindings start empty, so a field has no enter or focus key until a test sets one.
  [[nodiscard]] std::optional<platform::key::Binding> GetEnterInputKeybind() const override { return enterKey; }
  [[nodiscard]] std::optional<platform::key::Binding> GetFocusKeybind() const override { return focusKey; }
  rt::Cmd OnEnterInput() override { return named(name + " enter"); }
  rt::Cmd OnExitInput() override { return named(name + " exit"); }

  std::string name;
  bool canExit = true;
  std::optional<platform::key::Binding> enterKey;
  std::optional<platform::key::Binding> focusKey;
  std::vector<std::string> keys;
  int messages = 0;
};

// The message names a command yields, unpacking a batch.
std::vector<std::string> yields(const rt::Cmd& cmd) {
  std::vector<std::string> out;
  // A null command, which the manager returns for what it handles itself, yields no names.
  if (!cmd) return out;
  rt::Msg m = cmd();
  // A batch is unpacked by running each inner command in turn and taking its string, so the names
  // keep the batch's order; each inner command is expected to yield a string, as Field's hooks do.
  if (const auto* batch = rt::As<rt::BatchMsg>(m)) {
    for (const auto& c : batch->Cmds) out.push_back(*rt::As<std::string>(c()));
  } else if (const auto* s = rt::As<std::string>(m)) {
    out.push_back(*s);
  }
  return out;
}

class FocusManagerTest : public ::testing::Test {
 protected:
  // Builds n fields; inactive lists the positions whose active flag is off.
  void build(int n, const std::vector<int>& inactive = {}) {
    // Old fields are dropped first, and every index in inactive must be below n.
    fields.clear();
    for (int i = 0; i < n; ++i) fields.push_back(std::make_unique<Field>(std::string("f").append(std::to_string(i))));
    for (int i : inactive) fields[i]->SetActive(false);
    // Added in order, so list position i holds the field named "fi".
    for (auto& f : fields) fm.Add(f.get());
  }
  // Which fields report the focus, as a string of 0 and 1.
  [[nodiscard]] std::string focusFlags() const {
    std::string out;
    // For example "010" means only fields[1] reports the focus.
    for (const auto& f : fields) out += f->IsFocused() ? '1' : '0';
    return out;
  }

  FocusManager fm;
  std::vector<std::unique_ptr<Field>> fields;
};

struct NavCase {
  const char* name;
  int count;
  std::vector<int> inactive;
  int start;
  std::vector<std::string> keys;
  // One expected TabIndex per entry of keys, checked right after that key.
  std::vector<int> tabIndexes;  // after each key
  std::string focused;          // at the end
};

TEST_F(FocusManagerTest, NextAndPreviousSkipInactiveElements) {
  const std::vector<NavCase> cases = {
      {"tab skips the inactive middle and wraps", 3, {1}, 0, {"tab", "tab"}, {2, 0}, "100"},
      {"shift+tab wraps backwards", 3, {1}, 0, {"shift+tab", "shift+tab"}, {2, 0}, "100"},
      {"every element inactive keeps the current one", 3, {0, 1, 2}, 1, {"tab", "shift+tab"}, {1, 1}, "010"},
      {"a single active element keeps the focus", 3, {0, 2}, 1, {"tab"}, {1}, "010"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fm = FocusManager();
    build(c.count, c.inactive);
    // Focus takes the start position even when it is inactive, as in the case where every element
    // is inactive.
    fm.Focus(c.start);
    for (size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_FALSE(fm.Update(Key(c.keys[i])));
      EXPECT_EQ(fm.TabIndex(), c.tabIndexes[i]) << "after " << c.keys[i];
    }
    EXPECT_EQ(focusFlags(), c.focused);
    for (const auto& f : fields) EXPECT_TRUE(f->keys.empty());
  }
}

TEST_F(FocusManagerTest, FocusAppliesTheFocusedAndBlurredFrames) {
  build(2);
  fm.Focus(0);
  // The focused element gets one border colour and every other element the blurred one.
  EXPECT_EQ(fields[0]->GetStyle().GetBorderForeground(), "#18B718");
  EXPECT_EQ(fields[1]->GetStyle().GetBorderForeground(), "#186318");

  platform::style::Style custom;
  custom.BorderForeground("#FFFFFF");
  fields[0]->SetBlurredStyle(custom);
  // Setting a blurred style does not restyle the element; the next focus change applies it.
  EXPECT_EQ(fields[0]->GetStyle().GetBorderForeground(), "#18B718");  // not applied yet
  fm.NextFocus();
  EXPECT_EQ(fields[0]->GetStyle().GetBorderForeground(), "#FFFFFF");
  EXPECT_EQ(fields[1]->GetStyle().GetBorderForeground(), "#18B718");
}

TEST_F(FocusManagerTest, InputModeKeepsEveryKeyWithTheElement) {
  build(2);
  fields[0]->enterKey = platform::key::Binding{{"enter"}, {}, true};
  fm.Focus(0);

  // The focused element's enter key starts input mode and returns only the OnEnterInput command;
  // the key itself is not delivered.
  EXPECT_EQ(yields(fm.Update(Key("enter"))), std::vector<std::string>{"f0 enter"});
  EXPECT_TRUE(fields[0]->IsInputting());
  EXPECT_TRUE(fm.IsInputting());
  EXPECT_TRUE(fields[0]->keys.empty());

  // While inputting, tab and shift+tab go to the element and the tab index does not move.
  EXPECT_EQ(yields(fm.Update(Key("tab"))), std::vector<std::string>{"f0 update"});
  EXPECT_EQ(yields(fm.Update(Key("shift+tab"))), std::vector<std::string>{"f0 update"});
  EXPECT_EQ(fm.TabIndex(), 0);

  // The exit key leaves input mode and still reaches the element; its command comes first.
  EXPECT_EQ(yields(fm.Update(Key("esc"))), (std::vector<std::string>{"f0 update", "f0 exit"}));
  EXPECT_FALSE(fields[0]->IsInputting());
  EXPECT_FALSE(fm.IsInputting());
  EXPECT_EQ(fields[0]->keys, (std::vector<std::string>{"tab", "shift+tab", "esc"}));

  // Once input mode is left, tab navigates again and moves from 0 to 1.
  fm.Update(Key("tab"));
  EXPECT_EQ(fm.TabIndex(), 1);
}

TEST_F(FocusManagerTest, AnElementThatRefusesToExitKeepsInputMode) {
  build(1);
  fields[0]->canExit = false;
  fm.Focus(0);
  // ForceInput starts input mode even though this field has no enter key.
  fm.ForceInput();
  EXPECT_EQ(yields(fm.Update(Key("esc"))), std::vector<std::string>{"f0 update"});
  EXPECT_TRUE(fields[0]->IsInputting());
  EXPECT_EQ(fields[0]->keys, std::vector<std::string>{"esc"});

  // ExitCurrentInput ends input mode although the element's CanExitInputting says no.
  fm.ExitCurrentInput();
  EXPECT_FALSE(fields[0]->IsInputting());
  EXPECT_FALSE(fm.IsInputting());
}

TEST_F(FocusManagerTest, WithoutFocusKeysTabReachesTheFocusedElement) {
  build(2);
  // With this flag off the manager does not take tab or shift+tab, so they reach the focused
  // element like any other key.
  fm.ManageFocusNextPrevKeybind = false;
  fm.Focus(0);
  EXPECT_EQ(yields(fm.Update(Key("tab"))), std::vector<std::string>{"f0 update"});
  EXPECT_EQ(yields(fm.Update(Key("shift+tab"))), std::vector<std::string>{"f0 update"});
  EXPECT_EQ(fm.TabIndex(), 0);
}

TEST_F(FocusManagerTest, UnhandledMessagesReachOnlyAFocusedElement) {
  build(2);
  // With nothing focused, keys and other messages return no command and reach no field.
  EXPECT_FALSE(fm.Update(std::string("tick")));
  EXPECT_FALSE(fm.Update(Key("x")));
  EXPECT_EQ(fields[0]->messages, 0);

  fm.Focus(0);
  EXPECT_EQ(yields(fm.Update(std::string("tick"))), std::vector<std::string>{"f0 update"});
  // After BlurCurrent messages stop reaching the field again, so its count stays at 1.
  fm.BlurCurrent();
  EXPECT_FALSE(fm.Update(std::string("tick")));
  EXPECT_EQ(fields[0]->messages, 1);
}

TEST_F(FocusManagerTest, AnElementsOwnFocusKeyTakesTheFocus) {
  build(3, {2});
  fields[2]->focusKey = platform::key::Binding{{"f"}, {}, true};  // found even while inactive
  fm.Focus(0);
  // The focus key moves the focus to index 2 and returns no command, and the key is not passed on
  // to the field.
  EXPECT_FALSE(fm.Update(Key("f")));
  EXPECT_EQ(fm.TabIndex(), 2);
  EXPECT_EQ(focusFlags(), "001");
  EXPECT_TRUE(fields[2]->keys.empty());
}

TEST_F(FocusManagerTest, EmptyManagerIgnoresEverything) {
  EXPECT_FALSE(fm.Update(Key("tab")));
  fm.NextFocus();
  fm.PrevFocus();
  fm.FocusFirst();
  fm.ForceInput();
  // On an empty list Remove, Focus and the navigation calls change nothing, and TabIndex stays 0.
  fm.Remove(0);
  fm.Focus(0);
  EXPECT_EQ(fm.TabIndex(), 0);
  EXPECT_FALSE(fm.IsInputting());
}

struct ListCase {
  const char* name;
  std::vector<int> inactive;
  int current;
  std::function<void(FocusManager&, std::vector<std::unique_ptr<Field>>&)> edit;
  int tabIndex;
  std::string currentName;  // "" when tabIndex is out of the list
  std::string focused;
};

TEST_F(FocusManagerTest, ChangingTheList) {
  auto extra = std::make_unique<Field>("extra");
  Field* x = extra.get();
  // Trace for the inactive case: inserting x at 1 shifts the inactive current f1 to 2, so the
  // current moves on to the next active one, f2 at 3, while the focus flags stay as they were.
  const std::vector<ListCase> cases = {
      {"insert at the count does nothing", {}, 1, [x](auto& m, auto&) { m.Insert(3, x); }, 1, "f1", "010"},
      {"insert before the current keeps it current", {}, 1, [x](auto& m, auto&) { m.Insert(0, x); }, 2, "f1", "010"},
      {"insert before an inactive current moves on", {1}, 1, [x](auto& m, auto&) { m.Insert(1, x); }, 3, "f2", "010"},
      {"insert of a listed element does nothing",
       {},
       1,
       [](auto& m, auto& f) { m.Insert(0, f[2].get()); },
       1,
       "f1",
       "010"},
      {"add of a listed element does nothing", {}, 1, [](auto& m, auto& f) { m.Add(f[0].get()); }, 1, "f1", "010"},
      {"remove the current makes the previous active one current",
       {},
       2,
       [](auto& m, auto&) { m.Remove(2); },
       1,
       "f1",
       "001"},
      {"remove the current skips inactive ones", {1}, 2, [](auto& m, auto&) { m.Remove(2); }, 0, "f0", "001"},
      {"remove before the current leaves the index", {}, 1, [](auto& m, auto&) { m.Remove(0); }, 1, "f2", "010"},
      {"remove out of range does nothing", {}, 1, [](auto& m, auto&) { m.Remove(3); }, 1, "f1", "010"},
      {"remove an absent widget does nothing", {}, 1, [x](auto& m, auto&) { m.RemoveWidget(x); }, 1, "f1", "010"},
      {"set an empty list", {}, 2, [](auto& m, auto&) { m.SetWidgets({}); }, 0, "", "001"},
      {"set a shorter list clamps", {}, 2, [](auto& m, auto& f) { m.SetWidgets({f[0].get()}); }, 0, "f0", "001"},
      {"update replaces in place", {}, 1, [x](auto& m, auto&) { m.UpdateWidget(1, x); }, 1, "extra", "010"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fm = FocusManager();
    // x is shared by every case, so its active flag is set again before each one.
    x->SetActive(true);
    build(3, c.inactive);
    fm.Focus(c.current);
    c.edit(fm, fields);
    EXPECT_EQ(fm.TabIndex(), c.tabIndex);
    EXPECT_EQ(focusFlags(), c.focused);
    // With the tab index outside the list there is no current element to force into input.
    if (c.currentName.empty()) continue;
    // The current element is the one that gets a forced input.
    fm.ForceInput();
    std::string inputting;
    // The names of all inputting elements are joined, so a match with currentName means exactly
    // that one is inputting.
    for (const auto& f : fields) inputting += f->IsInputting() ? f->name : "";
    inputting += x->IsInputting() ? x->name : "";
    EXPECT_EQ(inputting, c.currentName);
    // Leaves x out of input mode, since the next case reuses it.
    fm.ExitCurrentInput();
  }
}

TEST_F(FocusManagerTest, FocusFirstTakesTheFirstActiveElement) {
  build(3, {0});
  fm.Focus(2);
  // From 2, with f0 inactive, the first active element is f1 at 1.
  fm.FocusFirst();
  EXPECT_EQ(fm.TabIndex(), 1);
  EXPECT_EQ(focusFlags(), "010");

  fields[1]->SetActive(false);
  fields[2]->SetActive(false);
  // With no active element left the index stays 1, but no field reports the focus any longer.
  fm.FocusFirst();
  EXPECT_EQ(fm.TabIndex(), 1);
  EXPECT_EQ(focusFlags(), "000");
}

}  // namespace
}  // namespace velko
