#pragma once
// One inventory stack in a list: the item's name on the left; on the right how many pieces are held
// and how many stacks they fill. Display only; the list moves the cursor and the focus over it.
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/items.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::inventorylistitem {

// The stacks that count pieces fill; a stack limit below 1 counts as one piece per stack.
std::int64_t StackCount(std::int64_t count, std::int64_t maxStackCount);

class Widget : public velko::widget::widgetlist::BaseItem<core::data::api::StackResponse> {
 public:
  explicit Widget(core::data::api::StackResponse data);

  // Always 3 lines high: the frame and one line of content.
  void Resize(velko::Size size) override;
  std::string Render() override;
  // The name whole beside its count, a blank between them.
  [[nodiscard]] int GetNeededWidth() const override;
  // Name, a blank, the description and, for equipment, the slot's name right after it.
  [[nodiscard]] std::string FilterValue() const override;
  void UpdateData(core::data::api::StackResponse d) override;
  [[nodiscard]] std::int64_t GetStackCount() const { return stackCount; }

 private:
  std::int64_t stackCount = 0;
};

// The item constructor handed to the generic list.
std::unique_ptr<velko::widget::widgetlist::ListItem<core::data::api::StackResponse>> Constructor(
    const core::data::api::StackResponse& data);

}  // namespace widget::inventorylistitem
