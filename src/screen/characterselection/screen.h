#pragma once
// The account's characters: the player makes one active before entering the game. Entered from
// anywhere but the dashboard, it moves on by itself to the dashboard (a character is active) or to
// character creation (the account has none).
#include <memory>
#include <string>

#include "velko/screen.h"

namespace screen::characterselection {

// What character creation hands back after a successful creation: the list then shows the new
// character selected instead of forwarding to the active character's dashboard.
struct CreatedCharacterParam {
  std::string FirstName;
  std::string LastName;
};

velko::ScreenPtr New();

}  // namespace screen::characterselection
