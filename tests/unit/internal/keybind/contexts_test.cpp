/*
 * Checks the help contexts built by InitContexts. Every context name must resolve to a keymap
 * drawn with the shared help style, and the test counts distinct keymaps and bindings, checks
 * which contexts show all their keys in the one-line help, and compares exact one-line and full
 * help texts. Before each test the fixture rebuilds bindings, tipwell state, help style and
 * contexts. The helpers switch tipwell's current context as a side effect. Later tests pin down
 * what a switch resets: temporary hides and changed descriptions go away. A language change
 * followed by Init and InitContexts yields new keymaps with translated texts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/style/style.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"

namespace internal::keybind {
namespace {

namespace st = platform::style;
namespace help = internal::route::help;

// There are forty-two context names. CharacterCreation and AuctionBid resolve to one shared
// keymap, so only forty-one distinct keymaps exist.
const std::vector<tipwell::KeymapContext> Names = {help::BackAndQuit,
                                                   help::Login,
                                                   help::CharacterSelection,
                                                   help::CharacterCreation,
                                                   help::AuctionBid,
                                                   help::UserSettings,
                                                   help::GameDashboard,
                                                   help::FilterSelectionListBasic,
                                                   help::FilterSelectionListIncDec,
                                                   help::FightList,
                                                   help::FightInspector,
                                                   help::FilterSelectionListWithNew,
                                                   help::Craft,
                                                   help::Inventory,
                                                   help::Travel,
                                                   help::Chat,
                                                   help::Feedback,
                                                   help::CharacterSheet,
                                                   help::LocationInfo,
                                                   help::LocationServices,
                                                   help::MailBox,
                                                   help::MailReader,
                                                   help::MailWidgetNormalMode,
                                                   help::LogFull,
                                                   help::ScriptExplorer,
                                                   help::ScriptEditorWidgetNormalMode,
                                                   help::ScriptEditorRuleInspectorNormalMode,
                                                   help::ScriptEditorRulesList,
                                                   help::ScriptEditorRulesListItem,
                                                   help::ScriptEditorRuleInspector,
                                                   help::ScriptAbilitySelection,
                                                   help::BasicEditMode,
                                                   help::AuctionSell,
                                                   help::Bank,
                                                   help::Npc,
                                                   help::FightHistory,
                                                   help::Shop,
                                                   help::AuctionMenu,
                                                   help::Manual,
                                                   help::ClientUpdate,
                                                   help::AuctionBuy,
                                                   help::AuctionManage};

class ContextsTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the embedded translation files are registered a single time.
  // The assertion expects no error value back.
  static void SetUpTestSuite() {
    quaro::Init();
    ASSERT_EQ(quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations"), std::nullopt);
  }
  // Order matters here. The language is set before Init so the bindings carry English texts. The
  // help style is prepared before InitContexts, whose keymaps must hold the same separators as
  // HelpStyle.
  void SetUp() override {
    quaro::SetLanguage("en");
    Init();
    tipwell::Reset();
    style::InitHelpStyle();
    InitContexts();
  }
  // Leaves tipwell empty and the bindings rebuilt in English, so a test that switched language
  // does not leak its texts into the next test.
  void TearDown() override {
    tipwell::Reset();
    quaro::SetLanguage("en");
    Init();
  }
  // Makes the named context current and returns its keymap. Every call therefore changes which
  // context later tipwell calls act on.
  static tipwell::KeymapPtr keymap(const tipwell::KeymapContext& name) {
    tipwell::SwitchContext(name);
    return tipwell::GetCurrentContextKeymap();
  }
  // Renders the one-line help with width argument 0 and strips the styling, so tests compare plain
  // text.
  static std::string essential(const tipwell::KeymapContext& name) {
    return st::Strip(tipwell::ViewEssential(*keymap(name), 0));
  }
  static std::string full(const tipwell::KeymapContext& name) { return st::Strip(tipwell::ViewAll(*keymap(name), 0)); }
};

TEST_F(ContextsTest, FortyTwoNamesFortyOneKeymapsThreeHundredTwentySevenKeys) {
  // The set drops the shared keymap's second appearance, so its bindings are counted once.
  std::set<const tipwell::Keymap*> keymaps;
  int keys = 0, twoColumns = 0, threeColumns = 0;
  for (const auto& name : Names) {
    SCOPED_TRACE(name);
    const auto km = keymap(name);
    ASSERT_NE(km, nullptr);
    // Column counts are taken per name, before the duplicate check. That is why 21 two-column plus
    // 21 three-column covers all 42 names, while keys sum only the 41 distinct keymaps.
    twoColumns += km->ShowAllColumnCount == 2 ? 1 : 0;
    threeColumns += km->ShowAllColumnCount == 3 ? 1 : 0;
    EXPECT_FALSE(km->EssentialBindings().empty());
    EXPECT_EQ(km->Style.EssentialKeySeparatorValue, style::HelpStyle.EssentialKeySeparatorValue);
    EXPECT_EQ(km->Style.FullColSeparatorValue, style::HelpStyle.FullColSeparatorValue);
    // insert returns false for a keymap already seen; its bindings were checked and counted on the
    // first visit.
    if (!keymaps.insert(km.get()).second) continue;
    keys += static_cast<int>(km->Bindings.size());
    for (const auto& k : km->Bindings) {
      EXPECT_TRUE(k.Visible);
      EXPECT_TRUE(k.CustomHelpDesc.empty());
    }
  }
  // The table's forty-one, and the full event log's own.
  EXPECT_EQ(Names.size(), 42U);
  EXPECT_EQ(keymaps.size(), 41U);
  EXPECT_EQ(keys, 326);
  EXPECT_EQ(twoColumns, 21);
  EXPECT_EQ(threeColumns, 21);
}

// In these contexts the one-line help lists every binding. Login differs: six of its eight
// bindings are essential, and tab and shift+tab appear only in the full help.
TEST_F(ContextsTest, ContextsWhoseKeysAreAllEssential) {
  for (const tipwell::KeymapContext& name :
       {help::BackAndQuit, help::CharacterCreation, help::AuctionBid, help::UserSettings, help::FightInspector,
        help::Chat, help::Feedback, help::LocationServices, help::AuctionMenu, help::Manual, help::ClientUpdate,
        help::AuctionBuy, help::LogFull}) {
    SCOPED_TRACE(name);
    const auto km = keymap(name);
    EXPECT_EQ(km->EssentialBindings().size(), km->Bindings.size());
  }
  const auto login = keymap(help::Login);
  EXPECT_EQ(login->EssentialBindings().size(), 6U);
  EXPECT_EQ(login->Bindings.size(), 8U);
}

TEST_F(ContextsTest, OneLineHelps) {
  struct Case {
    tipwell::KeymapContext name;
    std::string want;
  };
  // The expected one-line help lists essential keys in keymap order. Each entry is the key, then
  // its description, and entries are joined by " • ".
  const std::vector<Case> cases = {
      {help::ClientUpdate, "enter update now • esc skip • ctrl+c quit"},
      {help::Login,
       "ctrl+l switch languages • ctrl+n new account • ctrl+r check for updates • enter submit • ctrl+c quit • ? help"},
      {help::BackAndQuit, "esc back • ctrl+c quit"},
      {help::AuctionMenu, "space/enter interact • ↑/k move up • ↓/j move down • esc back • ctrl+c quit"},
      {help::FightList, "/ filter • i Information • h fight history • enter submit • esc back • ctrl+c quit • ? help"},
      {help::LocationServices,
       "a auction house • b bank • t sleep in tavern (cost: 10Ǥ) • r regen HP and MP (cost: 20Ǥ) • s shop • "
       "m mailbox • esc close • ctrl+c quit"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    EXPECT_EQ(essential(tc.name), tc.want);
  }
}

TEST_F(ContextsTest, FullHelps) {
  // Login's eight bindings fill two columns of four rows. Key and description cells are padded to
  // the widest entry, so "tab" gets spaces up to the width of "shift+tab".
  EXPECT_EQ(full(help::Login),
            "ctrl+l    switch languages  ctrl+r check for updates\n"
            "tab       next focus        enter  submit           \n"
            "shift+tab prev. focus       ctrl+c quit             \n"
            "ctrl+n    new account       ?      help             ");
  // The dashboard's full help is checked only by its height of nine lines.
  EXPECT_EQ(st::Height(full(help::GameDashboard)), 9);
  // The fights screen's rows take the amount and paging keys, so its full help lists them.
  EXPECT_EQ(full(help::FightList),
            "↑/k         move up      shift + →/l increase 10    h      fight history\n"
            "↓/j         move down    page up     previous page  enter  submit       \n"
            "←/h         decrease     page down   next page      esc    back         \n"
            "shift + ←/h decrease 10  /           filter         ctrl+c quit         \n"
            "→/l         increase     i           Information    ?      help         ");

  // Only close and quit left: one column of two lines.
  tipwell::SwitchContext(help::LocationServices);
  // Hiding the six service keys leaves only esc and ctrl+c. "quit" is padded to the width of
  // "close".
  for (const Binding* b : {&KeyA, &KeyB, &KeyT, &KeyR, &KeyS, &KeyM}) tipwell::SetKeybindVisible(*b, false);
  EXPECT_EQ(st::Strip(tipwell::ViewAll(*tipwell::GetCurrentContextKeymap(), 0)), "esc    close\nctrl+c quit ");
}

TEST_F(ContextsTest, CharacterCreationAndAuctionBidAreOneKeymap) {
  const auto bid = keymap(help::AuctionBid);
  EXPECT_EQ(keymap(help::CharacterCreation), bid);
  // The keymap() call above left AuctionBid current, so this hide applies to the shared keymap.
  // Switching to AuctionBid again, although it is already current, makes Back visible once more.
  tipwell::SetKeybindVisible(Back, false);
  EXPECT_FALSE(bid->IsVisible(Back));
  tipwell::SwitchContext(help::AuctionBid);
  EXPECT_TRUE(tipwell::IsKeybindVisible(Back));
}

TEST_F(ContextsTest, ContextTextsSurviveLeavingTemporaryOnesDoNot) {
  // The keymap pointer is kept, so its rendering can be compared before and after leaving the
  // context.
  const auto reader = keymap(help::MailReader);
  const auto current = [&] { return st::Strip(tipwell::ViewEssential(*reader, 0)); };
  const std::string untouched =
      "↑/↓ scroll • p pay the sender • t transfer all attachments • r read / unread flag • esc back • ? help";
  EXPECT_EQ(current(), untouched);
  // Both changes act on the current context, MailReader. After the switch to Chat, the held keymap
  // renders its original texts again.
  tipwell::SetKeybindVisible(KeyP, false);
  tipwell::UpdateKeybindHelpDesc(KeyR, "mark read");
  EXPECT_FALSE(tipwell::IsKeybindVisible(KeyP));
  EXPECT_EQ(current(), "↑/↓ scroll • t transfer all attachments • r mark read • esc back • ? help");
  tipwell::SwitchContext(help::Chat);
  EXPECT_EQ(current(), untouched);
}

TEST_F(ContextsTest, LanguageChangeRebuildsEveryContext) {
  tipwell::SwitchContext(help::UserSettings);
  // A temporary hide is set first, to show that the rebuild does not carry it over.
  tipwell::SetKeybindVisible(Submit, false);
  const auto before = tipwell::GetCurrentContextKeymap();

  // SetLanguage alone changes no keymap. Init rebuilds the binding texts and InitContexts rebuilds
  // the keymaps. Afterwards the current context name is kept, but it points at a new keymap.
  quaro::SetLanguage("de");
  Init();
  InitContexts();

  EXPECT_EQ(tipwell::CurrentContext(), help::UserSettings);
  const auto after = tipwell::GetCurrentContextKeymap();
  EXPECT_NE(after, before);
  EXPECT_TRUE(tipwell::IsKeybindVisible(Submit));
  EXPECT_NE(essential(help::UserSettings).find(quaro::L("check for updates")), std::string::npos);
  EXPECT_EQ(quaro::L("check for updates"), "nach Updates suchen");
  EXPECT_NE(full(help::FightList).find(quaro::L("move up")), std::string::npos);
  // The rebuild keeps both names sharing one keymap.
  EXPECT_EQ(keymap(help::CharacterCreation), keymap(help::AuctionBid));
}

}  // namespace
}  // namespace internal::keybind
