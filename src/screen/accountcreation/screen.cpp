/*
 * Registration screen: four text inputs in a centred column with a title, a status line and help,
 * where the submit key checks the fields locally, sends a sign-up request and, on success, returns
 * to the previous screen. OnEnter re-initialises the inputs, status line and focus on every visit,
 * so a second visit starts from the first field. Update sets accountCreated after a successful
 * submit, and OnExit reads it to hand the login route a success message. Messages the screen does
 * not handle itself go to the focus manager, which moves focus among the inputs.
 */
#include "screen/accountcreation/screen.h"

#include <any>
#include <memory>
#include <string>

#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/helper/format.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/layout.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/textinput/widget.h"
#include "widget/help/widget.h"
#include "widget/widget.h"

namespace screen::accountcreation {

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // After a successful registration, the confirmation message for the login screen's status line.
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  bool submit();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::textinput::Widget> tiUsername;
  std::shared_ptr<velko::widget::textinput::Widget> tiEmail;
  std::shared_ptr<velko::widget::textinput::Widget> tiPassword;
  std::shared_ptr<velko::widget::textinput::Widget> tiConfirmPassword;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  velko::FocusManager focusManager;
  bool accountCreated = false;
};

namespace rt = platform::runtime;
namespace kb = internal::keybind;
using quaro::L;

Screen::Screen()
    : title(velko::NewSimpleRenderable("")),
      tiUsername(velko::widget::textinput::New()),
      tiEmail(velko::widget::textinput::New()),
      tiPassword(velko::widget::textinput::New()),
      tiConfirmPassword(velko::widget::textinput::New()),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()) {
  title->Style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  // Both password fields mask what is typed with the bullet character; username and email stay
  // readable.
  for (auto* input : {tiPassword.get(), tiConfirmPassword.get()}) {
    input->Echo = platform::widget::EchoMode::Password;
    input->EchoCharacter = "•";
  }
  // Reserves at least 30 columns by one row for the status line in the column.
  statusMessage->SetMinSize({30, 1});
  const auto blank = velko::NewBlankLine();
  // The same blank renderable is placed twice: once under the title and once above the help.
  auto content = velko::layout::NewVBoxLayout(10, title, blank, tiUsername, tiEmail, tiPassword, tiConfirmPassword,
                                              statusMessage, blank, help);
  content->SetGiveWay(widget::GiveWay({}));
  layout = velko::layout::NewCenterLayout(content);
  // The order of Add is the tab order: username, email, password, confirm. Focus(0) starts on the
  // username.
  for (auto* input : {tiUsername.get(), tiEmail.get(), tiPassword.get(), tiConfirmPassword.get()})
    focusManager.Add(input);
  focusManager.Focus(0);
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::CharacterCreation);
  // Cleared on every entry, so leaving with Back after an earlier successful registration sends
  // the login screen no message.
  accountCreated = false;
  title->SetValue(L("New account"));
  tiUsername->Placeholder = L("Username");
  tiEmail->Placeholder = L("Email address");
  tiPassword->Placeholder = L("Password");
  tiConfirmPassword->Placeholder = L("Confirm password");
  // No command from entry: the blink commands of the emptied inputs are not wanted here.
  for (auto* input : {tiUsername.get(), tiEmail.get(), tiPassword.get(), tiConfirmPassword.get()}) (void)input->Init();
  statusMessage->Reset();
  focusManager.FocusFirst();
  return {};
}

std::any Screen::OnExit() {
  // A departure by Back returns an empty any, so the login screen receives nothing to show.
  if (!accountCreated) return {};
  return internal::route::Login.Carry(
      widget::StatusMessageParam{L("A confirmation e-mail was sent."), widget::MessageSuccess});
}

std::shared_ptr<velko::Layout> Screen::Render() {
  return layout;
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    // Back and Submit are checked before the focus manager, so those keys never reach the focused
    // input.
    if (platform::key::Matches(*key, kb::Back)) return velko::SwitchToPreviousScreen();
    if (platform::key::Matches(*key, kb::Submit)) {
      // A refused or failed submit has already written its reason to the status line, so the
      // screen stays put.
      if (!submit()) return {};
      // Set before the switch command is returned, so OnExit sees it when the screen is left.
      accountCreated = true;
      return velko::SwitchToPreviousScreen();
    }
  }
  (void)focusManager.Update(msg);
  return {};
}

bool Screen::submit() {
  const std::string username = tiUsername->Value();
  const std::string email = tiEmail->Value();
  const std::string password = tiPassword->Value();
  const std::string confirm = tiConfirmPassword->Value();

  // Writes the localised error and returns false, so each check below is a single return.
  auto refuse = [this](const char* text) {
    statusMessage->SetMessage(L(text), widget::MessageError);
    return false;
  };
  // Checks run in order and only the first failure is shown. For example, an empty username with
  // mismatched passwords reports only the username.
  if (username.empty()) return refuse("Please enter a username");
  if (email.empty() || !internal::helper::EmailIsValid(email)) return refuse("Please enter a valid email");
  if (password.empty()) return refuse("Please enter a valid password");
  // An exact string comparison. Two empty fields never get here, because the empty password check
  // comes first.
  if (confirm != password) return refuse("Passwords are not the same");

  const std::string lang = internal::config::Settings().GetString(internal::config::KeyLanguage);
  // The confirmation is sent along with the password, and the language comes from the saved
  // settings. A failed request leaves its error on the status line.
  auto answer = internal::helper::SendExpecting(core::request::SignUp(username, email, password, confirm, lang));
  if (!answer) {
    statusMessage->SetError(answer.error());
    return false;
  }
  return true;
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::accountcreation
