#pragma once
// One recipe in the crafting list: what it makes and needs, how long it takes, and the amount to
// craft, moved with the arrow keys or set to the most the character can craft now with "m". The
// ingredients are shown four to a page.
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/activities.h"
#include "platform/runtime/msg.h"
#include "velko/compact.h"
#include "velko/renderable.h"
#include "velko/widget/itempager/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/numericalselector/widget.h"

namespace widget::craftlistitem {

struct Data : core::data::api::RecipeResponse {
  std::int64_t CraftAmount = 0;  // how many times to craft
};

class Widget : public velko::widget::widgetlist::BaseItem<Data>, public velko::Compactable {
 public:
  explicit Widget(Data data);

  // "m" asks the server for the largest craftable amount (a failure changes nothing); the amount
  // keys go to the selector and the page keys to the ingredient pages. Never a command.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  // Keeps the width; always 10 lines high with the frame.
  void Resize(velko::Size size) override;
  std::string Render() override;
  [[nodiscard]] std::string FilterValue() const override;
  // The amount shown follows the new record, and the ingredient page stays within its ingredients.
  void UpdateData(Data d) override;

 private:
  std::shared_ptr<numericalselector::Widget> amountSelector;
  std::shared_ptr<velko::widget::itempager::Widget> ingredientPager;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data);

}  // namespace widget::craftlistitem
