/*
 * Supplies the relay row's right cell and the factory the list calls to build one row per relay
 * response.
 */
#include "widget/travelrelaylistitem/widget.h"

#include "internal/helper/format.h"

namespace widget::travelrelaylistitem {

namespace api = core::data::api;

std::string Widget::rightCell() const {
  // The price is printed with std::to_string, so it has no digit grouping, and is followed by the
  // currency sign.
  return internal::helper::HoursDecFormat(data.Duration) + " • " + std::to_string(data.Price) + "Ǥ";
}

std::unique_ptr<velko::widget::widgetlist::ListItem<api::TravelRelayResponse>> Constructor(
    const api::TravelRelayResponse& relay) {
  return std::make_unique<Widget>(relay);
}

}  // namespace widget::travelrelaylistitem
