#pragma once
// Registers a new account: user name, e-mail, password and its confirmation, checked here before
// anything is sent. Always goes back to the screen it came from (the login screen).
#include <memory>

#include "velko/screen.h"

namespace screen::accountcreation {

velko::ScreenPtr New();

}  // namespace screen::accountcreation
