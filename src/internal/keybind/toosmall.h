#pragma once
#include <string>

#include "platform/runtime/msg.h"
#include "velko/renderable.h"

namespace internal::keybind {

// What a screen says below the size it needs: that size, then its way back (its esc key, when the current
// help context shows one) and the quit key, drawn as the help line draws them. InitContexts makes it the
// screen manager's too-small view.
std::string TooSmallView(velko::Size needed);
// Whether the key is that way back (the quit key is the manager's own): the only key a screen is handed
// while it shows the view.
bool TooSmallWayOut(const platform::runtime::KeyMsg& key);

}  // namespace internal::keybind
