#pragma once
// The activities on offer, grouped by skill: the player opens a group, picks an activity and one of
// its durations, and starts it with enter; a started activity leads back to the screen before.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::activity {

inline const velko::ScreenID& ScreenID = internal::route::Activity;

velko::ScreenPtr New();

}  // namespace screen::activity
