#pragma once
// The runtime's model: every message goes to the screen manager, the frame is what it renders, and
// an expired session leads back to the login screen.
#include <functional>
#include <string>

#include "internal/route/route.h"
#include "internal/updater/updater.h"
#include "platform/runtime/msg.h"
#include "platform/runtime/program.h"
#include "velko/screen.h"

namespace app {

inline const velko::ScreenID& LoginScreenID = internal::route::Login;
inline const velko::ScreenID& UpdateScreenID = internal::route::ClientUpdate;

// The start-up update check's outcome, when it ran beside the first frames.
struct UpdateCheckedMsg {
  internal::updater::Result Result;
};

class App : public platform::runtime::Model {
 public:
  explicit App(velko::ScreenID startScreen) : StartScreen(std::move(startScreen)) {}
  // Starts on the start screen at once while `check` runs on a worker; an update it finds opens the
  // update screen, as starting there would have, unless the player has already begun typing and the
  // update is optional (it stays on offer through the update check key).
  App(velko::ScreenID startScreen, std::function<internal::updater::Result()> check)
      : StartScreen(std::move(startScreen)), check_(std::move(check)) {}

  platform::runtime::Cmd Init() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string View() override;

  velko::ScreenID StartScreen;

 private:
  std::function<internal::updater::Result()> check_;
  bool keyHandled_ = false;
};

// Closes an open dialog without delivering its exit message.
void CloseAnyDialog();

}  // namespace app
