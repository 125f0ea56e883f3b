/*
 * Builds a help keymap for each screen context from a table of rows, registers them with the help
 * library, then installs the screen manager's too-small view, its way out and a gate for keys that
 * spend. Each row gives a context, its full-help column count and its entries in display order. An
 * entry points at a shared binding, says whether the one-line help shows it, may replace its text
 * with an English phrase translated at build time, and may declare a spend. The gate reads the
 * current context's keymap on every call, so it follows whichever context is active.
 */
#include <string_view>
#include <vector>

#include "internal/keybind/keybind.h"
#include "internal/keybind/toosmall.h"
#include "internal/route/route.h"
#include "internal/style/style.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/keygate.h"
#include "velko/toosmall.h"

namespace internal::keybind {

namespace {

namespace help = internal::route::help;

// One key in a context's help. The binding points at one of the shared variables from keybind.h,
// so the keymap is built from whatever that variable holds when build runs.
struct Entry {
  const Binding* binding;
  bool essential;
  std::string_view text = {};  // English; empty keeps the binding's own text
  // What the key spends or gives must be on screen for it to act.
  tipwell::Spend spends = tipwell::Spend::None;
};

// One context: name points at the route's context identifier, which InitContexts dereferences both
// to register it and to compare it. Columns becomes the full help's column count, and keys keeps
// the order in which the help draws them.
struct Row {
  const tipwell::KeymapContext* name;
  int columns;
  std::vector<Entry> keys;
};

constexpr bool E = true;   // shown in the one-line help
constexpr bool F = false;  // full help only
// Spends what its own text or the confirmation it opens names.
constexpr tipwell::Spend Named = tipwell::Spend::Text;
// Spends an amount the screen draws.
constexpr tipwell::Spend Drawn = tipwell::Spend::Amount;

// The money sign stands for "%c" in the texts that carry a price.
std::string translated(std::string_view text) {
  // A text with the placeholder goes through the formatting lookup with that one character as its
  // argument. For example, "sleep in tavern (cost: 10%c)" is looked up and its %c is replaced by
  // the character. Any other text is a plain lookup, so the table's English phrases serve as the
  // lookup keys.
  if (text.find("%c") != std::string_view::npos) return quaro::Lf(text, {U'\u01E4'});
  return quaro::L(text);
}

// Makes a new keymap for one row and adds every entry in row order with its essential flag and
// spend. Only entries with their own text override the binding's help description. Each call
// builds from the bindings and language current at that moment.
tipwell::KeymapPtr build(const Row& row) {
  auto keymap = tipwell::NewKeymap();
  keymap->ShowAllColumnCount = row.columns;
  keymap->Style = style::HelpStyle;
  for (const Entry& e : row.keys) {
    keymap->NewKeyBinding(*e.binding, e.essential, e.spends);
    if (!e.text.empty()) keymap->SetHelpDesc(*e.binding, translated(e.text));
  }
  return keymap;
}

// Returns a fresh table on every call. It holds only pointers and literal English texts, and
// translation happens later in build, so the same table serves any language. Named entries spend
// what their text names (10 in the tavern, 20 to regen), while Drawn entries spend an amount the
// screen draws, which the gate's frame trial tracks.
std::vector<Row> table() {
  return {
      {&help::BackAndQuit, 2, {{&Back, E}, {&Quit, E}}},
      {&help::Login,
       2,
       {{&CtrlL, E, "switch languages"},
        {&NextFocus, F},
        {&PrevFocus, F},
        {&CtrlN, E, "new account"},
        {&CtrlR, E, "check for updates"},
        {&Submit, E},
        {&Quit, E},
        {&Help, E}}},
      {&help::CharacterSelection,
       2,
       {{&Up, F},
        {&Down, F},
        {&KeyN, E, "new character"},
        {&Submit, E},
        {&KeyU, F, "user settings"},
        {&Back, E, "logout"},
        {&Quit, F},
        {&Help, E}}},
      {&help::CharacterCreation, 2, {{&Submit, E}, {&Back, E}, {&Quit, E}}},
      {&help::UserSettings, 2, {{&Submit, E}, {&Back, E}, {&CtrlR, E, "check for updates"}, {&Quit, E}}},
      {&help::GameDashboard,
       2,
       {{&Submit, E, "open"},
        {&KeyH, F, "character"},
        {&KeyT, F, "travels"},
        {&KeyA, F, "activities"},
        {&KeyC, F, "crafts"},
        {&KeyF, F, "fights"},
        {&KeyY, F, "chat"},
        {&KeyL, F, "location service"},
        {&KeyM, F, "more location info"},
        {&KeyN, F, "npcs"},
        {&KeyS, F, "scripts"},
        {&KeyI, F, "inventory"},
        {&Space, E},
        {&KeyU, F, "user settings"},
        {&Back, F, "character selection"},
        {&Quit, E},
        {&Help, E},
        {&CtrlB, E, "send feedback"}}},
      {&help::FilterSelectionListBasic,
       3,
       {{&Up, F}, {&Down, F}, {&Filter, E}, {&Submit, E}, {&Back, E}, {&Quit, E}, {&Help, E}}},
      {&help::FilterSelectionListIncDec,
       3,
       {{&Up, F},
        {&Down, F},
        {&Left, F, "decrease"},
        {&Right, F, "increase"},
        {&Filter, E},
        {&Submit, E},
        {&Back, E},
        {&Quit, E},
        {&Help, E}}},
      // The fight rows turn their pages with the page keys, so those are the two shown here.
      {&help::FightList,
       3,
       {{&Up, F},
        {&Down, F},
        {&Left, F, "decrease"},
        {&ShiftLeft, F, "decrease 10"},
        {&Right, F, "increase"},
        {&ShiftRight, F, "increase 10"},
        {&PageUp, F},
        {&PageDown, F},
        {&Filter, E},
        {&KeyI, E, "Information"},
        {&KeyH, E, "fight history"},
        {&Submit, E},
        {&Back, E},
        {&Quit, E},
        {&Help, E}}},
      {&help::FightInspector, 3, {{&Up, E}, {&Down, E}, {&NextFocus, E}, {&Back, E}, {&Quit, E}}},
      {&help::FilterSelectionListWithNew,
       3,
       {{&Up, F}, {&Down, F}, {&KeyN, E, "new"}, {&Filter, E}, {&Submit, E}, {&Back, E}, {&Quit, E}, {&Help, E}}},
      {&help::Craft,
       3,
       {{&Up, F},
        {&Down, F},
        {&KeyM, E, "max craftable amount"},
        {&Left, F, "decrease"},
        {&ShiftLeft, F, "decrease 10"},
        {&Right, F, "increase"},
        {&ShiftRight, F, "increase 10"},
        {&PageUp, F},
        {&PageDown, F},
        {&Filter, E},
        {&Submit, E},
        {&Back, E},
        {&Quit, E},
        {&Help, E}}},
      {&help::Inventory,
       3,
       {{&Up, F},
        {&Down, F},
        {&Filter, E},
        {&KeyU, E, "use"},
        {&KeyE, E, "equip"},
        {&NextFocus, E, "equipped items"},
        {&Back, E},
        {&Quit, E},
        {&Help, E}}},
      {&help::Travel,
       3,
       {{&Up, F},
        {&Down, F},
        {&Filter, E},
        {&Submit, E},
        {&NextFocus, E, "travel relays"},
        {&Back, E},
        {&Quit, E},
        {&Help, E}}},
      {&help::Chat,
       3,
       {{&Submit, E, "send message"},
        {&CtrlY, E, "new line"},
        {&PageDown, E, "scroll down"},
        {&PageUp, E, "scroll up"},
        {&Back, E},
        {&Quit, E}}},
      {&help::Feedback,
       3,
       {{&Submit, E, "send message"},
        {&CtrlY, E, "new line"},
        {&NextFocus, E},
        {&PrevFocus, E},
        {&Back, E},
        {&Quit, E}}},
      // Stats and skills scroll when the window is too short for them.
      {&help::CharacterSheet,
       3,
       {{&KeyI, E, "inventory"}, {&NextFocus, E}, {&Scroll, E}, {&PageUp, F}, {&PageDown, F}, {&Back, E}, {&Quit, E}}},
      {&help::LocationInfo, 2, {{&NextFocus, E}, {&Scroll, E}, {&Back, E}, {&Quit, E}}},
      {&help::LocationServices,
       2,
       {{&KeyA, E, "auction house"},
        {&KeyB, E, "bank"},
        {&KeyT, E, "sleep in tavern (cost: 10%c)", Named},
        {&KeyR, E, "regen HP and MP (cost: 20%c)", Named},
        {&KeyS, E, "shop"},
        {&KeyM, E, "mailbox"},
        {&Back, E, "close"},
        {&Quit, E}}},
      {&help::MailBox,
       3,
       {{&Up, F},
        {&Down, F},
        {&KeyN, E, "new"},
        {&Filter, E},
        {&Submit, E, "read mail"},
        {&Back, E},
        {&Quit, E},
        {&Help, E}}},
      {&help::MailReader,
       3,
       {{&Scroll, E},
        {&KeyP, E, "pay the sender", Drawn},
        {&KeyT, E, "transfer all attachments"},
        {&KeyR, E, "read / unread flag"},
        {&Back, E},
        {&Quit, F},
        {&Help, E}}},
      {&help::MailWidgetNormalMode,
       2,
       {{&KeyE, E, "edit"},
        {&Submit, E, "send mail", Drawn},
        {&NextFocus, E},
        {&PrevFocus, E},
        {&Back, E},
        {&Quit, F}}},
      {&help::ScriptExplorer,
       3,
       {{&Up, F},
        {&Down, F},
        {&KeyN, E, "new"},
        {&KeyE, E, "edit"},
        {&KeyC, E, "copy"},
        {&KeyD, E, "delete"},
        {&Filter, E},
        {&Submit, E, "set active"},
        {&NextFocus, F, "toggle public/own scripts"},
        {&Manual, E, "manual"},
        {&Back, E},
        {&Quit, E},
        {&Help, E}}},
      {&help::ScriptEditorWidgetNormalMode,
       3,
       {{&Num1, F, "focus script info"},
        {&Num2, F, "focus rule list"},
        {&Num3, F, "focus rule inspector"},
        {&KeyE, E, "edit"},
        {&CtrlS, E, "save script"},
        {&NextFocus, E},
        {&PrevFocus, E},
        {&Manual, E, "manual"},
        {&Back, E},
        {&Quit, F},
        {&Help, E}}},
      {&help::ScriptEditorRuleInspectorNormalMode,
       3,
       {{&Num1, F, "focus script info"},
        {&Num2, F, "focus rule list"},
        {&Num3, F, "focus rule inspector"},
        {&KeyE, E, "edit"},
        {&CtrlS, E, "save script"},
        {&CtrlE, E, "focus rule list"},
        {&NextFocus, E},
        {&PrevFocus, E},
        {&Manual, E, "manual"},
        {&Back, E},
        {&Quit, F},
        {&Help, E}}},
      {&help::ScriptEditorRulesList,
       3,
       {{&Num1, F, "focus script info"},
        {&Num2, F, "focus rule list"},
        {&Num3, F, "focus rule inspector"},
        {&CtrlE, E, "edit rule parameters"},
        {&Up, E},
        {&Down, E},
        {&ShiftUp, F, "move rule up"},
        {&ShiftDown, F, "move rule down"},
        {&KeyE, E, "edit"},
        {&KeyN, E, "new"},
        {&KeyI, E, "insert"},
        {&KeyC, E, "copy"},
        {&KeyD, E, "delete"},
        {&CtrlS, E, "save script"},
        {&NextFocus, E},
        {&PrevFocus, E},
        {&Manual, E, "manual"},
        {&Back, E},
        {&Quit, F},
        {&Help, E}}},
      {&help::ScriptEditorRulesListItem,
       2,
       {{&NextFocus, E},
        {&PrevFocus, E},
        {&Space, E, "open selection"},
        {&CtrlE, E, "edit rule parameters"},
        {&Back, E, "stop editing"},
        {&Quit, F}}},
      {&help::ScriptEditorRuleInspector,
       3,
       {{&NextFocus, E},
        {&PrevFocus, E},
        {&CtrlE, E, "focus rule list"},
        {&Back, E, "stop editing"},
        {&Quit, F},
        {&Help, E}}},
      {&help::ScriptAbilitySelection,
       3,
       {{&NextFocus, E, "description / conditions"},
        {&Up, F},
        {&Down, F},
        {&Filter, E},
        {&Submit, E},
        {&Back, E},
        {&Quit, E},
        {&Help, E}}},
      {&help::BasicEditMode, 2, {{&NextFocus, E}, {&PrevFocus, E}, {&Back, E, "stop editing"}, {&Quit, F}}},
      {&help::AuctionSell,
       2,
       {{&NextFocus, E}, {&PrevFocus, E}, {&Space, E, "interact"}, {&Submit, E, {}, Named}, {&Back, E}, {&Quit, F}}},
      {&help::Bank,
       2,
       {{&KeyT, E, "transfer item", Named},
        {&KeyU, E, "buy upgrade", Named},
        {&Up, F},
        {&Down, F},
        {&Left, F, "decrease"},
        {&ShiftLeft, F, "decrease 10"},
        {&Right, F, "increase"},
        {&ShiftRight, F, "increase 10"},
        {&Back, E},
        {&Quit, F}}},
      {&help::Npc, 2, {{&Up, F}, {&Down, F}, {&Submit, E, "speak to npc"}, {&Back, E}, {&Quit, F}}},
      {&help::FightHistory,
       2,
       {{&Up, F},
        {&Down, F},
        {&Right, F, "next compo page"},
        {&Left, F, "previous compo page"},
        {&Submit, E, "load log"},
        {&Back, E},
        {&Quit, F},
        {&Help, E}}},
      {&help::Shop,
       2,
       {{&Submit, E, "buy", Named}, {&Up, F}, {&Down, F}, {&NextFocus, E, "sell items"}, {&Back, E}, {&Quit, F}}},
      {&help::AuctionMenu, 2, {{&Interact, E}, {&Up, E}, {&Down, E}, {&Back, E}, {&Quit, E}}},
      {&help::Manual,
       2,
       {{&Up, E, "scroll up"},
        {&Down, E, "scroll down"},
        {&PageUp, E},
        {&PageDown, E},
        {&Home, E},
        {&End, E},
        {&Back, E},
        {&Quit, E}}},
      // The full event log's own keys: its viewer scrolls with the move keys.
      {&help::LogFull, 2, {{&Up, E, "scroll up"}, {&Down, E, "scroll down"}, {&Back, E}, {&Quit, E}}},
      {&help::ClientUpdate, 2, {{&Submit, E, "update now"}, {&Back, E, "skip"}, {&Quit, E}}},
      {&help::AuctionBuy,
       3,
       {{&Up, E},
        {&Down, E},
        {&NextFocus, E, "filters / list"},
        {&Submit, E, "apply filter / bid"},
        {&Space, E, "interact"},
        {&KeyB, E, "buy now", Named},
        {&KeyI, E, "information"},
        {&KeyM, E, "load more"},
        {&KeyR, E, "refresh"},
        {&CtrlR, E, "reset filters"},
        {&Back, E},
        {&Quit, E}}},
      {&help::AuctionManage,
       3,
       {{&Up, F},
        {&Down, F},
        {&NextFocus, E, "listings / bids"},
        {&KeyI, E, "information"},
        {&KeyC, E, "cancel auction", Named},
        {&KeyR, E, "refresh"},
        {&Back, E},
        {&Quit, E},
        {&Help, E}}},
  };
}

// The key of the current context that spends and matches the key pressed, or null.
const tipwell::Key* spendingKey(const platform::runtime::KeyMsg& key) {
  // The keymap is fetched afresh for every key, so the answer follows the context that is current
  // when the key arrives. With no current context, nothing spends.
  const auto keymap = tipwell::GetCurrentContextKeymap();
  if (keymap == nullptr) return nullptr;
  // The first matching binding that spends wins, in keymap order. Bindings with Spend::None are
  // skipped even when they match, so in LocationServices only t and r can be returned.
  for (const tipwell::Key& k : keymap->Bindings) {
    if (tipwell::SpendOf(k) != tipwell::Spend::None && platform::key::Matches(key, k.Binding)) return &k;
  }
  return nullptr;
}

// Assembles the hooks the screen manager calls. Spends and Shown answer for a pressed key,
// FrameStarts and FrameDrawn run the per-frame trial of amount keys, and Current and DrawingStarts
// are handed over from the help library as they are.
velko::KeyGate SpendingKeyGate() {
  velko::KeyGate gate;
  gate.Spends = [](const platform::runtime::KeyMsg& key) { return spendingKey(key) != nullptr; };
  // A key that does not spend counts as shown, so this check can only hold back spending keys. A
  // spending key counts as shown only when the help library reports it on screen.
  gate.Shown = [](const platform::runtime::KeyMsg& key) {
    const tipwell::Key* k = spendingKey(key);
    return k == nullptr || tipwell::OnScreen(*k);
  };
  gate.Current = tipwell::DrawnInCurrentContext;
  // Every binding of the current context, spending or not, is reset to Asked when a frame starts,
  // so the trial below begins again from its first state each frame.
  gate.FrameStarts = [] {
    if (const auto keymap = tipwell::GetCurrentContextKeymap()) {
      for (tipwell::Key& k : keymap->Bindings) k.Trial = tipwell::Trial::Asked;
    }
  };
  gate.DrawingStarts = tipwell::ForgetDrawn;
  // A key whose amount is not on screen leaves the help; where its amount then shows (the help gave its rows
  // back), it is drawn again in the rows the help took without it, and stays where its amount still shows.
  gate.FrameDrawn = [] {
    // Returns whether any key changed state, which asks for one more drawing pass. With no current
    // context there is nothing to try.
    const auto keymap = tipwell::GetCurrentContextKeymap();
    if (keymap == nullptr) return false;
    using tipwell::Trial;
    bool again = false;
    for (tipwell::Key& k : keymap->Bindings) {
      // Only visible keys that spend a drawn amount take part; Named keys and hidden keys keep
      // their trial state unchanged.
      if (tipwell::SpendOf(k) != tipwell::Spend::Amount || !k.Visible) continue;
      const bool amount = tipwell::AmountDrawn(k);
      Trial next = k.Trial;
      // The three tests read k.Trial, not next, so a key moves at most one step per pass. Trace
      // for p in MailReader: it starts at Asked; with its amount not drawn it goes to Withheld and
      // again is true; once the amount shows it goes to Squeezed, again true; if the amount still
      // shows, it stays and the passes stop, otherwise it goes to Out. No test leads out of Out.
      if (k.Trial == Trial::Asked && !amount) next = Trial::Withheld;
      if (k.Trial == Trial::Withheld && amount) next = Trial::Squeezed;
      if (k.Trial == Trial::Squeezed && !amount) next = Trial::Out;
      // again must be updated before k.Trial is overwritten, or the change would not be seen.
      again = again || next != k.Trial;
      k.Trial = next;
    }
    return again;
  };
  return gate;
}

}  // namespace

// Each registration gets a keymap built at this call, so after a language change keybind.h asks
// for Init first, then this. The three velko hooks are assigned last; they look up the current
// context when called rather than holding any keymap built here.
void InitContexts() {
  for (const Row& row : table()) {
    const auto keymap = build(row);
    // The AuctionBid registration that follows reuses this same keymap pointer and adds a Named
    // spend on Submit, which the CharacterCreation registration does not carry.
    tipwell::RegisterContext(*row.name, keymap);
    // Bidding shows the same keys as creating a character, on the very same keymap; there its submit places the
    // bid typed in the dialog's one field.
    if (*row.name == help::CharacterCreation) tipwell::RegisterContext(help::AuctionBid, keymap, {{Submit, Named}});
  }
  velko::TooSmallView = TooSmallView;
  velko::TooSmallWayOut = TooSmallWayOut;
  velko::SpendingKeys = SpendingKeyGate();
}

}  // namespace internal::keybind
