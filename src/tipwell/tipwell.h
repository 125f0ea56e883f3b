#pragma once
// The key-help library: a registry of named help contexts, the current and previous context, and
// the one-line and full helps drawn from the current one. Hiding a key in the current context is
// also how screens refuse its action; leaving the context undoes every such change.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/key/key.h"
#include "platform/name/name.h"
#include "platform/style/style.h"

namespace tipwell {

// A help context's name (the client's come from internal/route).
using KeymapContext = platform::name::Name<struct ContextTag>;

// How the helps are drawn: styles for the parts, plain texts for the separators.
struct Style {
  platform::style::Style EssentialKey;
  platform::style::Style EssentialKeyDescription;
  platform::style::Style EssentialKeySeparator;
  std::string EssentialKeySeparatorValue;
  platform::style::Style EssentialColSeparator;
  std::string EssentialColSeparatorValue;
  platform::style::Style FullKey;
  platform::style::Style FullKeyDescription;
  platform::style::Style FullKeySeparator;
  std::string FullKeySeparatorValue;
  // Not applied: the full help writes its column separator unstyled.
  platform::style::Style FullColSeparator;
  std::string FullColSeparatorValue;

  friend bool operator==(const Style&, const Style&) = default;
};

// What a key spends or gives away, and so what must be on screen for it to act (a key that spends acts only in
// sight of the player).
enum class Spend {
  None,
  // Its cost is in its own help text, or the confirmation it opens names it: the key's help entry on screen is
  // enough.
  Text,
  // The screen draws the amount: the key's help entry and that amount, both whole (NoteAmountDrawn).
  Amount,
};

// Where a key that spends stands in the helps for the frame being drawn.
enum class Trial {
  Asked,     // in the helps, with the rows it takes
  Withheld,  // left out: what it spends is not on screen with it
  Squeezed,  // drawn in the rows the helps took without it: what it spends showed once it was left out
  Out,       // left out for the rest of the frame
};

struct Key {
  platform::key::Binding Binding;
  bool Essential = false;
  std::string CustomHelpDesc;  // temporary text; empty means none
  bool Visible = true;
  tipwell::Spend Spend = tipwell::Spend::None;
  tipwell::Trial Trial = Trial::Asked;

  // CustomHelpDesc when set, else the binding's help text.
  [[nodiscard]] const std::string& GetHelpDesc() const;
};

// The keys of one context. A binding's key is the first key whose help key equals the binding's.
class Keymap {
 public:
  std::vector<Key> Bindings;
  int ShowAllColumnCount = 2;
  tipwell::Style Style;

  void NewKeyBinding(const platform::key::Binding& binding, bool essential, tipwell::Spend spend = Spend::None);
  // Permanent: survives leaving the context.
  void SetHelpDesc(const platform::key::Binding& binding, std::string text);
  // Every key visible again, temporary texts dropped.
  void Reset();
  // The keys the helps measure: visible and asking their rows.
  [[nodiscard]] std::vector<Key> AllBindings() const;
  [[nodiscard]] std::vector<Key> EssentialBindings() const;

  void SetVisible(const platform::key::Binding& binding, bool visible);
  [[nodiscard]] bool IsVisible(const platform::key::Binding& binding) const;
  void UpdateHelpDesc(const platform::key::Binding& binding, std::string text);

 private:
  Key* keyOf(const platform::key::Binding& binding);
  [[nodiscard]] const Key* keyOf(const platform::key::Binding& binding) const;
};

using KeymapPtr = std::shared_ptr<Keymap>;

// When true the help draws the full help instead of the one-line help; screens toggle it.
inline bool ShowAll = false;
inline Style DefaultStyle;

inline constexpr std::string_view UnknownContextText = "ERROR : UNKNOWN KEYMAP CONTEXT";

// A new, empty registry and DefaultStyle; the current and previous context and ShowAll stay.
void Init();
// Init, plus no current or previous context and ShowAll off (tests).
void Reset();

// No keys, 2 columns, a copy of DefaultStyle.
KeymapPtr NewKeymap();
// The registry keeps the object itself, so names registered with one keymap share its changes. A keymap registered
// under a second name may spend with a key there that it does not spend with under the first.
void RegisterContext(const KeymapContext& ctx, KeymapPtr keymap,
                     const std::vector<std::pair<platform::key::Binding, Spend>>& spendsHere = {});
// What the key spends in the current context.
[[nodiscard]] Spend SpendOf(const Key& key);

// Leaves the current context (resetting its keymap) and turns the full help off.
void SwitchContext(const KeymapContext& ctx);
// The same, but ShowAll keeps its value.
void SoftSwitchContext(const KeymapContext& ctx);
void SwitchToPreviousContext();

[[nodiscard]] const KeymapContext& CurrentContext();
[[nodiscard]] const KeymapContext& PreviousContext();

// The keymap of the current context, or null.
KeymapPtr GetCurrentContextKeymap();
void SetKeybindVisible(const platform::key::Binding& binding, bool visible);
// False without a current keymap or without a key of the binding in it.
bool IsKeybindVisible(const platform::key::Binding& binding);
// Whether the key acts: visible, and for a key that spends, on screen with what it spends in the frame drawn last.
bool IsKeybindOffered(const platform::key::Binding& binding);
// An empty text returns to the binding's own help text.
void UpdateKeybindHelpDesc(const platform::key::Binding& binding, std::string text);

// The current context's one-line help, or its full help while ShowAll is on.
std::string View(int width);
// Essential visible keys on one line, wrapped and centred to width (0: as built).
std::string ViewEssential(const Keymap& keymap, int width);
// Visible keys in ShowAllColumnCount columns, or as many as the width holds (0: as built); in one column a line
// wider than the width ends in "…".
std::string ViewAll(const Keymap& keymap, int width);
// The full help in at most rows rows: where it needs more, its keys in the table's order in columns of that height,
// as many as it takes; where those do not fit the width, the essential keys come first, then the others, as many
// columns as the width holds; where those columns leave out an essential key that fits there, the keys flow as in
// the one-line help, the essential ones first.
std::string ViewAllIn(const Keymap& keymap, int width, int rows);
// The fewest rows in which ViewAllIn shows every key in the table's order, column by column, at width (the rows
// of the whole full help where no fewer do; 0 without keys): an open full help asks for these before the rest of
// its screen.
int FullHelpRows(const Keymap& keymap, int width);
// What the help line draws in an area of width x rows: the one-line help's first rows lines, or the full help in
// those rows while ShowAll is on. Notes the keys it drew whole (NoteKeysDrawn).
std::string ViewIn(int width, int rows);
// The full help of the current context in an area, for a panel that shows it; notes the keys drawn whole too.
std::string ViewAllInArea(int width, int rows);
// Both helps are drawn again only when a key, a text, the columns, the style, the width or the colour profile
// changed since the last drawing of that help; otherwise the last drawing is handed out.

// What the frame being drawn shows whole of the keys that spend: their help entries and their amounts. The screen
// manager starts every frame afresh; the helps note their keys as they draw, and a widget that draws an amount
// a key spends notes it.
void ForgetDrawn();
// Whether the frame drawn last was drawn in the current context (a key that switched it leaves it unknown).
[[nodiscard]] bool DrawnInCurrentContext();
void NoteAmountDrawn(const platform::key::Binding& binding, bool whole);
// Whether a key of the current keymap is on screen with what it spends in the frame drawn last.
[[nodiscard]] bool OnScreen(const Key& key);
// Whether the key's help entry or amount was drawn whole in the frame drawn last.
[[nodiscard]] bool KeyDrawn(const Key& key);
[[nodiscard]] bool AmountDrawn(const Key& key);

}  // namespace tipwell
