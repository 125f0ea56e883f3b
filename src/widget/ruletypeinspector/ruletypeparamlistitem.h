#pragma once
// One parameter of a rule type as a row of the inspector: its name over a text input (free text) or
// a selector among the values the server lists (choice).
#include <memory>
#include <string>

#include "core/data/api/scripts.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/widget/label/widget.h"
#include "velko/widget/textinput/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/multivalueselector/widget.h"

namespace widget::ruletypeinspector {

namespace api = core::data::api;

// The parameter as the server describes it, with its current value (for a choice: the chosen Key).
struct ParamData : api::ScriptRuleTypeStructParam {
  std::string Value;
};

struct PossibleValueData : api::ScriptRuleTypePossibleValue {
  [[nodiscard]] std::string RenderValue() const { return Value; }
};

class ListItem : public velko::widget::widgetlist::BaseItem<ParamData> {
 public:
  explicit ListItem(const ParamData& d);

  // Rows never change kind: a row is built for its parameter and dropped with it.
  void UpdateData(ParamData d) override;
  [[nodiscard]] std::string FilterValue() const override { return {}; }

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
  // Always 4 lines: the name and a framed one-line input.
  void Resize(velko::Size size) override;
  void OnFocus() override;
  void OnBlur() override;

 private:
  void updateValue();

  std::shared_ptr<velko::widget::label::Widget> nameLabel;
  std::shared_ptr<velko::widget::textinput::Widget> inputValue;
  std::shared_ptr<multivalueselector::Widget<PossibleValueData>> multiValueSelector;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::layout::VBoxLayout> layout;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<ParamData>> Constructor(const ParamData& d);

}  // namespace widget::ruletypeinspector
