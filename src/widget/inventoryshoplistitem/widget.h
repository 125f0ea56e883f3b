#pragma once
// One row of the merchant's list: an item the merchant sells, or an item of the player's sellable
// inventory with the pieces held, its price and the amount to buy or sell, set with left and right
// (shifted: to the next multiple of ten).
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/data/api/items.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/amountlistitem/widget.h"

namespace widget::inventoryshoplistitem {

struct Data : core::data::api::ItemResponse {
  std::int64_t Count = 0;   // pieces held; 0 on a buy row
  std::int64_t Amount = 0;  // pieces to buy or sell, never below 0
  bool Buying = false;      // a row of the buy list: shows the buy price
};

class Widget : public amountlistitem::Widget<Data> {
 public:
  using amountlistitem::Widget<Data>::Widget;

 protected:
  // A raise stops at Count when Count is above 0. A buy row holds nothing (Count 0): the server, not
  // the row, limits a purchase.
  [[nodiscard]] std::int64_t maxAmount() const override {
    return data.Count > 0 ? data.Count : std::numeric_limits<std::int64_t>::max();
  }
  [[nodiscard]] std::string leftText() const override;
  [[nodiscard]] std::string rightText() const override;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data);

}  // namespace widget::inventoryshoplistitem
