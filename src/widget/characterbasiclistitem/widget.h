#pragma once
// A character in a list: name, race and gender and, when asked for, where the character is. Display
// only; the list moves the cursor and the focus over it.
#include <memory>
#include <string>

#include "core/data/api/account.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::characterbasiclistitem {

struct Data : core::data::api::CharacterBasicResponse {
  bool ShowLocation = false;
};

class Widget : public velko::widget::widgetlist::BaseItem<Data> {
 public:
  using BaseItem::BaseItem;

  // Keeps the width; the height is 5 with the location line, else 4 (the border takes two).
  void Resize(velko::Size size) override;
  std::string Render() override;
  // Its lines whole: a name or place cut ends in "…".
  [[nodiscard]] int GetNeededWidth() const override;
  [[nodiscard]] std::string FilterValue() const override;
};

// The item constructor handed to the generic list.
std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data);

}  // namespace widget::characterbasiclistitem
