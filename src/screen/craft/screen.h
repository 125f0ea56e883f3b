#pragma once
// The recipes the character can craft here, grouped by skill: the player opens a group, sets the
// amount in a recipe's row and starts crafting with enter; a started craft leads back to the screen
// before.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::craft {

inline const velko::ScreenID& ScreenID = internal::route::Craft;

velko::ScreenPtr New();

}  // namespace screen::craft
