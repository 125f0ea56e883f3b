#pragma once
// Moves the focus between a screen's focusable widgets and switches them in and out of input mode.
#include <vector>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"

namespace velko {

// Holds references: the widgets belong to their screen, which outlives its manager's use of them.
// An index outside the list is ignored by every operation that takes one.
class FocusManager {
 public:
  FocusManager();

  // Appends unless the element is listed already.
  void Add(Focusable* element);
  // Before the element at index (appending is Add); keeps the current element current when active.
  void Insert(int index, Focusable* element);
  void UpdateWidget(int index, Focusable* element);
  // Removing the current element makes the previous active one current, without focusing it.
  void Remove(int index);
  void RemoveWidget(const Focusable* element);
  void SetWidgets(std::vector<Focusable*> elements);
  // Lets go of every element but keeps the current index for the elements SetWidgets gives next.
  void Clear() { widgets.clear(); }

  void Focus(int index);
  void FocusFirst();
  void BlurCurrent();
  void NextFocus();
  void PrevFocus();
  // The commands of entering and leaving input mode are dropped here.
  void ForceInput();
  void ExitCurrentInput();

  [[nodiscard]] int TabIndex() const { return tabIndex; }
  [[nodiscard]] bool IsInputting() const { return isInputting; }

  // Screens pass every message they do not handle themselves.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg);

  platform::key::Binding NextFocusKeybind;
  platform::key::Binding PreviousFocusKeybind;
  bool ManageFocusNextPrevKeybind = true;
  // Whether a key is offered to every member as its focus key. A holder that knows none of its
  // members has one turns it off, so that a key does not visit thousands of them.
  bool MemberFocusKeybinds = true;

 private:
  [[nodiscard]] bool valid(int index) const;
  [[nodiscard]] int count() const { return static_cast<int>(widgets.size()); }
  [[nodiscard]] int getNextIndex() const;
  [[nodiscard]] int getPreviousIndex() const;
  [[nodiscard]] int search(int step) const;
  void clampTabIndex();
  void focus(int index);
  void blur(int index);
  platform::runtime::Cmd enterInput(int index);
  platform::runtime::Cmd exitInput(int index);

  std::vector<Focusable*> widgets;
  int tabIndex = 0;
  bool isInputting = false;
};

}  // namespace velko
