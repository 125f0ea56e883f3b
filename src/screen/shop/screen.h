#pragma once
// The merchant of the current location: the buy list of what the merchant sells and, after "tab",
// the sell list of the player's sellable items. Enter asks for the total price of the amount set on
// the selected row and, on yes, buys or sells it.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/layout/center.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/inventoryshoplistitem/widget.h"

namespace velko::widget::statusmessage {
class Widget;
}
namespace widget::help {
class Widget;
}
namespace widget::characterinfo {
class Widget;
}
namespace widget::iteminspect {
class Widget;
}

namespace screen::shop {

inline const velko::ScreenID& ScreenID = internal::route::Shop;
inline const velko::DialogID& ConfirmDialogID = internal::route::dialog::ShopConfirm;

enum class ShopMode : std::uint8_t {
  Buy = 0,
  Sell = 1,
};

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Always starts in the buy list; the parameter is not read.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] ShopMode Mode() const { return mode; }

 private:
  using Row = widget::inventoryshoplistitem::Data;

  void changeMode();
  void loadBuyableItems();
  void loadInventory();
  // The popup's command once it is open; none when nothing is asked.
  std::optional<platform::runtime::Cmd> confirm();
  void buyItems();
  void sellItems();
  void trade(bool buying);
  [[nodiscard]] std::string getConfirmationMessageFormat() const;
  void updateKeybind();
  void updateInspector();
  void updateCharacterInfo();

  ShopMode mode = ShopMode::Buy;
  std::string buyTitle;
  std::string sellTitle;
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<velko::widget::widgetlist::Widget<Row>> list;
  std::shared_ptr<widget::iteminspect::Widget> inspector;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::layout::CenterLayout> layout;
};

std::shared_ptr<Screen> New();

}  // namespace screen::shop
