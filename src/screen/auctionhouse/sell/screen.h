#pragma once
// Listing items for auction: the character header, the listing form and the key help. "enter" asks
// for confirmation with the estimate's auctions and tax, and only a "yes" sends the listing.
#include <any>
#include <memory>
#include <string>

#include "core/data/api/auctions.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/auctionstartform/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/help/widget.h"

namespace screen::auctionhouse::sell {

inline const velko::ScreenID& ScreenID = internal::route::AuctionSell;

// The question asked before a listing, in the current language.
std::string ConfirmationMessage(const core::data::api::AuctionPlanResponse& plan, const std::string& itemName);

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] widget::auctionstartform::Widget& Form() { return *auctionStartForm; }

 private:
  void doSubmit();
  bool submit();
  bool updateCharacterInfo();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<widget::auctionstartform::Widget> auctionStartForm;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
};

std::shared_ptr<Screen> New();

}  // namespace screen::auctionhouse::sell
