#pragma once
// The dialog in which the player picks a rule's rule type from the server's list. It answers the
// picked record, or nothing when left with "esc".
#include <any>
#include <memory>
#include <string>

#include "core/data/api/scripts.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "screen/generic/selectionlist/screen.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace screen::dialog::ruletypeselection {

namespace api = core::data::api;

inline const velko::DialogID& DialogID = internal::route::dialog::SelectRuleType;

// One rule type: its name over its description, in a frame that is 4 lines high unless the text
// needs more.
class RuleTypeListItem : public velko::BaseWidget,
                         public velko::BaseFocusable,
                         public velko::widget::widgetlist::ListItem<api::ScriptRuleTypeResponse> {
 public:
  explicit RuleTypeListItem(api::ScriptRuleTypeResponse data);
  RuleTypeListItem(const RuleTypeListItem&) = delete;
  RuleTypeListItem& operator=(const RuleTypeListItem&) = delete;

  std::string Render() override;
  void Resize(velko::Size size) override;
  void OnFocus() override;
  void OnBlur() override;
  [[nodiscard]] std::string FilterValue() const override;
  [[nodiscard]] api::ScriptRuleTypeResponse GetData() const override { return data; }
  void UpdateData(api::ScriptRuleTypeResponse d) override { data = std::move(d); }

 private:
  // The frame actually drawn; the base widget's style is not used for drawing.
  platform::style::Style style;
  api::ScriptRuleTypeResponse data;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<api::ScriptRuleTypeResponse>> Constructor(
    const api::ScriptRuleTypeResponse& data);

class Screen : public generic::selectionlist::Dialog<api::ScriptRuleTypeResponse> {
 public:
  Screen();

  platform::runtime::Cmd OnEnter(const std::any& param) override;

 private:
  void loadData();
};

std::shared_ptr<Screen> New();

}  // namespace screen::dialog::ruletypeselection
