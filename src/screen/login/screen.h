#pragma once
// The start screen: tries the token saved by an earlier run, else asks for e-mail and password; from
// here the player also switches the interface language, opens account creation and asks for an update
// check.
#include <functional>
#include <memory>

#include "platform/runtime/msg.h"
#include "velko/screen.h"

namespace screen::login {

// The update check asked for with ctrl+r, given the screen to come back to. Start-up points it at
// the update screen's opener; unset, ctrl+r does nothing.
inline std::function<platform::runtime::Cmd(const velko::ScreenID& from)> OpenUpdateCheck;

velko::ScreenPtr New();

}  // namespace screen::login
