#pragma once
// The runtime's model: every message goes to the screen manager, the frame is what it renders, and
// an expired session leads back to the login screen.
#include <string>

#include "platform/runtime/msg.h"
#include "platform/runtime/program.h"
#include "velko/screen.h"

namespace app {

inline const velko::ScreenID LoginScreenID = "login";
inline const velko::ScreenID UpdateScreenID = "clientupdate";

class App : public platform::runtime::Model {
 public:
  explicit App(velko::ScreenID startScreen) : StartScreen(std::move(startScreen)) {}

  platform::runtime::Cmd Init() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string View() override;

  velko::ScreenID StartScreen;
};

// Closes an open dialog without delivering its exit message.
void closeAnyDialog();

}  // namespace app
