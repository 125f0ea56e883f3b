#pragma once
// The dialog in which the player picks one item of the inventory that may be passed on to other
// players: one row per item, the pieces of all its stacks added up.
//
// Opening and reading the answer, from a screen that wants a stack:
//
//   return screen::dialog::itemselection::Open();              // on the player's key
//   ...
//   if (const auto* exit = rt::As<velko::DialogExitMsg>(msg); exit && exit->DialogID == itemselection::DialogID) {
//     tipwell::SwitchToPreviousContext();  // the dialog switched the help; re-apply your key changes after this
//     if (auto stack = itemselection::Picked(*exit)) use(*stack);  // none: left with "esc"
//   }
//
// "enter" answers the highlighted row's stack; with no row highlighted (empty list, or a filter that
// matches nothing) it answers a stack whose every field is zero, so check its ItemID.
#include <optional>

#include "core/data/api/items.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/screen.h"

namespace screen::dialog::itemselection {

inline const velko::DialogID& DialogID = internal::route::dialog::SelectItem;

// Entering loads the shareable inventory; the help switches to the pickers' context.
velko::ScreenPtr New();

// Makes a fresh picker the open dialog.
platform::runtime::Cmd Open();

// The stack the player picked, or none when the dialog was left with "esc".
std::optional<core::data::api::StackResponse> Picked(const velko::DialogExitMsg& exit);

}  // namespace screen::dialog::itemselection
