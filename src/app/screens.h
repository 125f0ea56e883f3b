#pragma once
// The client's screens, built once each and registered under their names in a fixed order.
#include <array>

#include "internal/route/route.h"
#include "velko/screen.h"

namespace app {

// Every screen's name, in the order they are registered (the route table's order).
inline const std::array ScreenIDs = {
#define KESTRUNE_SCREEN_NAME(constant, name, folder, ...) velko::ScreenID(internal::route::constant),
    KESTRUNE_SCREENS(KESTRUNE_SCREEN_NAME)
#undef KESTRUNE_SCREEN_NAME
};

// Builds and registers every screen, in the order of ScreenIDs, and points the screens' hooks at the
// screens they open (ctrl+r of login and user settings). Call after the key bindings, the help
// library, the framework's Init and the theme.
void RegisterScreens();

}  // namespace app
