#pragma once
// Where the player picks a destination: the direct journeys and the relays, one list at a time,
// "tab" between them. A journey the server accepts sends the player back to the screen before.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::travel {

inline const velko::ScreenID& ScreenID = internal::route::Travel;

enum class Mode { Travels, Relays };

velko::ScreenPtr New();

namespace detail {

// Which list a travel screen shows.
Mode CurrentMode(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::travel
