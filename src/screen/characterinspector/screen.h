#pragma once
// Another character, read-only: its running task, header (without money, power or mail), equipment,
// stats and skills, from one inspection request. Entered with the character's ID; "esc" goes back.
#include <cstdint>
#include <optional>

#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::characterinspector {

inline const velko::ScreenID& ScreenID = internal::route::CharacterInspector;

velko::ScreenPtr New();

namespace detail {

// What tests read of a character inspector: the ID of the character on show (none before the first
// successful load, from the start of each entry and after a failed request) and its ticker's tag.
std::optional<std::uint64_t> CharacterID(const velko::Screen& screen);
std::uint64_t TickerTag(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::characterinspector
