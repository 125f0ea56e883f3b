#pragma once
// One item of a bank screen list, all its stacks merged: name, stacks merged, pieces in total and
// the amount to move to the other side, set with left and right (shifted: to the next multiple of
// ten), never beyond the pieces held.
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/items.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::inventorygroupedlistitem {

struct Data : core::data::api::ItemResponse {
  std::int64_t StackCount = 0;  // stacks merged into the row
  std::int64_t Count = 0;       // pieces over those stacks
  std::int64_t Amount = 0;      // pieces to move, between 0 and Count
};

class Widget : public velko::BaseWidget, public velko::BaseFocusable, public velko::widget::widgetlist::ListItem<Data> {
 public:
  explicit Widget(Data data);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // The amount keys. Never a command.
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

}  // namespace widget::inventorygroupedlistitem
