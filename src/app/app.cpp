#include "app/app.h"

#include "internal/context/context.h"
#include "internal/session/session.h"
#include "platform/runtime/program.h"

namespace app {

namespace context = internal::context;
namespace session = internal::session;
namespace updater = internal::updater;

namespace rt = platform::runtime;

rt::Cmd App::Init() {
  rt::Cmd start = velko::SwitchScreen(StartScreen);
  if (!check_) return start;
  // The manifest can take a TLS exchange with another host: the player sees the login meanwhile.
  return rt::Batch({start, [check = check_] { return rt::Msg(UpdateCheckedMsg{check()}); }});
}

rt::Cmd App::Update(const rt::Msg& msg) {
  if (const auto* checked = rt::As<UpdateCheckedMsg>(msg)) {
    updater::StartupResult = checked->Result;
    const updater::Mode mode = checked->Result.Mode_;
    if (mode == updater::ModeNone || (mode == updater::ModeOptional && keyHandled_)) return {};
    CloseAnyDialog();
    rt::Cmd cmd = velko::SwitchScreen(UpdateScreenID);
    velko::SetPreviousScreen({});
    return cmd;
  }
  if (rt::As<rt::KeyMsg>(msg) != nullptr || rt::As<rt::PasteMsg>(msg) != nullptr) keyHandled_ = true;
  rt::Cmd cmd = velko::Update(msg);
  if (!session::IsExpired()) return cmd;
  // Whatever the message was, the screen changes now.
  rt::LeavesViewUnchanged(false);
  if (velko::CurrentScreen == LoginScreenID) {
    // The login screen's own request (its automatic login) was refused: it reports that itself.
    session::Clear();
    return cmd;
  }
  // The flag stays set for the login screen to take and explain.
  context::Logout();
  CloseAnyDialog();
  return velko::SwitchScreen(LoginScreenID);
}

std::string App::View() {
  return velko::Render();
}

void CloseAnyDialog() {
  (void)velko::CloseDialog();
}

}  // namespace app
