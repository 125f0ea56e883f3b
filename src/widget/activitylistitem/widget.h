#pragma once
// One activity in the activities list: name, description, skill, cost and the durations on offer,
// of which the player picks one with left and right before starting it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/data/api/activities.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::activitylistitem {

struct Data : core::data::api::ActivityResponse {
  // Position of the chosen duration in Duration.Durations.
  std::int64_t DurationIndex = 0;
};

// The duration to start with: the chosen one when there are several (an index out of range is
// brought back into the list), the only one otherwise; none when the activity offers none.
std::optional<core::data::api::DurationResponse> ChosenDuration(const Data& data);

class Widget : public velko::widget::widgetlist::BaseItem<Data> {
 public:
  using BaseItem::BaseItem;

  // Left and right move the duration choice within the durations; never a command.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  // Keeps the width; always 6 lines high with the frame.
  void Resize(velko::Size size) override;
  std::string Render() override;
  [[nodiscard]] std::string FilterValue() const override;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data);

}  // namespace widget::activitylistitem
