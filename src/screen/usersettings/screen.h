#pragma once
// One form for the account's language and newsletter (kept on the server) and the local theme and
// script-editor option; "enter" saves the whole form and goes back.
#include <functional>
#include <memory>
#include <string>

#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/screen.h"

namespace screen::usersettings {

inline const velko::ScreenID& ScreenID = internal::route::UserSettings;

// The manual update check ("ctrl+r"): it opens the update screen and comes back to the screen it is
// given. Start-up points it at the updater's screen; unset, the key does nothing.
inline std::function<platform::runtime::Cmd(const velko::ScreenID& from)> OpenUpdateCheck;

velko::ScreenPtr New();

namespace detail {

// What the form shows: the codes of the selected language and theme, and the two boxes.
struct Form {
  std::string Language;
  std::string Theme;
  bool Newsletters = false;
  bool ScriptAllAbilities = false;
};
Form Shown(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::usersettings
