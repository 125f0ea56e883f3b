#pragma once
// The dialog in which the player picks a rule's ability: framed cards with the ability's figures and
// either its description or its conditions. It answers the picked record, or nothing on "esc".
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/scripts.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "platform/widget/paginator.h"
#include "screen/generic/selectionlist/screen.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace screen::dialog::abilityselection {

namespace api = core::data::api;

inline const velko::DialogID& DialogID = internal::route::dialog::SelectAbility;

// The entry parameter: the abilities to offer. None (or a null list) loads every ability.
using AbilityList = std::shared_ptr<const std::vector<api::AbilityResponse>>;

// An ability's conditions, six to a page in two columns, paged with "left" and "right".
class AbilityConditionViewer : public velko::BaseWidget {
 public:
  explicit AbilityConditionViewer(std::vector<std::string> conditions);

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
  [[nodiscard]] int Page() const { return paginator.Page; }

 private:
  platform::widget::Paginator paginator;
  std::vector<std::string> data;
};

std::shared_ptr<AbilityConditionViewer> NewAbilityConditionViewer(std::vector<std::string> conditions);

// One ability as an 8-line card; "tab" switches it between description and conditions.
class AbilityListItem : public velko::BaseWidget,
                        public velko::BaseFocusable,
                        public velko::widget::widgetlist::ListItem<api::AbilityResponse> {
 public:
  explicit AbilityListItem(api::AbilityResponse data);
  AbilityListItem(const AbilityListItem&) = delete;
  AbilityListItem& operator=(const AbilityListItem&) = delete;

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
  void Resize(velko::Size size) override;
  void OnFocus() override;
  void OnBlur() override;
  [[nodiscard]] std::string FilterValue() const override;
  [[nodiscard]] api::AbilityResponse GetData() const override { return data; }
  void UpdateData(api::AbilityResponse d) override { data = std::move(d); }
  [[nodiscard]] bool ShowsConditions() const { return conditionViewer->IsActive(); }

 private:
  void switchMode();

  std::shared_ptr<velko::SimpleRenderable> description;
  std::shared_ptr<AbilityConditionViewer> conditionViewer;
  std::shared_ptr<velko::layout::VBoxFullLayout> layout;
  // The card's frame; the base widget's style is not used for drawing.
  platform::style::Style style;
  api::AbilityResponse data;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<api::AbilityResponse>> Constructor(
    const api::AbilityResponse& data);

class Screen : public generic::selectionlist::Dialog<api::AbilityResponse> {
 public:
  Screen();

  // The parameter is an AbilityList; anything else counts as none.
  platform::runtime::Cmd OnEnter(const std::any& param) override;

 private:
  void loadData();

  AbilityList availableAbilities;
};

std::shared_ptr<Screen> New();

// Makes a fresh picker the open dialog and enters it with the list; the manager's OpenDialog enters a
// dialog without a parameter, which would load every ability.
platform::runtime::Cmd Open(AbilityList availableAbilities);

}  // namespace screen::dialog::abilityselection
