#pragma once
// One script in the script list: name and description on the left, whose it is or whether it is
// private on the right, and "Active" on the character's active script. Display only.
#include <memory>
#include <string>

#include "core/data/api/scripts.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::scriptexplorerlistitem {

using Data = core::data::api::ScriptBasicResponse;

class Widget : public velko::widget::widgetlist::BaseItem<Data> {
 public:
  using BaseItem::BaseItem;

  // Keeps the width; always 4 lines high, whatever height the list offers.
  void Resize(velko::Size size) override;
  std::string Render() override;
  // Each column's lines whole, a blank between the columns.
  [[nodiscard]] int GetNeededWidth() const override;
  // Name, one blank, description.
  [[nodiscard]] std::string FilterValue() const override;

 private:
  [[nodiscard]] std::string owner() const;
  [[nodiscard]] bool active() const;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data);

}  // namespace widget::scriptexplorerlistitem
