#include "screen/craft/screen.h"

#include <utility>

#include "core/data/api/common.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/route/route.h"
#include "platform/log/log.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"

namespace screen::craft {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace item = widget::craftlistitem;
using Group = widget::skillgrouplistitem::Data<item::Data>;

std::vector<Group> GroupRecipes(const std::vector<api::RecipeResponse>& recipes) {
  return widget::skillgrouplistitem::GroupBySkill<item::Data>(
      recipes, [](const api::RecipeResponse& r) { return r.Skill.Name; });
}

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
  auto recipes = internal::helper::FetchSuccess<std::vector<api::RecipeResponse>>(core::request::CraftGetAvailable());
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
    SetStatusError(answer.error());
    return false;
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

std::shared_ptr<Screen> New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::craft
