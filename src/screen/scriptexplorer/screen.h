#pragma once
// The player's way into combat scripts: the own scripts (with their count and limit) or the public
// ones, from which a script is activated, opened, copied, created or deleted.
#include <cstdint>

#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::scriptexplorer {

inline const velko::DialogID& DeleteConfirmDialogID = internal::route::dialog::ScriptDeleteConfirm;

velko::ScreenPtr New();

namespace detail {

// The tag of the running-task ticks of a script list screen.
std::uint64_t TickerTag(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::scriptexplorer
