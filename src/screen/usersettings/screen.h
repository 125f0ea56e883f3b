#pragma once
// One form for the account's language and newsletter (kept on the server) and the local theme and
// script-editor option; "enter" saves the whole form and goes back.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "core/data/api/account.h"
#include "internal/theme/theme.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/checkbox/widget.h"
#include "velko/widget/label/widget.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/help/widget.h"
#include "widget/multivalueselector/widget.h"

namespace screen::usersettings {

inline const velko::ScreenID ScreenID = "usersettings";

// A language as the server lists it; shown by its own name, untranslated.
struct LanguageData : core::data::api::LanguageResponse {
  [[nodiscard]] std::string RenderValue() const { return Name; }
};

// The manual update check ("ctrl+r"): it opens the update screen and comes back to the screen it is
// given. Start-up points it at the updater's screen; unset, the key does nothing.
inline std::function<platform::runtime::Cmd(const velko::ScreenID& from)> OpenUpdateCheck;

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
  std::shared_ptr<velko::Layout> layout;
  velko::FocusManager focusManager;
};

std::shared_ptr<Screen> New();

}  // namespace screen::usersettings
