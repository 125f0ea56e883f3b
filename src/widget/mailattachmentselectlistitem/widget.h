#pragma once
// One item the player can still attach: its name, how many are left to attach, and the amount chosen
// with the arrow keys.
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/items.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::mailattachmentselectlistitem {

struct Data : core::data::api::ItemResponse {
  std::int64_t Count = 0;   // shareable pieces not attached yet
  std::int64_t Amount = 0;  // chosen, 0 to Count
};

class Widget : public velko::BaseWidget, public velko::BaseFocusable, public velko::widget::widgetlist::ListItem<Data> {
 public:
  explicit Widget(Data data);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Left and right by one, shifted by tens; the amount stays between 0 and Count.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  // Always 4 lines high: the frame and two lines.
  void Resize(velko::Size size) override;
  std::string Render() override;
  [[nodiscard]] std::string FilterValue() const override { return data.Name; }
  [[nodiscard]] Data GetData() const override { return data; }
  void UpdateData(Data d) override { data = std::move(d); }

 private:
  Data data;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data);

}  // namespace widget::mailattachmentselectlistitem
