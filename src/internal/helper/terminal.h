#pragma once
// The terminal side effects: window title, desktop notification and bell. Each returns a command
// whose result the runtime writes between two frames, in one write, so that it never tears a frame.
// The bytes are fixed when the function is called (the environment is read then), not when the
// command runs.
#include <string_view>

#include "platform/runtime/msg.h"

namespace internal::helper {

platform::runtime::Cmd SetTerminalTitle(std::string_view title);
// No command when the terminal offers no notification.
platform::runtime::Cmd Notify(std::string_view title, std::string_view body);
platform::runtime::Cmd Bell();

}  // namespace internal::helper
