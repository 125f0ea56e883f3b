#pragma once
// The activities on offer, grouped by skill: the player opens a group, picks an activity and one of
// its durations, and starts it with enter; a started activity leads back to the screen before.
#include <any>
#include <memory>
#include <vector>

#include "core/data/api/activities.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "screen/generic/skillgroupedselectionlist/screen.h"
#include "velko/screen.h"
#include "widget/activitylistitem/widget.h"
#include "widget/skillgrouplistitem/widget.h"

namespace screen::activity {

inline const velko::ScreenID& ScreenID = internal::route::Activity;

// Runs of neighbouring activities of one skill form a group, in the server's order; skill 0 is
// "General". Every item starts at its first duration.
std::vector<widget::skillgrouplistitem::Data<widget::activitylistitem::Data>> GroupActivities(
    const std::vector<core::data::api::ActivityResponse>& activities);

class Screen : public generic::skillgroupedselectionlist::Screen<widget::activitylistitem::Data> {
 public:
  Screen();

  platform::runtime::Cmd OnEnter(const std::any& param) override;

 private:
  void loadActivities();
  // True when the server took the start.
  bool submit();
};

std::shared_ptr<Screen> New();

}  // namespace screen::activity
