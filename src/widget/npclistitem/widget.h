#pragma once
// An NPC in the NPC list: its name over its race, in a frame four rows high.
#include <memory>
#include <string>

#include "core/data/api/world.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::npclistitem {

class Widget : public velko::widget::widgetlist::BaseItem<core::data::api::NpcResponse> {
 public:
  using BaseItem::BaseItem;

  // Keeps the width; always 4 high.
  void Resize(velko::Size size) override;
  std::string Render() override;
  // Its name and race whole.
  [[nodiscard]] int GetNeededWidth() const override;
  // NPCs are not filtered: no text to match.
  [[nodiscard]] std::string FilterValue() const override { return {}; }
};

std::unique_ptr<velko::widget::widgetlist::ListItem<core::data::api::NpcResponse>> Constructor(
    const core::data::api::NpcResponse& data);

}  // namespace widget::npclistitem
