/*
 * Fills every shared binding declared in keybind.h with the keys it matches, the key label the
 * help shows and a help text. Labels and texts that carry words are translated through the current
 * language, while the key names stay literal because the matcher compares them with pressed keys.
 */
#include "internal/keybind/keybind.h"

#include <string>
#include <vector>

#include "quaro/quaro.h"
#include "velko/widget/widgetlist/widget.h"

namespace internal::keybind {

namespace {

// Pairs the help label and text into the binding's help. The trailing true is passed for every
// binding made here.
Binding make(std::vector<std::string> keys, std::string helpKey, std::string helpText) {
  return Binding{std::move(keys), {std::move(helpKey), std::move(helpText)}, true};
}

}  // namespace

void Init() {
  using quaro::L;
  // The lists' filter hint names the "/" key; it is rebuilt with the bindings when the language changes.
  velko::widget::widgetlist::DefaultFilterPlaceholder = L("Press '/' to filter");
  // Each move key answers to an arrow and its vi letter, so "k" moves up wherever Up is bound.
  Up = make({"up", "k"}, "↑/k", L("move up"));
  Down = make({"down", "j"}, "↓/j", L("move down"));
  Left = make({"left", "h"}, "←/h", L("move left"));
  Right = make({"right", "l"}, "→/l", L("move right"));
  // These four texts are placeholders: every context showing them sets its own.
  ShiftUp = make({"shift+up", "K"}, "shift + ↑/k", "move up shift");
  ShiftDown = make({"shift+down", "J"}, "shift + ↓/j", "move down shift");
  ShiftLeft = make({"shift+left", "H"}, "shift + ←/h", "move left step");
  ShiftRight = make({"shift+right", "L"}, "shift + →/l", "move right step");
  Help = make({"?"}, "?", L("help"));
  Quit = make({"ctrl+c"}, "ctrl+c", L("quit"));
  Submit = make({"enter"}, "enter", L("submit"));
  // Space's label is translated, but its key is the literal space character. Contexts that use it
  // for something other than claiming set their own text.
  Space = make({" "}, L("space"), L("claim"));
  // Interact matches the key names "enter" and "space". Its label is the translated word for
  // space, a slash, then enter.
  Interact = make({"enter", "space"}, quaro::Format("%s/%s", {L("space"), "enter"}), L("interact"));
  Back = make({"esc"}, "esc", L("back"));
  Filter = make({"/"}, "/", L("filter"));
  NextFocus = make({"tab"}, "tab", L("next focus"));
  PrevFocus = make({"shift+tab"}, L("shift+tab"), L("prev. focus"));
  Home = make({"home"}, "home", L("goto start"));
  End = make({"end"}, "end", L("goto end"));
  PageUp = make({"pgup"}, "page up", L("previous page"));
  PageDown = make({"pgdown"}, "page down", L("next page"));
  Manual = make({"f1"}, "f1", L("manual"));
  // Matches the same four keys as Up and Down together. Keybind.h marks it as help only, so it
  // labels those keys rather than acting.
  Scroll = make({"up", "k", "down", "j"}, "↑/↓", L("scroll"));
  // Digit, letter and control keys get untranslated placeholder texts here; the contexts that show
  // them set their own.
  Num1 = make({"1"}, "1", "Num 1 key");
  Num2 = make({"2"}, "2", "Num 2 key");
  Num3 = make({"3"}, "3", "Num 3 key");
  KeyA = make({"a"}, "a", "a key");
  KeyB = make({"b"}, "b", "b key");
  CtrlB = make({"ctrl+b"}, "ctrl+b", "ctrl+b key");
  KeyC = make({"c"}, "c", "c key");
  KeyD = make({"d"}, "d", "d key");
  KeyE = make({"e"}, "e", "e key");
  CtrlE = make({"ctrl+e"}, "ctrl+e", "ctrl+e key");
  KeyF = make({"f"}, "f", "f key");
  KeyH = make({"h"}, "h", "h key");
  KeyI = make({"i"}, "i", "i key");
  KeyL = make({"l"}, "l", "l key");
  CtrlL = make({"ctrl+l"}, "ctrl+l", "ctrl+l key");
  KeyM = make({"m"}, "m", "m key");
  KeyN = make({"n"}, "n", "n key");
  CtrlN = make({"ctrl+n"}, "ctrl+n", "ctrl+n key");
  KeyP = make({"p"}, "p", "p key");
  KeyR = make({"r"}, "r", "r key");
  // Unlike the other control keys, CtrlR carries a translated text. The Login and UserSettings
  // rows also set the same phrase explicitly.
  CtrlR = make({"ctrl+r"}, "ctrl+r", L("check for updates"));
  KeyS = make({"s"}, "s", "s key");
  CtrlS = make({"ctrl+s"}, "ctrl+s", "ctrl+s key");
  KeyT = make({"t"}, "t", "t key");
  CtrlT = make({"ctrl+t"}, "ctrl+t", "ctrl+t key");
  KeyU = make({"u"}, "u", "u key");
  KeyW = make({"w"}, "w", "w key");
  KeyY = make({"y"}, "y", "y key");
  CtrlY = make({"ctrl+y"}, "ctrl+y", "ctrl+y key");
}

}  // namespace internal::keybind
