/*
 * Lists the characters at the active character's location through the generic selection list. The
 * base screen gets its rows from loadData and its choice from submit, both given as callbacks.
 * submit keeps the chosen row and points the base's submit target at the inspector, and OnExit
 * then carries that row's ID to it. Update takes the mail key only while the list is not
 * filtering, so an "n" typed into the filter still reaches the base.
 */
#include "screen/characterlocationlist/screen.h"

#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "core/data/api/account.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "screen/generic/selectionlist/screen.h"
#include "tipwell/tipwell.h"
#include "widget/characterbasiclistitem/widget.h"

namespace screen::characterlocationlist {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace item = widget::characterbasiclistitem;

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

Screen::Screen() : generic::selectionlist::Screen<item::Data>(quaro::L("Characters around you"), item::Constructor) {
  SetLoadDataCallback([this] { loadData(); });
  SetSubmitCallback([this] { return submit(); });
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  // The base's entry command is kept and returned after the title, help context and previous
  // screen are set.
  rt::Cmd cmd = generic::selectionlist::Screen<item::Data>::OnEnter(param);
  SetTitle(quaro::L("Characters around you"));
  tipwell::SwitchContext(internal::route::help::FilterSelectionListBasic);
  // Back from the inspector, "esc" still leads home.
  velko::SetPreviousScreen(internal::route::Dashboard);
  return cmd;
}

std::any Screen::OnExit() {
  // Without a choice the inspector receives an empty value, which its OnEnter treats as no ID and
  // goes straight back.
  if (!selectedCharacter) return {};
  return internal::route::CharacterInspector.Carry(selectedCharacter->ID);
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  // While filtering, "n" is text for the filter, so it falls through to the base.
  if (platform::key::MatchesMsg(msg, internal::keybind::KeyN) &&
      GetFilteringState() != velko::widget::widgetlist::FilterState::Filtering) {
    return velko::SwitchScreen(internal::route::MailEditor);
  }
  return generic::selectionlist::Screen<item::Data>::Update(msg);
}

void Screen::loadData() {
  auto characters = internal::helper::FetchSuccess(core::request::LocationGetCharacters());
  if (!characters) {
    SetStatusError(characters.error());
    return;
  }
  std::vector<item::Data> rows;
  rows.reserve(characters->size());
  for (const auto& c : *characters) {
    item::Data row;
    // Only the CharacterBasicResponse part of each row is copied in; the location column is
    // switched off.
    static_cast<api::CharacterBasicResponse&>(row) = static_cast<const api::CharacterBasicResponse&>(c);
    row.ShowLocation = false;
    rows.push_back(std::move(row));
  }
  SetItems(rows);
}

bool Screen::submit() {
  SetSubmitScreenID(internal::route::CharacterInspector);
  // The selected row is cut back to its CharacterBasicResponse part when stored.
  selectedCharacter = GetSelectedItem();
  return true;
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::characterlocationlist
