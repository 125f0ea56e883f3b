#include "screen/activity/screen.h"

#include <any>
#include <memory>
#include <utility>
#include <vector>

#include "core/data/api/activities.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "screen/generic/skillgroupedselectionlist/screen.h"
#include "tipwell/tipwell.h"
#include "widget/activitylistitem/widget.h"
#include "widget/skillgrouplistitem/widget.h"

namespace screen::activity {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace item = widget::activitylistitem;
using Group = widget::skillgrouplistitem::Data<item::Data>;

class Screen : public generic::skillgroupedselectionlist::Screen<widget::activitylistitem::Data> {
 public:
  Screen();

  platform::runtime::Cmd OnEnter(const std::any& param) override;

 private:
  void loadActivities();
  // True when the server took the start.
  bool submit();
};

namespace {

// Runs of neighbouring activities of one skill form a group, in the server's order; skill 0 is
// "General". Every item starts at its first duration.
std::vector<Group> GroupActivities(const std::vector<api::ActivityResponse>& activities) {
  return widget::skillgrouplistitem::GroupBySkill<item::Data>(
      activities, [](const api::ActivityResponse& a) { return a.Skill.ID == 0 ? quaro::L("General") : a.Skill.Name; });
}

}  // namespace

Screen::Screen() : generic::skillgroupedselectionlist::Screen<item::Data>(quaro::L("Activities"), item::Constructor) {
  SetLoadDataCallback([this] { loadActivities(); });
  SetSubmitCallback([this] { return submit(); });
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  rt::Cmd cmd = generic::skillgroupedselectionlist::Screen<item::Data>::OnEnter(param);
  SetTitle(quaro::L("Activities"));
  tipwell::SwitchContext(internal::route::help::FilterSelectionListIncDec);
  return cmd;
}

void Screen::loadActivities() {
  auto activities = internal::helper::FetchSuccess(core::request::ActivityGetAvailable());
  if (!activities) {
    SetStatusError(activities.error());
    return;
  }
  SetItems(GroupActivities(*activities));
}

bool Screen::submit() {
  const item::Data selected = GetSelectedItem();
  // Without a selected row (a filter that matched nothing) the record is empty and, like an activity
  // offering no duration, has nothing to start.
  const auto duration = item::ChosenDuration(selected);
  if (!duration) return false;
  // Only 200 or 201 say a task was started; another status leaves the player here to try again.
  auto answer = internal::helper::SendExpecting(
      core::request::ActivityStart(api::ActivityStartBody{.ActivityID = selected.ID, .DurationID = duration->ID}));
  if (!answer) {
    // A start whose answer was lost leaves as a started one does: the dashboard reads the task again.
    return internal::helper::ReportChangeFailure([this](const internal::helper::Error& err) { SetStatusError(err); },
                                                 answer.error(),
                                                 [this, &answer] {
                                                   LeaveWith(internal::route::Dashboard.Carry(answer.error()));
                                                   return true;
                                                 });
  }
  return true;
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::activity
