#pragma once
// The fights on offer: the character header and the active combat script above a list of fight
// compositions, an amount for those that can be chained, "enter" to start. "i" inspects the
// opponents, "h" opens the finished fights; "esc" and a started fight lead to the dashboard.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::fight {

inline const velko::ScreenID& ScreenID = internal::route::Fight;

velko::ScreenPtr New();

}  // namespace screen::fight
