#pragma once
// The entry of the auction house: sell, buy and manage, by button or by their letters. It sends
// nothing; "esc" always leads to the dashboard.
#include <any>
#include <memory>

#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "widget/button/widget.h"
#include "widget/help/widget.h"

namespace screen::auctionhouse::menu {

inline const velko::ScreenID& ScreenID = internal::route::AuctionMenu;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] int FocusIndex() const { return focusManager.TabIndex(); }

 private:
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::button::Widget> btSell;
  std::shared_ptr<widget::button::Widget> btBuy;
  std::shared_ptr<widget::button::Widget> btManage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::Layout> layout;
};

std::shared_ptr<Screen> New();

}  // namespace screen::auctionhouse::menu
