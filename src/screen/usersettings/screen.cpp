/*
 * Runs the account settings form: a language selector filled from the server, a theme selector
 * filled from local theme data, and two checkboxes. The newsletter checkbox is saved on the
 * account, and the other only in the local settings. OnEnter translates the labels and reloads
 * everything through loadData, which selects the account's language, its newsletter flag and the
 * stored theme. Enter runs submit, which changes the account first and writes the local settings
 * only afterwards; the screen is left only if every step succeeded. detail::Shown reads the form's
 * current choices back out.
 */
#include "screen/usersettings/screen.h"

#include <algorithm>
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/account.h"
#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/checkbox/widget.h"
#include "velko/widget/label/widget.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/help/widget.h"
#include "widget/multivalueselector/widget.h"
#include "widget/widget.h"

namespace screen::usersettings {

// A language as the server lists it; shown by its own name, untranslated.
struct LanguageData : core::data::api::LanguageResponse {
  // This is what the selector displays; the code is what is sent and stored.
  [[nodiscard]] std::string RenderValue() const { return Name; }
};

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The parameter is ignored; the form is reloaded from the server and the settings.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] LanguageData SelectedLanguage() const { return mvsLanguage->GetSelectedValue(); }
  [[nodiscard]] internal::theme::ThemeData SelectedTheme() const { return mvsTheme->GetSelectedValue(); }
  [[nodiscard]] bool Newsletters() const { return chkbxNewsletters->IsChecked(); }
  [[nodiscard]] bool ScriptAllAbilities() const { return chkbxScriptAllAbilities->IsChecked(); }

 private:
  void loadData();
  bool submit();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::label::Widget> labelLangage;
  std::shared_ptr<widget::multivalueselector::Widget<LanguageData>> mvsLanguage;
  std::shared_ptr<velko::widget::checkbox::Widget> chkbxNewsletters;
  std::shared_ptr<velko::widget::checkbox::Widget> chkbxScriptAllAbilities;
  std::shared_ptr<velko::widget::label::Widget> labelTheme;
  std::shared_ptr<widget::multivalueselector::Widget<internal::theme::ThemeData>> mvsTheme;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::SimpleRenderable> blank;
  std::shared_ptr<velko::layout::VBoxLayout> content;
  std::shared_ptr<velko::Layout> layout;
  velko::FocusManager focusManager;
};

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace kb = internal::keybind;
namespace config = internal::config;

// The labels stay in English until OnEnter replaces them with translations.
Screen::Screen()
    : title(velko::NewSimpleRenderable("User settings")),
      labelLangage(velko::widget::label::New("Language")),
      mvsLanguage(widget::multivalueselector::New<LanguageData>()),
      chkbxNewsletters(velko::widget::checkbox::New("Receive newsletters ?")),
      chkbxScriptAllAbilities(velko::widget::checkbox::New("All abilities visible in script editor ?")),
      labelTheme(velko::widget::label::New("Theme (need restart)")),
      mvsTheme(widget::multivalueselector::New<internal::theme::ThemeData>()),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()),
      blank(velko::NewBlankLine()) {
  title->Style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  mvsLanguage->Looping = true;
  mvsTheme->Looping = true;
  // Theme entries come from local data and are set only once, here; loadData only moves the
  // selection.
  auto [themeKeys, themes] = internal::theme::GetThemeData();
  mvsTheme->SetValues(std::move(themeKeys), std::move(themes));
  content = velko::layout::NewVBoxLayout(10, title, blank, labelLangage, mvsLanguage, blank, labelTheme, mvsTheme,
                                         blank, chkbxNewsletters, chkbxScriptAllAbilities, blank, statusMessage, help);
  // In a short window, the title gives way first.
  content->SetGiveWay(widget::GiveWay({title}));
  layout = velko::layout::NewCenterLayout(content);
  // Focus order: language, theme, newsletters, script abilities.
  focusManager.Add(mvsLanguage.get());
  focusManager.Add(mvsTheme.get());
  focusManager.Add(chkbxNewsletters.get());
  focusManager.Add(chkbxScriptAllAbilities.get());
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::UserSettings);
  title->SetValue(quaro::L("User settings"));
  labelLangage->SetValue(quaro::L("Language"));
  labelTheme->SetValue(quaro::L("Theme (need restart)"));
  chkbxNewsletters->SetLabel(quaro::L("Receive newsletters ?"));
  chkbxScriptAllAbilities->SetLabel(quaro::L("All abilities visible in script editor ?"));
  statusMessage->Reset();
  // Focus returns to the language selector before the data is loaded.
  focusManager.FocusFirst();
  loadData();
  return {};
}

void Screen::loadData() {
  auto languages = internal::helper::FetchSuccess(core::request::LangGetAll());
  if (!languages) {
    statusMessage->SetError(languages.error());
    return;
  }
  // keys keeps the server's order, which is also each language's index for SetSelected below.
  std::vector<std::string> keys;
  std::map<std::string, LanguageData> values;
  for (const auto& language : *languages) {
    keys.push_back(language.Code);
    // A code listed twice appears twice in keys but keeps only its last entry in values.
    values[language.Code] = LanguageData{language};
  }
  // The selector keeps its position within the new list when the account's language is not in it.
  mvsLanguage->SetValues(keys, std::move(values));

  auto account = internal::helper::FetchSuccess(core::request::AuthInfo());
  // If the account cannot be read, the checkboxes and the theme keep what they showed before.
  if (!account) {
    statusMessage->SetError(account.error());
    return;
  }
  if (const auto it = std::ranges::find(keys, account->LanguageCode); it != keys.end()) {
    // For example, an account code that is third in the list selects index 2.
    mvsLanguage->SetSelected(static_cast<int>(it - keys.begin()));
  }
  chkbxNewsletters->SetChecked(account->WantsNewsletter);
  chkbxScriptAllAbilities->SetChecked(config::Settings().GetBool(config::KeyScriptAllAbilities));
  std::string theme = config::Settings().GetString(config::KeyTheme);
  // An unset theme selects the "dark" entry.
  if (theme.empty()) theme = "dark";
  mvsTheme->SetSelectedKey(theme);
}

bool Screen::submit() {
  const std::string code = mvsLanguage->GetSelectedValue().Code;
  // Only the newsletter flag and the language code go to the server; the theme and the script flag
  // stay local.
  auto answer = internal::helper::SendRequest(
      core::request::AuthSetSettings(api::UserSettingsBody{chkbxNewsletters->IsChecked(), code}));
  if (!answer) {
    // The form read again shows what the account holds now; nothing is stored here.
    internal::helper::ReportChangeFailure(*statusMessage, answer.error(), [this] { loadData(); });
    return false;
  }
  // Any other answer is no confirmation that the account changed: nothing is stored, and the player is told.
  if (auto err = internal::helper::RequireStatus(answer->StatusCode, {200})) {
    statusMessage->SetError(*err);
    return false;
  }
  // Stored only after the server has answered with a 200.
  config::Settings().Set(config::KeyTheme, mvsTheme->GetSelectedValue().Code);
  config::Settings().Set(config::KeyScriptAllAbilities, chkbxScriptAllAbilities->IsChecked());
  // Writes the whole file, the two keys above included. The account changed all the same, but a file
  // that was not written would bring the old settings back at the next start: the player stays to read why.
  if (auto err = config::ChangeLanguage(code)) {
    statusMessage->SetError({config::SaveFailedText(*err)});
    return false;
  }
  return true;
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    // Back leaves without saving anything.
    if (platform::key::Matches(*key, kb::Back)) return velko::SwitchToPreviousScreen();
    // When no update-check opener is set, this key does nothing.
    if (platform::key::Matches(*key, kb::CtrlR)) return OpenUpdateCheck ? OpenUpdateCheck(ScreenID) : rt::Cmd{};
    // A failed submit keeps the player here with the error shown.
    if (platform::key::Matches(*key, kb::Submit)) return submit() ? velko::SwitchToPreviousScreen() : rt::Cmd{};
  }
  // Only keys other than these three reach the focus manager.
  return focusManager.Update(msg);
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

// The screen must come from this file's New; the returned fields are the language code, the theme
// code, the newsletter flag and the script flag, in that order.
detail::Form detail::Shown(const velko::Screen& screen) {
  const auto& settings = static_cast<const Screen&>(screen);
  return {settings.SelectedLanguage().Code, settings.SelectedTheme().Code, settings.Newsletters(),
          settings.ScriptAllAbilities()};
}

}  // namespace screen::usersettings
