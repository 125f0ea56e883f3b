#pragma once
// An NPC in the NPC list: its name over its race, in a frame four rows high.
#include <memory>
#include <string>

#include "core/data/api/world.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::npclistitem {

class Widget : public velko::BaseWidget,
               public velko::BaseFocusable,
               public velko::widget::widgetlist::ListItem<core::data::api::NpcResponse> {
 public:
  explicit Widget(core::data::api::NpcResponse data);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Keeps the width; always 4 high.
  void Resize(velko::Size size) override;
  std::string Render() override;
  // NPCs are not filtered: no text to match.
  [[nodiscard]] std::string FilterValue() const override { return {}; }
  [[nodiscard]] core::data::api::NpcResponse GetData() const override { return data; }
  void UpdateData(core::data::api::NpcResponse d) override { data = std::move(d); }

 private:
  core::data::api::NpcResponse data;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<core::data::api::NpcResponse>> Constructor(
    const core::data::api::NpcResponse& data);

}  // namespace widget::npclistitem
