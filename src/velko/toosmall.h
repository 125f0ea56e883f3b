#pragma once
// What a screen says in place of itself when the window is below the size it needs.
#include <functional>
#include <string>

#include "platform/runtime/msg.h"
#include "velko/renderable.h"

namespace velko {

// The sentence for a screen that needs the given size, the way out included; set once the translations
// and keys are there. Unset, nothing is said.
inline std::function<std::string(Size needed)> TooSmallView;

// The keys besides the quit key that act while the too-small view shows: the way out it names. Unset, none.
inline std::function<bool(const platform::runtime::KeyMsg&)> TooSmallWayOut;

// Whether the last frame drawn showed the too-small view in place of the screen, and nothing (the window, the
// screen, a dialog) changed since.
bool TooSmallShown();
// A layout that draws the too-small view in place of its elements tells the manager the size it asked for;
// the manager checks that size before it names one.
void NoteTooSmall(Size needed);

// The too-small view for a screen that needs the given size, centred in the area.
std::string RenderTooSmall(Size area, Size needed);
// Text wrapped to the area's width, each line centred, the block centred in the area.
std::string RenderCentered(Size area, const std::string& text);

}  // namespace velko
