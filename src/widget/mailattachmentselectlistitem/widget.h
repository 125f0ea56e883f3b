#pragma once
// One item the player can still attach: its name, how many are left to attach, and the amount chosen
// with the arrow keys.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/items.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/amountlistitem/widget.h"

namespace widget::mailattachmentselectlistitem {

struct Data : core::data::api::ItemResponse {
  std::int64_t Count = 0;   // shareable pieces not attached yet
  std::int64_t Amount = 0;  // chosen, 0 to Count
};

class Widget : public amountlistitem::Widget<Data> {
 public:
  using amountlistitem::Widget<Data>::Widget;

 protected:
  [[nodiscard]] std::int64_t maxAmount() const override { return std::max<std::int64_t>(data.Count, 0); }
  [[nodiscard]] std::string leftText() const override { return data.Name; }
  [[nodiscard]] std::string rightText() const override;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data);

}  // namespace widget::mailattachmentselectlistitem
