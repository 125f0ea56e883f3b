#include "app/update.h"

#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "internal/config/config.h"
#include "internal/updater/updater.h"
#include "quaro/quaro.h"
#include "screen/login/screen.h"
#include "screen/usersettings/screen.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"

namespace app {

namespace rt = platform::runtime;
namespace updater = internal::updater;

namespace {

// Set only by OpenUpdateCheck and read once by OnEnter, which clears it again.
bool checkRequested = false;
velko::ScreenID checkFrom;
velko::ScreenID checkPrevious;

std::shared_ptr<velko::SimpleRenderable> styled(std::string text, velko::theme::StyleID style) {
  auto renderable = velko::NewSimpleRenderable(std::move(text));
  renderable->Style = velko::GetTheme()->Style(style);
  return renderable;
}

}  // namespace

rt::Cmd OpenUpdateCheck(const velko::ScreenID& from) {
  checkRequested = true;
  checkFrom = from;
  // Taken before switching, so the way back can restore the screen that preceded from, not only
  // from itself.
  checkPrevious = velko::PreviousScreen;
  return velko::SwitchScreen(UpdateScreenID);
}

void WireUpdateCheck() {
  screen::login::OpenUpdateCheck = OpenUpdateCheck;
  screen::usersettings::OpenUpdateCheck = OpenUpdateCheck;
}

UpdatePlaceholder::UpdatePlaceholder() : status(velko::widget::statusmessage::New()) {}

rt::Cmd UpdatePlaceholder::OnEnter(const std::any&) {
  // Reads and clears in one step, so a later entry that did not come through OpenUpdateCheck falls
  // to the start-up branch.
  userInitiated = std::exchange(checkRequested, false);
  status->Reset();
  if (userInitiated) {
    checkFrom = app::checkFrom;
    checkRestorePrevious = checkPrevious;
    return {};
  }
  if (updater::StartupResult.Mode_ != updater::ModeRequired) {
    // Nothing to install from here, so an optional update must not hold the player up; and there is
    // no way back to this screen from the login screen.
    rt::Cmd cmd = velko::SwitchScreen(LoginScreenID);
    velko::SetPreviousScreen("");
    return cmd;
  }
  // Required update: with an error the server could not be reached, so the reason goes in the
  // status line; without one the status stays empty and Render shows the new-version title.
  if (!updater::StartupResult.Err.empty()) {
    status->SetMessage(
        quaro::L("Your version is not compatible with the server, and the server cannot be reached right now."),
        velko::widget::statusmessage::MessageError);
  }
  return {};
}

std::shared_ptr<velko::Layout> UpdatePlaceholder::Render() {
  std::vector<std::shared_ptr<velko::Renderable>> rows;
  if (userInitiated) {
    rows = {styled(UpdateScreenID, velko::theme::StyleTitle),
            styled(quaro::L("This screen is not built yet.") + "  esc " + quaro::L("back"), velko::theme::StyleMuted),
            status};
  } else {
    const auto& result = updater::StartupResult;
    const bool unreachable = !result.Err.empty();
    rows.push_back(
        styled(unreachable ? quaro::L("Version not compatible") : quaro::L("A new mandatory version is available"),
               velko::theme::StyleTitle));
    // The version line appears only when the latest version is known; for example Current 1.4 and
    // Latest 1.5 give "1.4  →  1.5".
    if (!result.Latest.empty()) {
      rows.push_back(styled(result.Current + "  \u2192  " + result.Latest, velko::theme::StyleMuted));
    }
    rows.push_back(velko::BlankLine);
    rows.push_back(status);
    rows.push_back(velko::NewSimpleRenderable(quaro::L("Download the new version here:") + "\n" +
                                              internal::config::WebURL + "/clienttui"));
    rows.push_back(velko::BlankLine);
    rows.push_back(styled("esc " + quaro::L("quit"), velko::theme::StyleMuted));
  }
  return velko::layout::NewCenterLayout(velko::layout::NewMaxWidthVBoxLayout(1, rows));
}

rt::Cmd UpdatePlaceholder::Update(const rt::Msg& msg) {
  const auto* key = rt::As<rt::KeyMsg>(msg);
  if (key == nullptr || key->Text != "esc") return {};
  // In start-up mode esc quits, as there is no earlier screen to return to.
  if (!userInitiated) return rt::Quit();
  rt::Cmd cmd = velko::SwitchScreen(checkFrom);
  // Set after SwitchScreen is called, to the value saved when the check was opened.
  velko::SetPreviousScreen(checkRestorePrevious);
  return cmd;
}

std::shared_ptr<UpdatePlaceholder> NewUpdatePlaceholder() {
  return std::make_shared<UpdatePlaceholder>();
}

}  // namespace app
