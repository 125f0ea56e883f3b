#pragma once
// A journey by relay in the travel list: the direct row's block with the price beside the duration.
#include <memory>
#include <string>

#include "core/data/api/world.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/travellistitem/widget.h"

namespace widget::travelrelaylistitem {

class Widget : public travellistitem::Row<core::data::api::TravelRelayResponse> {
 public:
  using Row::Row;

 private:
  [[nodiscard]] std::string rightCell() const override;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<core::data::api::TravelRelayResponse>> Constructor(
    const core::data::api::TravelRelayResponse& relay);

}  // namespace widget::travelrelaylistitem
