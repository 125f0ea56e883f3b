#include "screen/characterlocationlist/screen.h"

#include <vector>

#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"

namespace screen::characterlocationlist {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace item = widget::characterbasiclistitem;

Screen::Screen() : generic::selectionlist::Screen<item::Data>(quaro::L("Characters around you"), item::Constructor) {
  SetLoadDataCallback([this] { loadData(); });
  SetSubmitCallback([this] { return submit(); });
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  rt::Cmd cmd = generic::selectionlist::Screen<item::Data>::OnEnter(param);
  SetTitle(quaro::L("Characters around you"));
  tipwell::SwitchContext(internal::route::help::FilterSelectionListBasic);
  // Back from the inspector, "esc" still leads home.
  velko::SetPreviousScreen(internal::route::Dashboard);
  return cmd;
}

std::any Screen::OnExit() {
  if (!selectedCharacter) return {};
  return internal::route::CharacterInspector.Carry(selectedCharacter->ID);
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (platform::key::MatchesMsg(msg, internal::keybind::KeyN) &&
      GetFilteringState() != velko::widget::widgetlist::FilterState::Filtering) {
    return velko::SwitchScreen(internal::route::MailEditor);
  }
  return generic::selectionlist::Screen<item::Data>::Update(msg);
}

void Screen::loadData() {
  auto characters = internal::helper::FetchSuccess<std::vector<api::CharacterBasicWithActivityResponse>>(
      core::request::LocationGetCharacters());
  if (!characters) {
    SetStatusError(characters.error());
    return;
  }
  std::vector<item::Data> rows;
  rows.reserve(characters->size());
  for (const auto& c : *characters) {
    item::Data row;
    static_cast<api::CharacterBasicResponse&>(row) = static_cast<const api::CharacterBasicResponse&>(c);
    row.ShowLocation = false;
    rows.push_back(std::move(row));
  }
  SetItems(rows);
}

bool Screen::submit() {
  SetSubmitScreenID(internal::route::CharacterInspector);
  selectedCharacter = GetSelectedItem();
  return true;
}

std::shared_ptr<Screen> New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::characterlocationlist
