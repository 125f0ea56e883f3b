#pragma once
// The terminal side effects: window title, desktop notification and bell. Each returns a command
// whose result the runtime writes between two frames, in one write, so that it never tears a frame.
// The bytes are fixed when the function is called (the environment is read then), not when the
// command runs.
#include <string>
#include <string_view>

#include "platform/runtime/msg.h"

namespace internal::helper {

platform::runtime::Cmd SetTerminalTitle(std::string_view title);
// No command when the terminal offers no notification.
platform::runtime::Cmd Notify(std::string_view title, std::string_view body);
platform::runtime::Cmd Bell();

// "osc9", "osc99", "osc777", or "" for none; KESTRUNE_NOTIFY first, then the terminal's own variables.
std::string detectNotifyProtocol();
// The sequence, wrapped for tmux when running inside it.
platform::runtime::Cmd writeSequence(std::string_view sequence);
// Drops every control character (C0, DEL, and the C1 range a UTF-8 terminal may also obey) and any
// malformed UTF-8, so that a text can never end or extend the sequence it is put into.
std::string sanitizeEscape(std::string_view text);

}  // namespace internal::helper
