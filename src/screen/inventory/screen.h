#pragma once
// What the active character carries, one row per item, with the item's details beside the list; the
// player uses and equips items here and, in the second mode that lists the equipped items, takes
// them off. Each action is refused while a task is under way.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::inventory {

inline const velko::ScreenID& ScreenID = internal::route::Inventory;

velko::ScreenPtr New();

}  // namespace screen::inventory
