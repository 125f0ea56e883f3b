#pragma once
// The recipes the character can craft here, grouped by skill: the player opens a group, sets the
// amount in a recipe's row and starts crafting with enter; a started craft leads back to the screen
// before.
#include <any>
#include <memory>
#include <vector>

#include "core/data/api/activities.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "screen/generic/skillgroupedselectionlist/screen.h"
#include "velko/screen.h"
#include "widget/craftlistitem/widget.h"
#include "widget/skillgrouplistitem/widget.h"

namespace screen::craft {

inline const velko::ScreenID& ScreenID = internal::route::Craft;

// Runs of neighbouring recipes of one skill form a group named as the server names the skill, in
// the server's order. Every item starts at the amount 0.
std::vector<widget::skillgrouplistitem::Data<widget::craftlistitem::Data>> GroupRecipes(
    const std::vector<core::data::api::RecipeResponse>& recipes);

class Screen : public generic::skillgroupedselectionlist::Screen<widget::craftlistitem::Data> {
 public:
  Screen();

  platform::runtime::Cmd OnEnter(const std::any& param) override;

 private:
  void loadCrafts();
  // True when the server started the craft (status 200).
  bool submit();
};

std::shared_ptr<Screen> New();

}  // namespace screen::craft
