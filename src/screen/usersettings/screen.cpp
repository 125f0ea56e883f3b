#include "screen/usersettings/screen.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "platform/key/key.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/theme/theme.h"
#include "widget/widget.h"

namespace screen::usersettings {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace kb = internal::keybind;
namespace config = internal::config;

Screen::Screen()
    : title(velko::NewSimpleRenderable("User settings")),
      labelLangage(velko::widget::label::New("Language")),
      mvsLanguage(widget::multivalueselector::New<LanguageData>()),
      chkbxNewsletters(velko::widget::checkbox::New("Receive newsletters ?")),
      chkbxScriptAllAbilities(velko::widget::checkbox::New("All abilities visible in script editor ?")),
      labelTheme(velko::widget::label::New("Theme (need restart)")),
      mvsTheme(widget::multivalueselector::New<internal::theme::ThemeData>()),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()) {
  title->Style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  mvsLanguage->Looping = true;
  mvsTheme->Looping = true;
  auto [themeKeys, themes] = internal::theme::GetThemeData();
  mvsTheme->SetValues(std::move(themeKeys), std::move(themes));
  const auto blank = velko::NewBlankLine();
  auto content =
      velko::layout::NewVBoxLayout(10, title, blank, labelLangage, mvsLanguage, blank, labelTheme, mvsTheme, blank,
                                   chkbxNewsletters, chkbxScriptAllAbilities, blank, statusMessage, help);
  content->SetGiveWay(widget::GiveWay({blank, title}));
  layout = velko::layout::NewCenterLayout(content);
  focusManager.Add(mvsLanguage.get());
  focusManager.Add(mvsTheme.get());
  focusManager.Add(chkbxNewsletters.get());
  focusManager.Add(chkbxScriptAllAbilities.get());
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext("userSettings");
  title->SetValue(quaro::L("User settings"));
  labelLangage->SetValue(quaro::L("Language"));
  labelTheme->SetValue(quaro::L("Theme (need restart)"));
  chkbxNewsletters->SetLabel(quaro::L("Receive newsletters ?"));
  chkbxScriptAllAbilities->SetLabel(quaro::L("All abilities visible in script editor ?"));
  statusMessage->Reset();
  focusManager.FocusFirst();
  loadData();
  return {};
}

void Screen::loadData() {
  auto languages = internal::helper::FetchSuccess<std::vector<api::LanguageResponse>>(core::request::LangGetAll());
  if (!languages) {
    statusMessage->SetError(languages.error());
    return;
  }
  std::vector<std::string> keys;
  std::map<std::string, LanguageData> values;
  for (const auto& language : *languages) {
    keys.push_back(language.Code);
    values[language.Code] = LanguageData{language};
  }
  // The selector keeps its position within the new list when the account's language is not in it.
  mvsLanguage->SetValues(keys, std::move(values));

  auto account = internal::helper::FetchSuccess<api::UserResponse>(core::request::AuthInfo());
  if (!account) {
    statusMessage->SetError(account.error());
    return;
  }
  if (const auto it = std::ranges::find(keys, account->LanguageCode); it != keys.end()) {
    mvsLanguage->SetSelected(static_cast<int>(it - keys.begin()));
  }
  chkbxNewsletters->SetChecked(account->WantsNewsletter);
  chkbxScriptAllAbilities->SetChecked(config::Settings().GetBool(config::KeyScriptAllAbilities));
  std::string theme = config::Settings().GetString(config::KeyTheme);
  if (theme.empty()) theme = "dark";
  mvsTheme->SetSelectedKey(theme);
}

bool Screen::submit() {
  const std::string code = mvsLanguage->GetSelectedValue().Code;
  auto answer = internal::helper::SendRequest(
      core::request::AuthSetSettings(api::UserSettingsBody{chkbxNewsletters->IsChecked(), code}));
  if (!answer) {
    statusMessage->SetError(answer.error());
    return false;
  }
  // Any other answer is no confirmation that the account changed: nothing is stored, and the player is told.
  if (auto err = internal::helper::RequireStatus(answer->StatusCode, {200})) {
    statusMessage->SetError(*err);
    return false;
  }
  config::Settings().Set(config::KeyTheme, mvsTheme->GetSelectedValue().Code);
  config::Settings().Set(config::KeyScriptAllAbilities, chkbxScriptAllAbilities->IsChecked());
  // Writes the whole file, the two keys above included.
  config::ChangeLanguage(code);
  return true;
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    if (platform::key::Matches(*key, kb::Back)) return velko::SwitchToPreviousScreen();
    if (platform::key::Matches(*key, kb::CtrlR)) return OpenUpdateCheck ? OpenUpdateCheck(ScreenID) : rt::Cmd{};
    if (platform::key::Matches(*key, kb::Submit)) return submit() ? velko::SwitchToPreviousScreen() : rt::Cmd{};
  }
  return focusManager.Update(msg);
}

std::shared_ptr<Screen> New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::usersettings
