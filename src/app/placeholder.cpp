#include "app/placeholder.h"

#include <utility>

#include "app/app.h"
#include "internal/session/session.h"
#include "quaro/quaro.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "widget/widget.h"

namespace app {

namespace session = internal::session;

namespace rt = platform::runtime;

Placeholder::Placeholder(velko::ScreenID id, bool takesSessionExpiry)
    : id(std::move(id)), takesSessionExpiry(takesSessionExpiry), status(velko::widget::statusmessage::New()) {}

rt::Cmd Placeholder::OnEnter(const std::any& param) {
  // Cleared first, so a message from an earlier visit does not linger when the screen is entered
  // without a param.
  status->Reset();
  if (const auto* message = std::any_cast<widget::StatusMessageParam>(&param)) {
    status->SetMessage(message->Content, message->Type);
  }
  if (takesSessionExpiry && session::TakeExpired()) {
    status->SetMessage(quaro::L("Your session has expired. Please log in again."), widget::MessageWarning);
  }
  return {};
}

std::shared_ptr<velko::Layout> Placeholder::Render() {
  auto title = velko::NewSimpleRenderable(id);
  title->Style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  auto note = velko::NewSimpleRenderable(quaro::L("This screen is not built yet.") + "  esc " + quaro::L("back"));
  note->Style = velko::GetTheme()->Style(velko::theme::StyleMuted);
  return velko::layout::NewCenterLayout(velko::layout::NewMaxWidthVBoxLayout(1, {title, note, status}));
}

rt::Cmd Placeholder::Update(const rt::Msg& msg) {
  const auto* key = rt::As<rt::KeyMsg>(msg);
  // Only the key text "esc" is handled; pastes and all other messages return an empty command.
  if (key != nullptr && key->Text == "esc") return velko::SwitchToPreviousScreen();
  return {};
}

std::shared_ptr<Placeholder> NewPlaceholder(const velko::ScreenID& id) {
  return std::make_shared<Placeholder>(id, id == LoginScreenID);
}

}  // namespace app
