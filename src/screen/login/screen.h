#pragma once
// The start screen: tries the token saved by an earlier run, else asks for e-mail and password; from
// here the player also switches the interface language, opens account creation and asks for an update
// check.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/screen.h"

namespace velko::widget::textinput {
class Widget;
}
namespace velko::widget::statusmessage {
class Widget;
}
namespace widget::help {
class Widget;
}
namespace widget::languageindicator {
class Widget;
}

namespace screen::login {

// The update check asked for with ctrl+r, given the screen to come back to. Start-up points it at
// the update screen's opener; unset, ctrl+r does nothing.
inline std::function<platform::runtime::Cmd(const velko::ScreenID& from)> OpenUpdateCheck;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // A StatusMessageParam or an internal::helper::Error is shown on the status line.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  bool submit();
  bool skipLogin(const std::string& token);
  bool getActiveCharacter();
  platform::runtime::Cmd nextScreen();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::SimpleRenderable> version;
  std::shared_ptr<velko::widget::textinput::Widget> tiEmail;
  std::shared_ptr<velko::widget::textinput::Widget> tiPassword;
  std::shared_ptr<widget::languageindicator::Widget> languageIndicator;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  velko::FocusManager focusManager;
};

std::shared_ptr<Screen> New();

}  // namespace screen::login
