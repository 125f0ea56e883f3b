#pragma once
// The player's active character on one page: running task, header, active script, equipment,
// stats and skills. It changes nothing on the server; "esc" goes to the dashboard, "i" to the
// inventory. Every entry reloads the page; a 60-second ticker keeps the running task current.
#include <cstdint>

#include "internal/route/route.h"
#include "velko/screen.h"

namespace widget::statssummary {
class Widget;
}
namespace widget::skillssummary {
class Widget;
}

namespace screen::charactersheet {

inline const velko::ScreenID& ScreenID = internal::route::CharacterSheet;

velko::ScreenPtr New();

namespace detail {

// What tests read of a character sheet: the focused summary's index (0 stats, 1 skills), the
// summaries themselves and the ticker's tag.
int FocusIndex(const velko::Screen& screen);
const widget::statssummary::Widget& Stats(const velko::Screen& screen);
const widget::skillssummary::Widget& Skills(const velko::Screen& screen);
std::uint64_t TickerTag(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::charactersheet
