#pragma once
// A new character for the account: names, race (with its description) and, for races that have
// them, the gender. Reached only from character selection; when the account has no character yet,
// esc logs out instead of going back.
#include <memory>

#include "velko/screen.h"

namespace screen::charactercreation {

velko::ScreenPtr New();

}  // namespace screen::charactercreation
