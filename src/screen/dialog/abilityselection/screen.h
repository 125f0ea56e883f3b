#pragma once
// The dialog in which the player picks a rule's ability: framed cards with the ability's figures and
// either its description or its conditions. It answers the picked record, or nothing on "esc".
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/scripts.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/screen.h"

namespace velko::widget::widgetlist {
template <typename T>
class ListItem;
}

namespace screen::dialog::abilityselection {

inline const velko::DialogID& DialogID = internal::route::dialog::SelectAbility;

// The entry parameter: the abilities to offer. None (or a null list) loads every ability.
using AbilityList = std::shared_ptr<const std::vector<core::data::api::AbilityResponse>>;

// Entered with an AbilityList; anything else counts as none.
velko::ScreenPtr New();

// Makes a fresh picker the open dialog and enters it with the list; the manager's OpenDialog enters a
// dialog without a parameter, which would load every ability.
platform::runtime::Cmd Open(AbilityList availableAbilities);

namespace detail {

// The picker's card for one ability, 8 lines high (more where its skill line wraps; below the home size its
// header's rule makes way); "tab" switches it between description and conditions.
std::unique_ptr<velko::widget::widgetlist::ListItem<core::data::api::AbilityResponse>> Constructor(
    const core::data::api::AbilityResponse& data);
// A card's conditions, six to a page in two columns, paged with "left" and "right".
std::shared_ptr<velko::Widget> NewAbilityConditionViewer(std::vector<std::string> conditions);

}  // namespace detail

}  // namespace screen::dialog::abilityselection
