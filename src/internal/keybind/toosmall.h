#pragma once
#include <string>

#include "velko/renderable.h"

namespace internal::keybind {

// What a screen says below the size it needs: that size, then its way back (its esc key, when the current
// help context shows one) and the quit key, drawn as the help line draws them. InitContexts makes it the
// screen manager's too-small view.
std::string TooSmallView(velko::Size needed);

}  // namespace internal::keybind
