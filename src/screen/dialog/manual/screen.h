#pragma once
// The full-window dialog that shows a manual text and scrolls through it until "esc".
#include <string>

#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/screen.h"

namespace screen::dialog::manual {

inline const velko::DialogID& DialogID = internal::route::dialog::Manual;

// Entered with the topic, a std::string; without a topic, or without a manual for it, the dialog
// closes at once.
velko::ScreenPtr New();

// Opens a fresh manual dialog on the topic; returns the command of its entry.
platform::runtime::Cmd Open(const std::string& topic);

}  // namespace screen::dialog::manual
