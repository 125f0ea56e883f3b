/*
 * Pins down every global key binding: its key strings, the help key and description shown in help,
 * and how Init rebuilds those texts for the current language. The rows table lists the fifty-one
 * bindings with their English texts. Tests switch language through use(), and the fixture returns
 * to English around each test. Key strings never change with the language; only help texts do.
 * Init rewrites the existing Binding objects instead of replacing them.
 */
#include "internal/keybind/keybind.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/key/key.h"
#include "quaro/quaro.h"
#include "support/unit.h"

namespace internal::keybind {
namespace {

struct Row {
  const Binding* binding;
  std::vector<std::string> keys;
  std::string helpKey, helpText;
};

// Every binding in declaration order, with its English texts.
const std::vector<Row>& rows() {
  // A function-local static, built on the first call. Its entries point at the global bindings,
  // whose texts each test reads fresh.
  static const std::vector<Row> table = {
      {&Up, {"up", "k"}, "↑/k", "move up"},
      {&Down, {"down", "j"}, "↓/j", "move down"},
      {&Left, {"left", "h"}, "←/h", "move left"},
      {&Right, {"right", "l"}, "→/l", "move right"},
      {&ShiftUp, {"shift+up", "K"}, "shift + ↑/k", "move up shift"},
      {&ShiftDown, {"shift+down", "J"}, "shift + ↓/j", "move down shift"},
      {&ShiftLeft, {"shift+left", "H"}, "shift + ←/h", "move left step"},
      {&ShiftRight, {"shift+right", "L"}, "shift + →/l", "move right step"},
      {&Help, {"?"}, "?", "help"},
      {&Quit, {"ctrl+c"}, "ctrl+c", "quit"},
      {&Submit, {"enter"}, "enter", "submit"},
      {&Space, {" "}, "space", "claim"},
      {&Interact, {"enter", "space"}, "space/enter", "interact"},
      {&Back, {"esc"}, "esc", "back"},
      {&Filter, {"/"}, "/", "filter"},
      {&NextFocus, {"tab"}, "tab", "next focus"},
      {&PrevFocus, {"shift+tab"}, "shift+tab", "prev. focus"},
      {&Home, {"home"}, "home", "goto start"},
      {&End, {"end"}, "end", "goto end"},
      {&PageUp, {"pgup"}, "page up", "previous page"},
      {&PageDown, {"pgdown"}, "page down", "next page"},
      {&Manual, {"f1"}, "f1", "manual"},
      {&Num1, {"1"}, "1", "Num 1 key"},
      {&Num2, {"2"}, "2", "Num 2 key"},
      {&Num3, {"3"}, "3", "Num 3 key"},
      {&KeyA, {"a"}, "a", "a key"},
      {&KeyB, {"b"}, "b", "b key"},
      {&CtrlB, {"ctrl+b"}, "ctrl+b", "ctrl+b key"},
      {&KeyC, {"c"}, "c", "c key"},
      {&KeyD, {"d"}, "d", "d key"},
      {&KeyE, {"e"}, "e", "e key"},
      {&CtrlE, {"ctrl+e"}, "ctrl+e", "ctrl+e key"},
      {&KeyF, {"f"}, "f", "f key"},
      {&KeyH, {"h"}, "h", "h key"},
      {&KeyI, {"i"}, "i", "i key"},
      {&KeyL, {"l"}, "l", "l key"},
      {&CtrlL, {"ctrl+l"}, "ctrl+l", "ctrl+l key"},
      {&KeyM, {"m"}, "m", "m key"},
      {&KeyN, {"n"}, "n", "n key"},
      {&CtrlN, {"ctrl+n"}, "ctrl+n", "ctrl+n key"},
      {&KeyP, {"p"}, "p", "p key"},
      {&KeyR, {"r"}, "r", "r key"},
      {&CtrlR, {"ctrl+r"}, "ctrl+r", "check for updates"},
      {&KeyS, {"s"}, "s", "s key"},
      {&CtrlS, {"ctrl+s"}, "ctrl+s", "ctrl+s key"},
      {&KeyT, {"t"}, "t", "t key"},
      {&CtrlT, {"ctrl+t"}, "ctrl+t", "ctrl+t key"},
      {&KeyU, {"u"}, "u", "u key"},
      {&KeyW, {"w"}, "w", "w key"},
      {&KeyY, {"y"}, "y", "y key"},
      {&CtrlY, {"ctrl+y"}, "ctrl+y", "ctrl+y key"},
  };
  return table;
}

class KeybindTest : public testsupport::TranslatedTest {
 protected:
  void SetUp() override { use("en"); }
  void TearDown() override { use("en"); }
  // Init must follow SetLanguage, because the help texts are built from whichever language is set
  // at that moment.
  static void use(const char* lang) {
    quaro::SetLanguage(lang);
    Init();
  }
};

TEST_F(KeybindTest, FiftyOneBindingsInEnglish) {
  ASSERT_EQ(rows().size(), 51U);
  for (const Row& r : rows()) {
    SCOPED_TRACE(r.helpKey);
    EXPECT_EQ(r.binding->Keys, r.keys);
    EXPECT_EQ(r.binding->HelpText.Key, r.helpKey);
    EXPECT_EQ(r.binding->HelpText.Desc, r.helpText);
    EXPECT_TRUE(r.binding->IsEnabled());
  }
}

// Only some texts are translated: the "space" and "shift+tab" help keys, and descriptions such as
// "move up" and "check for updates". Arrow help keys, letter descriptions like "a key" and every
// key string stay as written. Interact's help key is the translated "space" followed by a literal
// "/enter".
TEST_F(KeybindTest, TranslatedTextsFollowTheLanguageOthersStayAsWritten) {
  use("de");
  EXPECT_EQ(Space.HelpText.Key, quaro::L("space"));
  EXPECT_NE(Space.HelpText.Key, "space");
  EXPECT_EQ(PrevFocus.HelpText.Key, quaro::L("shift+tab"));
  EXPECT_EQ(Interact.HelpText.Key, quaro::L("space") + "/enter");
  EXPECT_EQ(Space.Keys, std::vector<std::string>{" "});
  EXPECT_EQ(PrevFocus.Keys, std::vector<std::string>{"shift+tab"});
  EXPECT_EQ(Interact.Keys, (std::vector<std::string>{"enter", "space"}));
  EXPECT_EQ(Up.HelpText.Desc, quaro::L("move up"));
  EXPECT_NE(Up.HelpText.Desc, "move up");
  EXPECT_EQ(CtrlR.HelpText.Desc, quaro::L("check for updates"));
  EXPECT_EQ(KeyA.HelpText.Desc, "a key");
  EXPECT_EQ(Up.HelpText.Key, "↑/k");
}

// In every language no two bindings share a help key; for example, Submit's "enter" stays distinct
// from Interact's "space/enter".
TEST_F(KeybindTest, HelpKeysDifferInEveryLanguage) {
  for (const char* lang : {"en", "de", "fr"}) {
    SCOPED_TRACE(lang);
    use(lang);
    std::set<std::string> seen;
    for (const Row& r : rows()) EXPECT_TRUE(seen.insert(r.binding->HelpText.Key).second) << r.binding->HelpText.Key;
  }
}

// Init writes into the existing Up object. A pointer taken earlier sees the French text, while a
// copy made earlier keeps the English one.
TEST_F(KeybindTest, RebuildIsInPlaceCopiesKeepTheirTexts) {
  const Binding* held = &Up;
  const Binding copy = Up;
  use("fr");
  EXPECT_EQ(held, &Up);
  EXPECT_EQ(held->HelpText.Desc, quaro::L("move up"));
  EXPECT_NE(held->HelpText.Desc, "move up");
  EXPECT_EQ(copy.HelpText.Desc, "move up");
}

TEST_F(KeybindTest, KeyMatching) {
  const auto press = testsupport::Key;
  // Matching uses the key strings, not the help key. Space is bound to " " while Interact lists
  // "space", so a pressed " " matches only Space. Letters are case-sensitive, so "K" reaches
  // ShiftUp and not Up.
  EXPECT_TRUE(platform::key::Matches(press(" "), Space));
  EXPECT_FALSE(platform::key::Matches(press(" "), Interact));
  EXPECT_TRUE(platform::key::Matches(press("k"), Up));
  EXPECT_FALSE(platform::key::Matches(press("K"), Up));
  EXPECT_TRUE(platform::key::Matches(press("K"), ShiftUp));
  use("de");
  // Translation leaves key strings untouched, so shift+tab still matches after switching to
  // German.
  EXPECT_TRUE(platform::key::Matches(press("shift+tab"), PrevFocus));
  // Nothing but ctrl+t and w reach these two.
  for (const Row& r : rows()) {
    if (r.binding == &CtrlT || r.binding == &KeyW) continue;
    EXPECT_FALSE(platform::key::Matches(press("ctrl+t"), *r.binding));
    EXPECT_FALSE(platform::key::Matches(press("w"), *r.binding));
  }
}

}  // namespace
}  // namespace internal::keybind
