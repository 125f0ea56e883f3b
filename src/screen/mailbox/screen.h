#pragma once
// The mail the active character received: "enter" reads the chosen mail, "n" writes a new one,
// "esc" always goes to the dashboard.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::mailbox {

inline const velko::ScreenID& ScreenID = internal::route::Mailbox;

velko::ScreenPtr New();

}  // namespace screen::mailbox
