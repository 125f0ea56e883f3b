#pragma once
// Registers a new account: user name, e-mail, password and its confirmation, checked here before
// anything is sent. Always goes back to the screen it came from (the login screen).
#include <any>
#include <memory>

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

std::shared_ptr<Screen> New();

}  // namespace screen::accountcreation
