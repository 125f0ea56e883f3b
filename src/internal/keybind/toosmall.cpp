#include "internal/keybind/toosmall.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "internal/keybind/keybind.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/toosmall.h"

namespace internal::keybind {

namespace {

// The screen's own esc key when its help context shows one: its way back.
std::optional<tipwell::Key> escKey(const tipwell::Keymap& keymap) {
  for (const auto& k : keymap.AllBindings()) {
    if (!k.Visible || !k.Binding.IsEnabled()) continue;
    const auto& ks = k.Binding.Keys;
    if (std::find(ks.begin(), ks.end(), "esc") != ks.end()) return k;
  }
  return std::nullopt;
}

// While the full help is open over the screen, the key that opened it closes it: the screen the player could not
// see may then fit without it.
bool closesHelp(const platform::runtime::KeyMsg& key) {
  return tipwell::ShowAll && platform::key::Matches(key, Help);
}

}  // namespace

bool TooSmallWayOut(const platform::runtime::KeyMsg& key) {
  const auto keymap = tipwell::GetCurrentContextKeymap();
  if (keymap == nullptr) return false;
  if (closesHelp(key) && keymap->IsVisible(Help)) return true;
  return escKey(*keymap).has_value() && key.String() == "esc";
}

std::string TooSmallView(velko::Size needed) {
  std::string text = quaro::Lf("The window is too small: this screen needs at least %d columns and %d rows.",
                               {needed.Width, needed.Height});
  // The way out: the screen's own esc key when it shows one, and always the quit key.
  std::vector<std::pair<std::string, std::string>> keys;
  tipwell::Style style = tipwell::DefaultStyle;
  if (const auto keymap = tipwell::GetCurrentContextKeymap()) {
    style = keymap->Style;
    if (tipwell::ShowAll && keymap->IsVisible(Help)) keys.emplace_back(Help.GetHelp().Key, Help.GetHelp().Desc);
    if (const auto back = escKey(*keymap)) {
      keys.emplace_back(back->Binding.GetHelp().Key, back->GetHelpDesc());
    }
  }
  keys.emplace_back(Quit.GetHelp().Key, Quit.GetHelp().Desc);
  std::string line;
  for (const auto& [key, desc] : keys) {
    if (!line.empty()) line += style.EssentialColSeparator.Render(style.EssentialColSeparatorValue);
    line += style.EssentialKey.Render(key) + style.EssentialKeySeparator.Render(style.EssentialKeySeparatorValue) +
            style.EssentialKeyDescription.Render(desc);
  }
  return text + "\n\n" + line;
}

}  // namespace internal::keybind
