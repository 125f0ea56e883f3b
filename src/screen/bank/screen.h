#pragma once
// The bank of a location: the character's inventory and the bank's content side by side, one row per
// item, and "t" moves the chosen amount of the selected item from the focused side to the other.
// Without an account the screen first offers to open one; with one it also sells rank upgrades.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/data/api/items.h"
#include "internal/helper/request.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/inventorygroupedlistitem/widget.h"

namespace velko::widget::statusmessage {
class Widget;
}
namespace widget::help {
class Widget;
}

namespace screen::bank {

inline const velko::ScreenID& ScreenID = internal::route::Bank;
inline const velko::DialogID& BuyAccountDialogID = internal::route::dialog::BuyAccount;
inline const velko::DialogID& BuyUpgradeDialogID = internal::route::dialog::BuyUpgrade;
inline constexpr std::int64_t AccountPrice = 5000;
inline constexpr std::int64_t UpgradePricePerRank = 10000;

// The bank's heading on one line: its name, then its rank and stack size, which give way whole (the
// rank first) where the column is too narrow for all of it, so the list below keeps its place.
class Heading : public velko::SimpleRenderable {
 public:
  Heading() : SimpleRenderable("") {}
  void SetPieces(std::vector<platform::style::Piece> p);
  std::string Render() override;
  // One line, as wide as the name alone at the least and the whole heading at best.
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;

 private:
  std::vector<platform::style::Piece> pieces;
};

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // The failure of an account opening (an internal::helper::Error) for the dashboard, else nothing.
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] bool HasAccount() const { return existingAccount; }
  [[nodiscard]] std::int64_t UpgradeRank() const { return currentUpgradeRank; }
  [[nodiscard]] int FocusIndex() const { return focusManager.TabIndex(); }

 private:
  using Row = widget::inventorygroupedlistitem::Data;
  using List = velko::widget::widgetlist::Widget<Row>;

  void enterAccount();
  bool openBankAccount();
  void loadInventory();
  void loadBankAccount();
  void updateBankTitle(const core::data::api::BankAccountResponse& account);
  void transferItem();
  void buyUpgrade();
  platform::runtime::Cmd askUpgrade();
  [[nodiscard]] velko::widget::widgetlist::FilterState currentListFilterState() const;

  bool existingAccount = false;
  std::int64_t currentUpgradeRank = 0;
  std::optional<internal::helper::Error> errMsg;
  std::shared_ptr<velko::SimpleRenderable> characterInventoryTitle;
  std::shared_ptr<List> characterInventoryList;
  std::shared_ptr<Heading> bankInventoryTitle;
  std::shared_ptr<List> bankInventoryList;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::layout::CenterLayout> layout;
};

std::shared_ptr<Screen> New();

}  // namespace screen::bank
