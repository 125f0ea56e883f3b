#pragma once
// What a screen says in place of itself when the window is below the size it needs.
#include <functional>
#include <string>

#include "velko/renderable.h"

namespace velko {

// The sentence for a screen that needs the given size, the way out included; set once the translations
// and keys are there. Unset, nothing is said.
inline std::function<std::string(Size needed)> TooSmallView;

// The too-small view for a screen that needs the given size, centred in the area.
std::string RenderTooSmall(Size area, Size needed);
// Text wrapped to the area's width, each line centred, the block centred in the area.
std::string RenderCentered(Size area, const std::string& text);

}  // namespace velko
