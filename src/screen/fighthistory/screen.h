#pragma once
// The character's finished fights beside the event log of the one chosen with "enter". Each fight's
// log is fetched once a visit; "esc" always returns to the fights screen.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace widget::simplelogviewer {
class Widget;
}

namespace screen::fighthistory {

inline const velko::ScreenID& ScreenID = internal::route::FightHistory;

velko::ScreenPtr New();

namespace detail {

// The log panel of a fight history screen.
const widget::simplelogviewer::Widget& Log(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::fighthistory
