/*
 * Keeps a list of focusable widgets and the index of the current one, and routes focus changes and
 * messages through them. Focus moves by search, which walks the list cyclically from the current
 * index and skips inactive widgets. focus and blur set the widget's flag before calling its hook.
 * Update sends a key first to a widget in input mode, then to the focus-moving keys, the
 * enter-input key and the members' own focus keys, and only then to the focused widget. List edits
 * never call a focus or blur hook; they only keep tabIndex pointing into the list.
 */
#include "velko/focus_manager.h"

#include <algorithm>

namespace velko {

namespace rt = platform::runtime;

FocusManager::FocusManager()
    : NextFocusKeybind{{"tab"}, {"tab", "next focus"}, true},
      PreviousFocusKeybind{{"shift+tab"}, {"shift+tab", "previous focus"}, true} {}

bool FocusManager::valid(int index) const {
  return index >= 0 && index < count();
}

// Visits every position once, starting next to tabIndex and ending on it; the first active one wins.
int FocusManager::search(int step) const {
  const int n = count();
  // An empty list gives 0, the same index clampTabIndex leaves there.
  if (n == 0) return 0;
  for (int i = 1; i <= n; ++i) {
    // The second modulo turns a negative remainder positive: with 3 widgets, tabIndex 0 and step
    // -1, the first position is ((0 - 1) % 3 + 3) % 3 = 2. At i = n the walk reaches tabIndex
    // itself, so an active current widget that is alone is found again.
    const int pos = (((tabIndex + step * i) % n) + n) % n;
    if (widgets[pos]->IsActive()) return pos;
  }
  // Reached only when no widget is active: the index stays put, even on an inactive widget.
  return tabIndex;
}

int FocusManager::getNextIndex() const {
  return search(1);
}
int FocusManager::getPreviousIndex() const {
  return search(-1);
}

void FocusManager::clampTabIndex() {
  // With an empty list the upper bound is -1 and the max lifts it to 0, so tabIndex is 0 until
  // widgets arrive.
  tabIndex = std::max(std::min(tabIndex, count() - 1), 0);
}

void FocusManager::focus(int index) {
  widgets[index]->setFocused(true);
  widgets[index]->OnFocus();
}

void FocusManager::blur(int index) {
  widgets[index]->setFocused(false);
  widgets[index]->OnBlur();
}

rt::Cmd FocusManager::enterInput(int index) {
  widgets[index]->setInputting(true);
  rt::Cmd cmd = widgets[index]->OnEnterInput();
  // The manager's own flag is set after the widget's hook. Update reads the widget's flag, not
  // this one.
  isInputting = true;
  return cmd;
}

rt::Cmd FocusManager::exitInput(int index) {
  widgets[index]->setInputting(false);
  rt::Cmd cmd = widgets[index]->OnExitInput();
  isInputting = false;
  return cmd;
}

void FocusManager::Add(Focusable* element) {
  if (element == nullptr || std::ranges::find(widgets, element) != widgets.end()) return;
  widgets.push_back(element);
}

void FocusManager::Insert(int index, Focusable* element) {
  if (!valid(index) || element == nullptr || std::ranges::find(widgets, element) != widgets.end()) return;
  widgets.insert(widgets.begin() + index, element);
  // The current element has moved one place right. Searching forward from the old index reaches it
  // first when it is active, and otherwise the next active one. No hook runs.
  if (tabIndex >= index) tabIndex = getNextIndex();
}

void FocusManager::UpdateWidget(int index, Focusable* element) {
  if (!valid(index) || element == nullptr) return;
  widgets[index] = element;
}

void FocusManager::Remove(int index) {
  if (!valid(index)) return;
  widgets.erase(widgets.begin() + index);
  // tabIndex now names the element after the removed one, so the backward search tries the removed
  // element's predecessor first. The removed widget gets no blur.
  if (index == tabIndex) tabIndex = getPreviousIndex();
}

void FocusManager::RemoveWidget(const Focusable* element) {
  auto it = std::ranges::find(widgets, element);
  if (it != widgets.end()) Remove(static_cast<int>(it - widgets.begin()));
}

void FocusManager::SetWidgets(std::vector<Focusable*> elements) {
  // Nulls are dropped so that every listed pointer can be dereferenced. The index is only clamped
  // and no hook runs.
  std::erase(elements, nullptr);
  widgets = std::move(elements);
  clampTabIndex();
}

void FocusManager::Focus(int index) {
  if (!valid(index)) return;
  // Focusing the current index again skips the blur but still calls OnFocus.
  if (index != tabIndex && valid(tabIndex)) blur(tabIndex);
  tabIndex = index;
  focus(index);
}

void FocusManager::FocusFirst() {
  if (valid(tabIndex)) blur(tabIndex);
  // If no widget is active, nothing is focused and tabIndex keeps its value.
  for (int i = 0; i < count(); ++i) {
    if (widgets[i]->IsActive()) {
      tabIndex = i;
      focus(i);
      return;
    }
  }
}

void FocusManager::BlurCurrent() {
  if (valid(tabIndex)) blur(tabIndex);
}

void FocusManager::NextFocus() {
  if (widgets.empty()) return;
  clampTabIndex();
  // If the search finds no other active widget, the same widget is blurred and focused again.
  if (widgets[tabIndex]->IsFocused()) blur(tabIndex);
  tabIndex = getNextIndex();
  focus(tabIndex);
}

void FocusManager::PrevFocus() {
  if (widgets.empty()) return;
  clampTabIndex();
  if (widgets[tabIndex]->IsFocused()) blur(tabIndex);
  tabIndex = getPreviousIndex();
  focus(tabIndex);
}

void FocusManager::ForceInput() {
  if (valid(tabIndex)) (void)enterInput(tabIndex);
}

void FocusManager::ExitCurrentInput() {
  if (valid(tabIndex)) (void)exitInput(tabIndex);
}

rt::Cmd FocusManager::Update(const rt::Msg& msg) {
  if (widgets.empty()) return {};
  clampTabIndex();
  // The element may be removed from the list by its own Update; keep the pointer we started with.
  Focusable* current = widgets[tabIndex];
  const auto* key = rt::As<rt::KeyMsg>(msg);

  if (current->IsInputting()) {
    rt::Cmd exitCmd;
    // The exit key is handled before the widget's Update, so the widget receives that key already
    // out of input mode. Both commands are returned together.
    if (key != nullptr && current->CanExitInputting() && platform::key::Matches(*key, current->GetExitInputKeybind())) {
      exitCmd = exitInput(tabIndex);
    }
    rt::Cmd elementCmd = current->Update(msg);
    return rt::Batch({elementCmd, exitCmd});
  }

  if (key != nullptr) {
    const bool isNext = platform::key::Matches(*key, NextFocusKeybind);
    // With ManageFocusNextPrevKeybind off, these keys fall through to the enter key, the member
    // keys and the focused widget.
    if (isNext && ManageFocusNextPrevKeybind) {
      NextFocus();
      return {};
    }
    // A key matching both bindings counts only as next.
    if (!isNext && platform::key::Matches(*key, PreviousFocusKeybind) && ManageFocusNextPrevKeybind) {
      PrevFocus();
      return {};
    }
    // The enter key is used up here and never reaches the widget.
    if (auto enter = current->GetEnterInputKeybind(); enter && platform::key::Matches(*key, *enter)) {
      return enterInput(tabIndex);
    }
    // The first member in list order whose focus key matches wins, whether it is active or not.
    for (int i = 0; MemberFocusKeybinds && i < count(); ++i) {
      auto focusKey = widgets[i]->GetFocusKeybind();
      if (focusKey && platform::key::Matches(*key, *focusKey)) {
        if (current->IsFocused()) blur(tabIndex);
        tabIndex = i;
        focus(i);
        return {};
      }
    }
  }

  // Anything left goes only to a current widget that is focused.
  if (current->IsFocused()) return current->Update(msg);
  return {};
}

}  // namespace velko
