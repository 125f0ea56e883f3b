#include "app/app.h"

#include "internal/context/context.h"
#include "internal/session/session.h"

namespace app {

namespace context = internal::context;
namespace session = internal::session;

namespace rt = platform::runtime;

rt::Cmd App::Init() {
  return velko::SwitchScreen(StartScreen);
}

rt::Cmd App::Update(const rt::Msg& msg) {
  rt::Cmd cmd = velko::Update(msg);
  if (!session::IsExpired()) return cmd;
  if (velko::CurrentScreen == LoginScreenID) {
    // The login screen's own request (its automatic login) was refused: it reports that itself.
    session::Clear();
    return cmd;
  }
  // The flag stays set for the login screen to take and explain.
  context::Logout();
  closeAnyDialog();
  return velko::SwitchScreen(LoginScreenID);
}

std::string App::View() {
  return velko::Render();
}

void closeAnyDialog() {
  (void)velko::CloseDialog();
}

}  // namespace app
