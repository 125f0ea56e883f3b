#pragma once
// What the active character carries, one row per item, with the item's details beside the list; the
// player uses and equips items here and, in the second mode that lists the equipped items, takes
// them off. Each action is refused while a task is under way.
#include <cstdint>

#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::inventory {

inline const velko::ScreenID& ScreenID = internal::route::Inventory;

enum class InventoryMode : std::uint8_t {
  Inventory = 0,
  Equipped = 1,
};

velko::ScreenPtr New();

namespace detail {

// Which list an inventory screen shows.
InventoryMode CurrentMode(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::inventory
