#pragma once
// One stack attached to the mail being written: its count and the item's name in a frame.
#include <memory>
#include <string>

#include "core/data/api/items.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::mailattachmentlistitem {

class Widget : public velko::widget::widgetlist::BaseItem<core::data::api::StackResponse> {
 public:
  using BaseItem::BaseItem;

  // Always 3 lines high: the frame and one line of text.
  void Resize(velko::Size size) override;
  std::string Render() override;
  // The count and the name whole.
  [[nodiscard]] int GetNeededWidth() const override;
  // The list is not filtered.
  [[nodiscard]] std::string FilterValue() const override { return {}; }
};

std::unique_ptr<velko::widget::widgetlist::ListItem<core::data::api::StackResponse>> Constructor(
    const core::data::api::StackResponse& data);

}  // namespace widget::mailattachmentlistitem
