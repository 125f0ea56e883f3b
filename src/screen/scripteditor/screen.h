#pragma once
// The editor of one combat script: its information, its ordered rules and the parameters of the
// selected rule, side by side. It saves the script, and asks before a changed script is left.
// Scripts of other players open read-only.
#include <cstdint>

#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::scripteditor {

inline const velko::DialogID& QuitConfirmDialogID = internal::route::dialog::QuitConfirm;

velko::ScreenPtr New();

namespace detail {

// The tag of the running-task ticks of a script editor.
std::uint64_t TickerTag(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::scripteditor
