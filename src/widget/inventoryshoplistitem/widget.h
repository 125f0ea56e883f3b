#pragma once
// One row of the merchant's list: an item the merchant sells, or an item of the player's sellable
// inventory with the pieces held, its price and the amount to buy or sell, set with left and right
// (shifted: to the next multiple of ten).
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/items.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::inventoryshoplistitem {

struct Data : core::data::api::ItemResponse {
  std::int64_t Count = 0;   // pieces held; 0 on a buy row
  std::int64_t Amount = 0;  // pieces to buy or sell, never below 0
  bool Buying = false;      // a row of the buy list: shows the buy price
};

class Widget : public velko::BaseWidget, public velko::BaseFocusable, public velko::widget::widgetlist::ListItem<Data> {
 public:
  explicit Widget(Data data);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // The amount keys; a raise stops at Count when Count is above 0. Never a command.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  // Always 4 lines high: the frame and two lines of content.
  void Resize(velko::Size size) override;
  std::string Render() override;
  [[nodiscard]] std::string FilterValue() const override { return data.Name; }
  [[nodiscard]] Data GetData() const override { return data; }
  void UpdateData(Data d) override { data = std::move(d); }

 private:
  Data data;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data);

}  // namespace widget::inventoryshoplistitem
