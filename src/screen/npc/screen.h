#pragma once
// The NPCs at the character's location: "enter" talks to the one under the cursor, whose
// description then shows above the dialog panel and whose answer is typed out there, one
// character every 50 ms. "esc" goes to the dashboard.
#include <chrono>
#include <cstdint>
#include <functional>

#include "internal/route/route.h"
#include "velko/screen.h"

namespace widget::simplelogviewer {
class Widget;
}

namespace screen::npc {

inline const velko::ScreenID& ScreenID = internal::route::Npc;

using Now = std::function<std::chrono::steady_clock::time_point()>;

velko::ScreenPtr New();
// now tells the typing how much time has passed; tests hand in a clock of their own.
velko::ScreenPtr New(Now now);

namespace detail {

// What tests read of an NPC screen: the tag of its redraw ticks, whether an answer is being typed
// out, and the dialog panel.
std::uint64_t TickTag(const velko::Screen& screen);
bool DialogAnimating(const velko::Screen& screen);
const widget::simplelogviewer::Widget& Dialog(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::npc
