#pragma once
// The opponents of one fight composition, each kind once, with the description of the one under the
// cursor. A named opponent with a story of its own is listed by name, the others by race, so that a
// pack of wolves is one entry. Entering switches to the dialog's key help; "esc" closes, "ctrl+c"
// quits, "tab" moves between the list and the description.
#include <string>
#include <vector>

#include "core/data/api/fights.h"
#include "internal/route/route.h"
#include "velko/screen.h"

namespace widget::simplelogviewer {
class Widget;
}

namespace screen::dialog::fightinspector {

inline const velko::DialogID& DialogID = internal::route::dialog::FightInspector;

velko::ScreenPtr New(const std::vector<core::data::api::FightActorResponse>& opponents);

namespace detail {

// What tests read of a fight inspector: the entries in list order, and the description pane.
const std::vector<std::string>& Actors(const velko::Screen& screen);
const widget::simplelogviewer::Widget& Description(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::dialog::fightinspector
