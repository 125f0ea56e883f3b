#include "screen/craft/screen.h"

#include <any>
#include <memory>
#include <utility>
#include <vector>

#include "core/data/api/activities.h"
#include "core/data/api/common.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/route/route.h"
#include "platform/log/log.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "screen/generic/skillgroupedselectionlist/screen.h"
#include "tipwell/tipwell.h"
#include "widget/craftlistitem/widget.h"
#include "widget/skillgrouplistitem/widget.h"

namespace screen::craft {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace item = widget::craftlistitem;
using Group = widget::skillgrouplistitem::Data<item::Data>;

class Screen : public generic::skillgroupedselectionlist::Screen<widget::craftlistitem::Data> {
 public:
  Screen();

  platform::runtime::Cmd OnEnter(const std::any& param) override;

 private:
  void loadCrafts();
  // True when the server started the craft (status 200).
  bool submit();
};

namespace {

// Runs of neighbouring recipes of one skill form a group named as the server names the skill, in
// the server's order. Every item starts at the amount 0.
std::vector<Group> GroupRecipes(const std::vector<api::RecipeResponse>& recipes) {
  return widget::skillgrouplistitem::GroupBySkill<item::Data>(
      recipes, [](const api::RecipeResponse& r) { return r.Skill.Name; });
}

}  // namespace

Screen::Screen() : generic::skillgroupedselectionlist::Screen<item::Data>(quaro::L("Crafts"), item::Constructor) {
  SetLoadDataCallback([this] { loadCrafts(); });
  SetSubmitCallback([this] { return submit(); });
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  rt::Cmd cmd = generic::skillgroupedselectionlist::Screen<item::Data>::OnEnter(param);
  SetTitle(quaro::L("Crafts"));
  tipwell::SwitchContext(internal::route::help::Craft);
  return cmd;
}

void Screen::loadCrafts() {
  auto recipes = internal::helper::FetchSuccess(core::request::CraftGetAvailable());
  if (!recipes) {
    SetStatusError(recipes.error());
    return;
  }
  SetItems(GroupRecipes(*recipes));
}

bool Screen::submit() {
  // Without a selected row (a filter that matched nothing) the amount is 0 as well.
  const item::Data selected = GetSelectedItem();
  if (selected.CraftAmount <= 0) return false;
  auto answer = internal::helper::SendRequest(
      core::request::CraftStart(api::CraftStartBody{.RecipeID = selected.ID, .Amount = selected.CraftAmount}));
  if (!answer) {
    // A start whose answer was lost leaves as a started one does: the dashboard reads the task again.
    return internal::helper::ReportChangeFailure([this](const internal::helper::Error& err) { SetStatusError(err); },
                                                 answer.error(),
                                                 [this, &answer] {
                                                   LeaveWith(internal::route::Dashboard.Carry(answer.error()));
                                                   return true;
                                                 });
  }
  if (answer->StatusCode == 200) return true;
  std::string errors = "null";
  if (const auto* record = std::any_cast<api::ErrorResponse>(&answer->Req.Error.Value)) {
    errors = api::ToJsonText(*record);
  }
  platform::log::Printf("craft start answered with status {}: {}", answer->StatusCode, errors);
  SetStatusError(internal::helper::UnexpectedResponse());
  return false;
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::craft
