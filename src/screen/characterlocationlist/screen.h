#pragma once
// The characters at the active character's location: "enter" inspects the chosen one, "n" starts
// an empty mail, "esc" always goes to the dashboard.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::characterlocationlist {

inline const velko::ScreenID& ScreenID = internal::route::CharacterLocationList;

velko::ScreenPtr New();

}  // namespace screen::characterlocationlist
