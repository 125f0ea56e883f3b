#pragma once
// The characters at the active character's location: "enter" inspects the chosen one, "n" starts
// an empty mail, "esc" always goes to the dashboard.
#include <any>
#include <memory>
#include <optional>

#include "core/data/api/account.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "screen/generic/selectionlist/screen.h"
#include "velko/screen.h"
#include "widget/characterbasiclistitem/widget.h"

namespace screen::characterlocationlist {

inline const velko::ScreenID& ScreenID = internal::route::CharacterLocationList;

class Screen : public generic::selectionlist::Screen<widget::characterbasiclistitem::Data> {
 public:
  Screen();

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // The chosen character's ID (std::uint64_t), or nothing before the first choice.
  std::any OnExit() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  void loadData();
  bool submit();

  std::optional<core::data::api::CharacterBasicResponse> selectedCharacter;
};

std::shared_ptr<Screen> New();

}  // namespace screen::characterlocationlist
