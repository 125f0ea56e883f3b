#pragma once
// One item of a bank screen list, all its stacks merged: name, stacks merged, pieces in total and
// the amount to move to the other side, set with left and right (shifted: to the next multiple of
// ten), never beyond the pieces held.
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/items.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/amountlistitem/widget.h"

namespace widget::inventorygroupedlistitem {

struct Data : core::data::api::ItemResponse {
  std::int64_t StackCount = 0;  // stacks merged into the row
  std::int64_t Count = 0;       // pieces over those stacks
  std::int64_t Amount = 0;      // pieces to move, between 0 and Count
};

class Widget : public amountlistitem::Widget<Data> {
 public:
  using amountlistitem::Widget<Data>::Widget;
  std::string Render() override;

 protected:
  [[nodiscard]] std::int64_t maxAmount() const override { return data.Count; }
  [[nodiscard]] std::string leftText() const override;
  [[nodiscard]] std::string rightText() const override;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data);

}  // namespace widget::inventorygroupedlistitem
