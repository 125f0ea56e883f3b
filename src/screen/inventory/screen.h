#pragma once
// What the active character carries, one row per item, with the item's details beside the list; the
// player uses and equips items here and, in the second mode that lists the equipped items, takes
// them off. Each action is refused while a task is under way.
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/items.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/layout/center.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/widgetlist/widget.h"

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

namespace screen::inventory {

inline const velko::ScreenID& ScreenID = internal::route::Inventory;

enum class InventoryMode : std::uint8_t {
  Inventory = 0,
  Equipped = 1,
};

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Always starts in the inventory on the first row; the parameter is not read.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] InventoryMode Mode() const { return mode; }

 private:
  void updateCharacterInfo();
  void loadInventory();
  void loadEquippedInventory();
  void updateTUI();
  void useItem(int index, core::data::api::StackResponse& row);
  void reselectGlobalIndex(int index);
  void equipItem(const core::data::api::StackResponse& row);
  void unequipItem(const core::data::api::StackResponse& row);
  void removeItem(int index);
  void updateKeybind(const core::data::api::ItemResponse* item);
  void changeMode();
  bool checkRunningTask();

  InventoryMode mode = InventoryMode::Inventory;
  std::string inventoryTitle;
  std::string equippedTitle;
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::SimpleRenderable> stackCountTitle;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<velko::widget::widgetlist::Widget<core::data::api::StackResponse>> list;
  std::shared_ptr<widget::iteminspect::Widget> inspector;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::layout::CenterLayout> layout;
};

std::shared_ptr<Screen> New();

}  // namespace screen::inventory
