#pragma once
// The script editor's third area: the parameters of the selected rule's rule type, as the server
// describes them, with the rule's values to edit. It remembers which rule type its rows belong to,
// so that its host stores them only into a rule of that type.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/scripts.h"
#include "internal/helper/request.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/ruletypeinspector/ruletypeparamlistitem.h"

namespace widget::ruletypeinspector {

// Asks the host to give the focus back to its rule list.
struct FocusRuleListMsg {};
platform::runtime::Cmd FocusRuleListCmd();

class Widget : public velko::BaseWidget, public velko::BaseFocusable {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // No rows, "No parameters", inactive.
  platform::runtime::Cmd Init() override;
  // Loads the parameter rows of the rule type, with current values taken from params (the rule's
  // stored list, or null). An empty code only empties the rows. After a failed load the pane holds no
  // rows and no rule type, and the error is returned.
  std::optional<internal::helper::Error> SetRuleType(const std::string& code,
                                                     const std::vector<api::ScriptRuleTypeParam>* params);
  // The rows' identifiers and values in row order; none when there are no rows.
  [[nodiscard]] std::optional<std::vector<api::ScriptRuleTypeParam>> GetItemsData() const;
  [[nodiscard]] bool IsEmpty() const;
  // True when the rows are those of this rule type; false after a failed load. A host stores
  // GetItemsData into a rule only when this holds for the rule's own code.
  [[nodiscard]] bool HoldsRuleType(const std::string& code) const { return loadedRuleType == code; }

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
  void Resize(velko::Size size) override;
  [[nodiscard]] velko::Size GetMinSize() const override { return velko::Size{1, 4}; }
  [[nodiscard]] velko::Size GetPreferredSize() const override { return velko::Size{1, 12}; }

  void OnFocus() override;
  void OnBlur() override;
  platform::runtime::Cmd OnEnterInput() override;
  platform::runtime::Cmd OnExitInput() override;
  [[nodiscard]] std::optional<platform::key::Binding> GetFocusKeybind() const override;
  [[nodiscard]] std::optional<platform::key::Binding> GetEnterInputKeybind() const override;

 private:
  void cursorMoved(int index);

  std::shared_ptr<velko::widget::widgetlist::Widget<ParamData>> parameters;
  std::shared_ptr<velko::SimpleRenderable> noParamText;
  std::optional<std::string> loadedRuleType;
};

std::shared_ptr<Widget> New();

}  // namespace widget::ruletypeinspector
