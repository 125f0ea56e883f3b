#pragma once
// The dialog in which the player picks a rule's rule type from the server's list. It answers the
// picked record, or nothing when left with "esc".
#include <memory>

#include "core/data/api/scripts.h"
#include "internal/route/route.h"
#include "velko/screen.h"

namespace velko::widget::widgetlist {
template <typename T>
class ListItem;
}

namespace screen::dialog::ruletypeselection {

inline const velko::DialogID& DialogID = internal::route::dialog::SelectRuleType;

velko::ScreenPtr New();

namespace detail {

// The picker's row for one rule type: its name over its description, in a frame that is 4 lines high
// unless the text needs more.
std::unique_ptr<velko::widget::widgetlist::ListItem<core::data::api::ScriptRuleTypeResponse>> Constructor(
    const core::data::api::ScriptRuleTypeResponse& data);

}  // namespace detail

}  // namespace screen::dialog::ruletypeselection
