#pragma once
// The escape sequences of the terminal's side channels: window title, desktop notification and bell.
// Texts put into a sequence are sanitised so that they can never end or extend it.
#include <string>
#include <string_view>

namespace platform::term {

inline constexpr std::string_view BellSequence = "\a";

// Drops every control character (C0, DEL, and the C1 range a UTF-8 terminal may also obey) and any
// malformed UTF-8.
std::string SanitizeEscape(std::string_view text);

// "osc9", "osc99", "osc777", or "" for none; KESTRUNE_NOTIFY first, then the terminal's own variables.
std::string DetectNotifyProtocol();

std::string TitleSequence(std::string_view title);
// "" when the protocol is none.
std::string NotifySequence(std::string_view protocol, std::string_view title, std::string_view body);

// The sequence as the terminal must receive it: inside tmux, wrapped so that tmux passes it on.
std::string ForTerminal(std::string_view sequence);

}  // namespace platform::term
