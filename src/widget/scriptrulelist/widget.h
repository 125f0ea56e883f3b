#pragma once
// The rules of a combat script in their order, one framed row per rule, with the keys that add,
// insert, copy, delete and move rules (at most ten are made here) and enter a rule for editing.
// The rows show the rule's ability and rule type as the server names them.
//
// The rows do not open the pickers themselves: they ask their host with OpenAbilitySelectionMsg and
// OpenRuleTypeSelectionMsg, and the picker's answer comes back to the row as a DialogExitMsg.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/api/scripts.h"
#include "core/data/target.h"
#include "internal/helper/request.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "velko/compact.h"
#include "velko/focus_manager.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/button/widget.h"
#include "widget/multivalueselector/widget.h"

namespace widget::scriptrulelist {

namespace api = core::data::api;

inline const velko::DialogID& SelectAbilityDialogID = internal::route::dialog::SelectAbility;
inline const velko::DialogID& SelectRuleTypeDialogID = internal::route::dialog::SelectRuleType;
inline constexpr int MaxRules = 10;

// The abilities a rule may use; none means every ability.
using AbilityList = std::shared_ptr<const std::vector<api::AbilityResponse>>;

// One rule with what its row shows beside it.
struct Data : api::ScriptRuleBody {
  api::AbilityResponse Ability;  // empty without an ability code
  std::string RuleTypeName;
  AbilityList AvailableAbilities;
};

// Asks the editor to move to the parameters of the selected rule.
struct FocusInspectorMsg {};
platform::runtime::Cmd FocusInspectorCmd();

// The rule being edited got a new rule type.
struct ChangedRuleTypeMsg {
  std::string Code;
};

// Ask the host to open the pickers ("selectAbility" entered with the list, "selectRuleType").
struct OpenAbilitySelectionMsg {
  AbilityList AvailableAbilities;
};
struct OpenRuleTypeSelectionMsg {};

using TargetSelector = multivalueselector::Widget<core::data::Target>;

// One rule: its order, the ability and the ability's target, the rule type and the rule type's
// target. "e" on the selected row edits it; "esc" ends that. Compact, its buttons and selectors draw as one row.
class ListItem : public velko::widget::widgetlist::BaseItem<Data>, public velko::Compactable {
 public:
  explicit ListItem(Data data);

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  void UpdateData(Data d) override;
  [[nodiscard]] std::string FilterValue() const override { return ""; }
  // Always 11 lines high, 7 compact.
  void Resize(velko::Size size) override;
  std::string Render() override;
  platform::runtime::Cmd OnEnterInput() override;
  platform::runtime::Cmd OnExitInput() override;
  [[nodiscard]] std::optional<platform::key::Binding> GetEnterInputKeybind() const override;

 private:
  void updateData();
  void updateOrderTitle();
  void updateAbilityTargetValues();

  std::shared_ptr<velko::SimpleRenderable> titleOrder;
  std::shared_ptr<velko::SimpleRenderable> titleRuleType;
  std::shared_ptr<velko::SimpleRenderable> titleAbilityTarget;
  std::shared_ptr<velko::SimpleRenderable> titleRuleTypeTarget;
  std::shared_ptr<velko::SimpleRenderable> titleAbility;
  std::shared_ptr<TargetSelector> mvsRuleTypeTarget;
  std::shared_ptr<button::Widget> btRuleType;
  std::shared_ptr<TargetSelector> mvsAbilityTarget;
  std::shared_ptr<button::Widget> btAbility;
  // The order line as written; it ends in "…" rather than wrap onto a second line.
  std::string orderText;
  // The captions as written; each ends in "…" rather than wrap onto a second line.
  std::vector<std::pair<std::shared_ptr<velko::SimpleRenderable>, std::string>> captions;
  std::string btRuleTypePlaceHolder;
  std::string btAbilityPlaceHolder;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::layout::VBoxLayout> layout;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data);

// Where its height holds no row with its boxes, every row draws its buttons and selectors as one row.
class Widget : public velko::widget::widgetlist::Widget<Data> {
 public:
  Widget();

  // Picks the rows' form for the height, then lays the rows out.
  void Resize(velko::Size size) override;
  // No rules, not read-only.
  platform::runtime::Cmd Init() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  void OnFocus() override;
  [[nodiscard]] std::optional<platform::key::Binding> GetFocusKeybind() const override;
  // One rule in its one-row form, in its frame.
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override { return velko::Size{1, 33}; }

  // Rows for the rules, with each rule's ability and rule-type name from the server; the first
  // failing request is returned and the rows stay as they were.
  std::optional<internal::helper::Error> SetData(const std::vector<api::ScriptRuleBody>& rules,
                                                 const AbilityList& abilities);
  void SetReadOnly();
  [[nodiscard]] bool IsReadOnly() const { return readOnly; }
  // The abilities the character can use, carried by every rule row made from now on (absent: all).
  void SetAvailableAbilities(AbilityList abilities) { availableAbilities = std::move(abilities); }

 private:
  void updateRulesOrder();
  void updateKeybind();
  std::expected<std::string, internal::helper::Error> getRuleTypeName(const std::string& code);
  Data getNewRuleData();
  void reportLeaving(int index);
  // Reports the selected rule as left, then adds the row without the list's own late report.
  void addRule(int index, const Data& rule, bool append);

  bool readOnly = false;
  // The rows draw their boxes in one row.
  bool compact = false;
  AbilityList availableAbilities;
};

std::shared_ptr<Widget> New();

}  // namespace widget::scriptrulelist
