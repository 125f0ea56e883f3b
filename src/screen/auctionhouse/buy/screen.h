#pragma once
// The auction browser: the filter panel on the left, the loaded auctions on the right. The server
// filters and pages; the client loads page 1, appends pages on "m" and narrows the loaded rows by the
// name search. From the list the player bids ("enter"), buys at the direct-buy price ("b") or inspects
// ("i"); every bid or purchase refreshes the header and reloads page 1.
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/auctions.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/auctionfilter/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/help/widget.h"

namespace screen::auctionhouse::buy {

inline const velko::ScreenID& ScreenID = internal::route::AuctionBuy;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] const velko::widget::widgetlist::Widget<core::data::api::AuctionResponse>& List() const {
    return *auctionList;
  }
  [[nodiscard]] widget::auctionfilter::Widget& Filter() { return *auctionFilter; }
  [[nodiscard]] int Page() const { return page; }
  [[nodiscard]] std::int64_t Total() const { return total; }

 private:
  platform::runtime::Cmd update(const platform::runtime::Msg& msg);
  void updateFocusKeybinds();
  bool loadFilterOptions();
  bool applyFilter(bool report);
  bool reload(const std::string& search, bool report, const core::data::api::AuctionFilter& filter);
  void loadMore();
  void reportCount();
  bool updateCharacterInfo();
  platform::runtime::Cmd openBuyConfirm();
  void placeBid(std::int64_t bid);
  void directBuy();
  void afterAction(const std::string& message);
  [[nodiscard]] bool listFocused() const { return focusManager.TabIndex() == 1; }
  [[nodiscard]] bool searchFocused() const { return auctionFilter->SearchFocused(); }
  [[nodiscard]] int visibleCount() const { return auctionList->VisibleLength(); }

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<widget::auctionfilter::Widget> auctionFilter;
  std::shared_ptr<velko::widget::widgetlist::Widget<core::data::api::AuctionResponse>> auctionList;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::Layout> layout;
  core::data::api::AuctionFilter filter;
  std::string search;
  int page = 0;
  std::int64_t total = 0;
  std::int64_t money = 0;
};

std::shared_ptr<Screen> New();

}  // namespace screen::auctionhouse::buy
