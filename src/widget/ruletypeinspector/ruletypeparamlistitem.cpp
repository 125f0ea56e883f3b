/*
 * Shows one rule-type parameter as a fixed-height row: its name above either a text input or a
 * selector, whichever UpdateData activates depending on whether possible values are listed. Every
 * message goes to the focus manager, and then updateValue copies the active editor's value into
 * the row's data.
 */
#include "widget/ruletypeinspector/ruletypeparamlistitem.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/style/style.h"
#include "velko/layout/pile.h"

namespace widget::ruletypeinspector {

namespace {
constexpr int rowHeight = 4;
}

ListItem::ListItem(const ParamData& d)
    : BaseItem(d),
      nameLabel(velko::widget::label::New(d.Name)),
      inputValue(velko::widget::textinput::New()),
      multiValueSelector(multivalueselector::New<PossibleValueData>()) {
  inputValue->SetActive(false);
  multiValueSelector->SetActive(false);
  focusManager.Add(inputValue.get());
  focusManager.Add(multiValueSelector.get());
  layout =
      velko::layout::NewMaxWidthVBoxLayout(0, nameLabel, velko::layout::NewPileLayout(inputValue, multiValueSelector));
  UpdateData(d);
}

void ListItem::UpdateData(ParamData d) {
  BaseItem::UpdateData(std::move(d));
  const bool choice = !data.PossibleValues.empty();
  inputValue->SetActive(!choice);
  multiValueSelector->SetActive(choice);
  if (!choice) {
    inputValue->SetValue(data.Value);
    return;
  }
  std::vector<std::string> keys;
  std::map<std::string, PossibleValueData> values;
  int selected = 0;
  for (std::size_t i = 0; i < data.PossibleValues.size(); ++i) {
    const auto& possible = data.PossibleValues[i];
    keys.push_back(possible.Key);
    values.emplace(possible.Key, PossibleValueData{possible});
    // There is no break, so with duplicate keys the last match is selected, while emplace keeps
    // the first entry's data. When nothing matches, the index stays 0.
    if (possible.Key == data.Value) selected = static_cast<int>(i);
  }
  multiValueSelector->SetValues(std::move(keys), std::move(values));
  multiValueSelector->SetSelected(selected);
  // The stored value is replaced by the selected key, so an unknown or empty value turns into the
  // first choice: with keys a and b and value c, index 0 is selected and Value becomes a.
  data.Value = multiValueSelector->GetSelectedValue().Key;
}

void ListItem::updateValue() {
  if (multiValueSelector->IsActive()) {
    data.Value = multiValueSelector->GetSelectedValue().Key;
  } else if (inputValue->IsActive()) {
    data.Value = inputValue->Value();
  }
}

platform::runtime::Cmd ListItem::Update(const platform::runtime::Msg& msg) {
  // The focused editor sees the message first, so the value read next already includes this
  // keystroke.
  auto cmd = focusManager.Update(msg);
  updateValue();
  return cmd;
}

std::string ListItem::Render() {
  // The row holds one line for the name: a longer one ends in "…" rather than push the field below the row.
  nameLabel->SetValue(platform::style::Truncate(data.Name, std::max(size.Width, 1), "…"));
  return layout->Render();
}

void ListItem::Resize(velko::Size size) {
  // The height is forced to rowHeight whatever the list offers; only the width is taken from the
  // caller.
  BaseWidget::Resize(velko::Size{size.Width, rowHeight});
  layout->Resize(velko::Size{size.Width, rowHeight});
}

void ListItem::OnFocus() {
  SetStyle(focusedStyle);
  focusManager.FocusFirst();
}

void ListItem::OnBlur() {
  SetStyle(blurredStyle);
  focusManager.BlurCurrent();
}

std::unique_ptr<velko::widget::widgetlist::ListItem<ParamData>> Constructor(const ParamData& d) {
  return std::make_unique<ListItem>(d);
}

}  // namespace widget::ruletypeinspector
