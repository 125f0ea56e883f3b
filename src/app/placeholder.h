#pragma once
// Stands in for a screen that is not built yet: it names its screen ID, shows the status message it
// is handed and goes back on "esc". The one registered as "login" also explains an expired session.
#include <any>
#include <memory>

#include "platform/runtime/msg.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"

namespace app {

class Placeholder : public velko::Screen {
 public:
  Placeholder(velko::ScreenID id, bool takesSessionExpiry);

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  velko::ScreenID id;
  bool takesSessionExpiry;
  std::shared_ptr<velko::widget::statusmessage::Widget> status;
};

std::shared_ptr<Placeholder> NewPlaceholder(const velko::ScreenID& id);

}  // namespace app
