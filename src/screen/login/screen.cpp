/*
 * Starts a session. On entry it shows any status handed in and drops the API client's cookies. If
 * a login token was saved, it sends that token as the session cookie and asks for the active
 * character; success yields a message whose handling in Update goes on to character selection.
 * Otherwise the form takes e-mail and password. Submit logs in, saves the token and last e-mail,
 * sets the session cookie and fetches the active character, then nextScreen applies the account's
 * language. Config save failures are held in two fields, and OnExit hands them to the screen
 * entered next.
 */
#include "screen/login/screen.h"

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "art/art.h"
#include "core/data/api/account.h"
#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/session/session.h"
#include "internal/updater/updater.h"
#include "platform/http/http.h"
#include "platform/key/key.h"
#include "platform/log/log.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/layout.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/textinput/widget.h"
#include "widget/help/widget.h"
#include "widget/languageindicator/widget.h"
#include "widget/widget.h"

namespace screen::login {

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // A StatusMessageParam or an internal::helper::Error is shown on the status line.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // A language switch that could not be saved hands its error to the login screen it enters again; a login
  // whose saves failed hands it to character selection.
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  bool submit();
  bool skipLogin(const std::string& token);
  bool getActiveCharacter();
  platform::runtime::Cmd nextScreen();
  void saveFailed(const std::string& err);

  std::shared_ptr<velko::ShrinkingText> title;
  std::shared_ptr<velko::SimpleRenderable> version;
  std::shared_ptr<velko::widget::textinput::Widget> tiEmail;
  std::shared_ptr<velko::widget::textinput::Widget> tiPassword;
  std::shared_ptr<widget::languageindicator::Widget> languageIndicator;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::layout::VBoxLayout> content;
  std::shared_ptr<velko::Layout> layout;
  velko::FocusManager focusManager;
  // Save error of a language switch, carried back into this same screen by OnExit.
  std::optional<internal::helper::Error> saveError;
  // First config save failure of a login, kept raw; OnExit words it for character selection.
  std::optional<std::string> loginSaveError;
};

namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace api = core::data::api;
namespace config = internal::config;
using platform::key::Matches;
using quaro::L;

namespace {

// Name of the session cookie: it is looked for in the login answer and used when a cookie is built
// from a token.
const std::string JWTCookie = "jwt";

// Nothing is cleared without an API client. Runs on each entry so no cookie of an earlier session
// rides along, and again after a saved token fails.
void forgetSession() {
  if (auto client = core::request::APIClient()) {
    client->ClearCookies();
    client->ClearCookieStore();
  }
}

// Adds the session cookie to the explicit list, replacing an older one of the same name.
void addSessionCookie(platform::http::Cookie cookie) {
  auto client = core::request::APIClient();
  if (!client) return;
  std::vector<platform::http::Cookie> cookies = client->Cookies();
  // Example: cookies {jwt=old, lang=x} and a new jwt give {lang=x, jwt=new}.
  std::erase_if(cookies, [&](const platform::http::Cookie& c) { return c.Name == cookie.Name; });
  cookies.push_back(std::move(cookie));
  client->SetCookies(std::move(cookies));
}

// Yielded after entry when the saved token was accepted, so that the hand-over runs through Update.
struct GotoCharacterSelectionMsg {};

rt::Cmd gotoCharacterSelectionCmd() {
  return []() -> rt::Msg { return GotoCharacterSelectionMsg{}; };
}

}  // namespace

namespace {

const std::string& banner() {
  // Rendered once, at the first call, with the theme current then; later calls return the same
  // string.
  static const std::string drawn =
      velko::GetTheme()->Style(velko::theme::StyleTitle).Render(art::CreateASCIIArtBrokenTitle("kestrune"));
  return drawn;
}

}  // namespace

Screen::Screen()
    : title(std::make_shared<velko::ShrinkingText>(
          banner(), velko::GetTheme()->Style(velko::theme::StyleTitle).Render("KESTRUNE"))),
      version(velko::NewSimpleRenderable(std::string(internal::updater::ClientVersion))),
      tiEmail(velko::widget::textinput::New()),
      tiPassword(velko::widget::textinput::New()),
      languageIndicator(widget::languageindicator::New()),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()) {
  version->Style = velko::GetTheme()->Style(velko::theme::StyleSecondary);
  tiEmail->Placeholder = L("Email");
  tiPassword->Placeholder = L("Password");
  tiPassword->Echo = platform::widget::EchoMode::Password;
  tiPassword->EchoCharacter = "•";
  statusMessage->SetMinSize({30, 1});
  const auto blank = velko::NewBlankLine();
  content = velko::layout::NewVBoxLayout(10, title, blank, version, blank, tiEmail, tiPassword, blank,
                                         languageIndicator, blank, statusMessage, help);
  // A window that cannot hold the banner with the form shows the name on one line.
  content->SetGiveWay(widget::GiveWay({title, version}));
  layout = velko::layout::NewCenterLayout(content);
  // Email is focus index 0 and password is 1; the Focus(1) in OnEnter relies on this order.
  focusManager.Add(tiEmail.get());
  focusManager.Add(tiPassword.get());
  focusManager.Focus(0);
}

std::shared_ptr<velko::Layout> Screen::Render() {
  return layout;
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  statusMessage->Reset();
  if (const auto* status = internal::route::Login.Read<widget::StatusMessageParam>(param)) {
    statusMessage->SetMessage(status->Content, status->Type);
  } else if (const auto* err = internal::route::Login.Read<internal::helper::Error>(param)) {
    statusMessage->SetError(*err);
  }
  if (internal::session::TakeExpired())
    statusMessage->SetMessage(L("Your session has expired. Please log in again."), widget::MessageWarning);
  // Above the expiry: it tells whether the next start lets anyone in.
  if (auto failed = internal::context::TakeLogoutFailure()) statusMessage->SetError({std::move(*failed)});

  // Set again on each entry so that after Ctrl+L, which re-enters this screen, the placeholders
  // read in the new language.
  tiEmail->Placeholder = L("Email");
  tiPassword->Placeholder = L("Password");
  rt::Cmd blinkEmail = tiEmail->Init();
  rt::Cmd blinkPassword = tiPassword->Init();
  tipwell::SwitchContext(internal::route::help::Login);
  // Runs before the token is tried, so only that token's cookie goes with the active-character
  // request.
  forgetSession();

  if (const std::string token = config::LoginToken(); !token.empty()) {
    // The inputs' blink commands are dropped here because the form is left at once.
    if (skipLogin(token)) return gotoCharacterSelectionCmd();
    // Only in memory: the next write (normally the next login's) drops it from the file.
    (void)config::SetLoginToken("");
  }

  if (const std::string email = config::Settings().GetString(config::KeyLastUsedEmail); !email.empty()) {
    tiEmail->SetValue(email);
    // A remembered e-mail puts the cursor on the password.
    focusManager.Focus(1);
  } else {
    focusManager.Focus(0);
  }
  return rt::Batch({std::move(blinkEmail), std::move(blinkPassword)});
}

std::any Screen::OnExit() {
  // loginSaveError is checked first; a saveError set at the same time stays for a later exit. Each
  // is reset once handed on, so it is told once.
  if (loginSaveError) {
    // Worded here, in the account's language the login has just applied.
    std::any param =
        internal::route::CharacterSelection.Carry(internal::helper::Error{config::SaveFailedText(*loginSaveError)});
    loginSaveError.reset();
    return param;
  }
  if (!saveError) return {};
  std::any param = internal::route::Login.Carry(std::move(*saveError));
  saveError.reset();
  return param;
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (rt::As<GotoCharacterSelectionMsg>(msg) != nullptr) return nextScreen();

  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    if (Matches(*key, kb::CtrlL)) {
      // The error is kept for OnExit, which runs as this screen is left for itself.
      if (auto err = languageIndicator->SwitchLanguage())
        saveError = internal::helper::Error{config::SaveFailedText(*err)};
      return velko::SwitchScreen(internal::route::Login);
    }
    if (Matches(*key, kb::CtrlN)) return velko::SwitchScreen(internal::route::AccountCreation);
    // With the hook unset, the key yields an empty command.
    if (Matches(*key, kb::CtrlR)) return OpenUpdateCheck ? OpenUpdateCheck(internal::route::Login) : rt::Cmd{};
    if (Matches(*key, kb::Quit)) return rt::Quit();
    if (Matches(*key, kb::Help)) {
      tipwell::ShowAll = !tipwell::ShowAll;
      return {};
    }
    // A successful submit goes on at once; a failed one leaves its message on the status line.
    if (Matches(*key, kb::Submit)) return submit() ? nextScreen() : rt::Cmd{};
  }
  (void)focusManager.Update(msg);
  return {};
}

bool Screen::submit() {
  const std::string email = tiEmail->Value();
  const std::string password = tiPassword->Value();
  // If either field is empty, no request is sent.
  if (email.empty() || password.empty()) {
    statusMessage->SetMessage(L("Please input e-mail and password"), widget::MessageError);
    return false;
  }

  auto answer = internal::helper::SendExpecting(core::request::Login(api::AuthLoginBody{email, password}));
  if (!answer) {
    statusMessage->SetError(answer.error());
    return false;
  }
  const auto* success = answer->Result();
  // An answer without a success body counts as unexpected.
  if (success == nullptr) {
    statusMessage->SetError(internal::helper::UnexpectedResponse());
    return false;
  }

  // A save failure does not stop the login; it is logged and held for character selection.
  if (auto err = config::SetLoginToken(success->Data)) saveFailed(*err);
  // The session cookie by name; an answer that sets none gets one built from its token.
  const std::vector<platform::http::Cookie> cookies = answer->Cookies();
  auto jwt = std::find_if(cookies.begin(), cookies.end(), [](const auto& c) { return c.Name == JWTCookie; });
  if (jwt != cookies.end()) {
    addSessionCookie(*jwt);
  } else if (!success->Data.empty()) {
    // A cookie is built only from a non-empty token.
    addSessionCookie({JWTCookie, success->Data});
  }
  config::Settings().Set(config::KeyLastUsedEmail, email);
  // Settings are changed in memory first; Write puts them in the file, the token included.
  if (auto err = config::Write()) saveFailed(*err);

  (void)getActiveCharacter();
  // The password field is emptied so a later return here does not show it.
  tiPassword->Reset();
  return true;
}

bool Screen::skipLogin(const std::string& token) {
  addSessionCookie({JWTCookie, token});
  // A token the server rejects is dropped from the cookies; OnEnter then blanks it in the config.
  if (getActiveCharacter()) return true;
  forgetSession();
  return false;
}

bool Screen::getActiveCharacter() {
  auto answer = internal::helper::SendRequest(core::request::CharacterGetActive());
  if (!answer) {
    statusMessage->SetError(answer.error());
    return false;
  }
  // The ID is reset only once an answer has arrived, so a failed send leaves the previous ID. A
  // non-200 status or a missing record leaves 0 and returns false.
  internal::context::ActiveCharacterID = 0;
  if (answer->StatusCode != 200) return false;
  const auto* character = answer->Record();
  if (character == nullptr) return false;
  internal::context::ActiveCharacterID = character->ID;
  return true;
}

rt::Cmd Screen::nextScreen() {
  // A failed lookup or an empty language code leaves the language as it is, without a message.
  if (auto user = internal::helper::FetchSuccess(core::request::AuthInfo()); user && !user->LanguageCode.empty()) {
    // Logged by ChangeLanguage itself.
    if (auto err = config::ChangeLanguage(user->LanguageCode); err && !loginSaveError) loginSaveError = *err;
  }
  return velko::SwitchScreen(internal::route::CharacterSelection);
}

// Logged, and kept for character selection, where the login goes on; the first failure is the one told.
void Screen::saveFailed(const std::string& err) {
  platform::log::Print(L("could not save config : ") + " " + err);
  if (!loginSaveError) loginSaveError = err;
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::login
