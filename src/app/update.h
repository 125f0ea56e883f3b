#pragma once
// Stands in for the update screen until it is built. ctrl+r on the login and user-settings screens opens
// it and esc leads back where the player came from. At start-up an optional update goes on to the login
// screen and a required one says so and lets the player quit: nothing can be installed from here.
#include <any>
#include <memory>

#include "platform/runtime/msg.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"

namespace app {

// The check asked for by the player: remembers from (and the previous screen to restore on the way back)
// and switches to the update screen.
platform::runtime::Cmd OpenUpdateCheck(const velko::ScreenID& from);

// Points ctrl+r of the login and user-settings screens at OpenUpdateCheck.
void WireUpdateCheck();

class UpdatePlaceholder : public velko::Screen {
 public:
  UpdatePlaceholder();

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  bool userInitiated = false;
  velko::ScreenID checkFrom;
  velko::ScreenID checkRestorePrevious;
  std::shared_ptr<velko::widget::statusmessage::Widget> status;
};

std::shared_ptr<UpdatePlaceholder> NewUpdatePlaceholder();

}  // namespace app
