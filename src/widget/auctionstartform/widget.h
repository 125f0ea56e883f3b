#pragma once
// What the player puts up for auction: a stack picked from the inventory, the quantity, the size of
// one auction's stack, the unit start and direct-buy prices and the duration. It shows a stack's
// prices and, while the inputs are complete and valid, the server's estimate of the auctions and the
// tax. It never lists anything itself: the host reads the estimate and sends the listing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/auctions.h"
#include "core/data/api/items.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/widget/label/widget.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/textinput/widget.h"
#include "widget/button/widget.h"
#include "widget/multivalueselector/widget.h"

namespace widget::auctionstartform {

inline const velko::DialogID& ItemPickerDialogID = internal::route::dialog::SelectItem;

// A decimal whole number with an optional sign; anything else is 0; beyond 64 bits the nearest limit.
std::int64_t ReadNumber(const std::string& text);

class Widget : public velko::BaseWidget, public velko::BaseFocusable {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Empties the form and sets the labels and placeholders in the current language.
  platform::runtime::Cmd Init() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  // No item, every value 0, 72 hours, the focus on the item button.
  void Reset();

  [[nodiscard]] const core::data::api::AuctionStartBody& GetData() const { return data; }
  [[nodiscard]] const std::string& GetItemName() const { return itemName; }
  // The plan of the current inputs, when the server gave one.
  [[nodiscard]] const std::optional<core::data::api::AuctionPlanResponse>& GetEstimate() const { return estimate; }
  // The listing the estimate was made for; the only body the host may send.
  [[nodiscard]] const core::data::api::AuctionStartBody& GetEstimatedData() const { return estimated; }

  void Resize(velko::Size size) override;
  std::string Render() override;
  // At least its controls and status; at most everything, captions and spacing included.
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;
  [[nodiscard]] int GetPreferredContentHeight() const override;
  // Every caption and field whole, so that the side margins around it make way before they are cut.
  [[nodiscard]] int GetNeededWidth() const override;
  // Its form's, at the width inside its frame.
  [[nodiscard]] velko::Heights HeightsAt(int width) const override;

  // Opens the item picker over the host (a screen-level dialog).
  std::function<platform::runtime::Cmd()> OpenPicker;

  [[nodiscard]] std::string StackStartPrice() const { return tiStackStartPrice->Value(); }
  [[nodiscard]] std::string StackBuyPrice() const { return tiStackBuyPrice->Value(); }
  [[nodiscard]] std::string StatusText() const { return statusText; }

 private:
  void loadDurations();
  void updateData();
  // False when a stack price leaves the 64-bit range.
  bool autoCalculateFields();
  void updateEstimation(bool pricesFit);
  void itemSelected(const core::data::api::StackResponse& stack);
  void setStatus(std::string text, velko::widget::statusmessage::MessageType kind);

  std::shared_ptr<button::Widget> btSelectItem;
  std::shared_ptr<velko::widget::label::Widget> lblTotalSellQty;
  std::shared_ptr<velko::widget::label::Widget> lblStackSize;
  std::shared_ptr<velko::widget::textinput::Widget> tiTotalSellQty;
  std::shared_ptr<velko::widget::textinput::Widget> tiSellStackSize;
  std::shared_ptr<velko::widget::label::Widget> lblStartPrice;
  std::shared_ptr<velko::widget::textinput::Widget> tiUnitStartPrice;
  std::shared_ptr<velko::widget::textinput::Widget> tiStackStartPrice;
  std::shared_ptr<velko::widget::label::Widget> lblBuyPrice;
  std::shared_ptr<velko::widget::textinput::Widget> tiUnitBuyPrice;
  std::shared_ptr<velko::widget::textinput::Widget> tiStackBuyPrice;
  std::shared_ptr<multivalueselector::Widget<core::data::api::AuctionDuration>> mvsDuration;
  std::shared_ptr<velko::widget::label::Widget> lblUnit;
  std::shared_ptr<velko::widget::label::Widget> lblStack;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  velko::FocusManager focusManager;
  core::data::api::AuctionStartBody data;
  std::string itemName;
  std::optional<core::data::api::AuctionPlanResponse> estimate;
  // The inputs of the last estimate request, sent or not answered; asked again only when they change.
  std::optional<core::data::api::AuctionStartBody> lastAsked;
  core::data::api::AuctionStartBody estimated;
  std::string statusText;
  std::shared_ptr<velko::layout::VBoxLayout> layout;
};

std::shared_ptr<Widget> New();

}  // namespace widget::auctionstartform
