#pragma once
// The player's own auctions and the auctions they are winning, side by side. Either can be inspected
// ("i"); an own auction nobody has bid on can be withdrawn ("c") after a question.
#include <any>
#include <memory>

#include "core/data/api/auctions.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/label/widget.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/help/widget.h"

namespace screen::auctionhouse::manage {

inline const velko::ScreenID& ScreenID = internal::route::AuctionManage;

class Screen : public velko::Screen {
 public:
  using List = velko::widget::widgetlist::Widget<core::data::api::AuctionResponse>;

  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] const List& Own() const { return *ownList; }
  [[nodiscard]] const List& Bids() const { return *bidsList; }

 private:
  platform::runtime::Cmd update(const platform::runtime::Msg& msg);
  void updateFocusKeybinds();
  bool loadLists();
  bool load(List& list, bool own);
  void updateLabels();
  bool updateCharacterInfo();
  platform::runtime::Cmd openCancelConfirm();
  void cancelAuction();
  [[nodiscard]] bool ownFocused() const { return focusManager.TabIndex() == 0; }

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<velko::widget::label::Widget> lblOwn;
  std::shared_ptr<List> ownList;
  std::shared_ptr<velko::widget::label::Widget> lblBids;
  std::shared_ptr<List> bidsList;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::Layout> layout;
};

std::shared_ptr<Screen> New();

}  // namespace screen::auctionhouse::manage
