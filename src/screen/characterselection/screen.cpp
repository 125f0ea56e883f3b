/*
 * Lists the account's characters and decides on each entry whether to stay or to forward. It stays
 * after a save failure, after a creation and when coming from the dashboard. Otherwise it forwards
 * to the dashboard when the server names an active character, or to creation when a fresh load is
 * empty. Forwarding is returned as a command whose message Update turns into the screen switch.
 * Choosing a row makes it active on the server before the switch to the dashboard. "esc" opens a
 * yes/no dialog whose answer also comes back through Update; noCharacters, set on entry, goes to
 * creation from OnExit.
 */
#include "screen/characterselection/screen.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/account.h"
#include "core/request/request.h"
#include "internal/context/context.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "screen/dialog/popup/screen.h"
#include "tipwell/tipwell.h"
#include "velko/layout/layout.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/characterbasiclistitem/widget.h"
#include "widget/help/widget.h"
#include "widget/widget.h"

namespace screen::characterselection {

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // A CreatedCharacterParam selects the new character and stays on the list. An internal::helper::Error (a
  // login whose settings could not be saved) is shown, and the screen stays instead of forwarding.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // Drops the cached character and the chat; hands on whether the account has no character (a bool).
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  // False when the list could not be loaded.
  bool loadCharacters();
  bool submit();
  void selectCreated(const CreatedCharacterParam& created, const std::vector<std::uint64_t>& known);

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::widgetlist::Widget<widget::characterbasiclistitem::Data>> list;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  // Left unchanged when coming back from the dashboard, and by a failed load on the save-failure
  // path.
  bool noCharacters = false;
};

namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace api = core::data::api;
namespace row = widget::characterbasiclistitem;
using platform::key::Matches;
using quaro::L;

namespace {

const velko::DialogID& LogoutConfirmDialog = internal::route::dialog::LogoutConfirm;

// Forwarding after entry runs through Update.
struct GotoDashboardMsg {};
struct GotoCharacterCreationMsg {};

// The command only yields the message; Update answers it with the switch.
rt::Cmd gotoDashboardCmd() {
  return []() -> rt::Msg { return GotoDashboardMsg{}; };
}

rt::Cmd gotoCharacterCreationCmd() {
  return []() -> rt::Msg { return GotoCharacterCreationMsg{}; };
}

}  // namespace

Screen::Screen()
    : title(velko::NewSimpleRenderable("")),
      list(velko::widget::widgetlist::New<row::Data>(row::Constructor)),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()) {
  title->Style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  list->SetFilterable(false);
  list->SetMinSize({6, 1});
  list->SetPreferredSize({velko::GetTheme()->Size(internal::theme::SizeMaxContentWidth), 13});
  const auto blank = velko::NewBlankLine();
  auto content =
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 2, title, blank, list, statusMessage, help);
  content->SetGiveWay(widget::GiveWay({}));
  layout = velko::layout::NewCenterLayout(content);
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  tipwell::SwitchContext(internal::route::help::CharacterSelection);
  title->SetValue(L("Character selection"));
  // A message belongs to the visit that caused it, not to the rest of the run.
  statusMessage->Reset();
  // IDs shown before the reload, so selectCreated can tell a new row from an older one of the same
  // name; empty on the first entry.
  std::vector<std::uint64_t> known;
  for (const auto& item : list->GetItems()) known.push_back(item.ID);
  // Loaded before the parameter is read, so every branch below works on the fresh list; a failed
  // load leaves the old rows in place.
  const bool loaded = loadCharacters();

  if (const auto* saveFailed = internal::route::CharacterSelection.Read<internal::helper::Error>(param)) {
    // Forwarded at once, the player would never read which file could not be saved.
    if (loaded) noCharacters = list->Length() == 0;
    statusMessage->SetError(*saveFailed);
    list->FocusFirst();
    return {};
  }

  if (const auto* created = internal::route::CharacterSelection.Read<CreatedCharacterParam>(param);
      created != nullptr && loaded) {
    noCharacters = false;
    selectCreated(*created, known);
    return {};
  }

  // Coming back from the dashboard stays on the list, so forwarding cannot bounce straight back to
  // it.
  if (velko::PreviousScreen == internal::route::Dashboard) {
    list->FocusFirst();
    return {};
  }

  rt::Cmd forward;
  if (list->Length() > 0) {
    noCharacters = false;
    // Only a 200 with a record counts as an active character; any other answer keeps the player on
    // the list with no message.
    auto answer = internal::helper::SendRequest(core::request::CharacterGetActive());
    if (!answer) {
      statusMessage->SetError(answer.error());
    } else if (const auto* active = answer->Record(); answer->StatusCode == 200 && active != nullptr) {
      internal::context::ActiveCharacterID = active->ID;
      forward = gotoDashboardCmd();
    }
  } else if (loaded) {
    noCharacters = true;
    forward = gotoCharacterCreationCmd();
  }
  // A list that could not be loaded says nothing about the account: the error stays on screen.
  list->FocusFirst();
  return forward;
}

std::any Screen::OnExit() {
  internal::context::Reset();
  // Character creation reads this bool to decide whether "esc" logs out instead of going back.
  return internal::route::CharacterCreation.Carry(noCharacters);
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (rt::As<GotoCharacterCreationMsg>(msg) != nullptr) return velko::SwitchScreen(internal::route::CharacterCreation);
  if (rt::As<GotoDashboardMsg>(msg) != nullptr) return velko::SwitchScreen(internal::route::Dashboard);
  if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) {
    // Answers to other dialogs, and a "no", are dropped.
    if (exit->DialogID != LogoutConfirmDialog) return {};
    if (!dialog::popup::AnsweredYes(*exit)) return {};
    internal::context::Logout();
    return velko::SwitchScreen(internal::route::Login);
  }

  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    if (Matches(*key, kb::Quit)) return rt::Quit();
    if (Matches(*key, kb::Help)) {
      tipwell::ShowAll = !tipwell::ShowAll;
      return {};
    }
    // submit makes the row active on the server first; when that fails, the error shows and the
    // list stays.
    if (Matches(*key, kb::Submit)) return submit() ? velko::SwitchScreen(internal::route::Dashboard) : rt::Cmd{};
    if (Matches(*key, kb::KeyN)) return velko::SwitchScreen(internal::route::CharacterCreation);
    if (Matches(*key, kb::KeyU)) return velko::SwitchScreen(internal::route::UserSettings);
    if (Matches(*key, kb::Back))
      return velko::OpenDialog(LogoutConfirmDialog, dialog::popup::NewYesNo(L("Are you sure you want to logout?")));
  }
  (void)list->Update(msg);
  return {};
}

bool Screen::loadCharacters() {
  auto characters = internal::helper::FetchSuccess(core::request::CharacterGetAll());
  // The rows already in the list stay as they were.
  if (!characters) {
    statusMessage->SetError(characters.error());
    return false;
  }
  statusMessage->Reset();
  std::vector<row::Data> rows;
  rows.reserve(characters->size());
  for (const auto& c : *characters) {
    row::Data d;
    // Only the CharacterBasicResponse part of each row is filled; location is shown here.
    static_cast<api::CharacterBasicResponse&>(d) = c;
    d.ShowLocation = true;
    rows.push_back(std::move(d));
  }
  list->SetItems(rows);
  return true;
}

// The new character is the row of that name that was not in the list before, else the first row of that
// name; without one the first row stays selected.
void Screen::selectCreated(const CreatedCharacterParam& created, const std::vector<std::uint64_t>& known) {
  const auto items = list->GetItems();
  int target = -1;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const auto& item = items[static_cast<std::size_t>(i)];
    if (item.FirstName != created.FirstName || item.LastName != created.LastName) continue;
    const bool isNew = std::find(known.begin(), known.end(), item.ID) == known.end();
    // A later new row wins over an earlier match; among known rows only, the first is kept.
    // Example: rows Ann(1), Bob(2), Ann(3) with known {1, 2}: i=0 sets target 0, and i=2 is new
    // and sets 2.
    if (isNew || target < 0) target = i;
  }
  list->FocusFirst();
  // FocusFirst followed by target calls to NextItem lands on row target; with -1 the loop does not
  // run.
  for (int i = 0; i < target; ++i) list->NextItem();
}

bool Screen::submit() {
  const row::Data selected = list->GetSelectedItem();
  // A selection whose ID is 0 is refused without a request.
  if (selected.ID == 0) return false;
  // Any status but 200 comes back as an error and is shown under the list.
  auto answer = internal::helper::SendExpecting(core::request::CharacterSetActive(selected.ID), {200});
  if (!answer) {
    statusMessage->SetError(answer.error());
    return false;
  }
  // Set only once the server has accepted the choice.
  internal::context::ActiveCharacterID = selected.ID;
  return true;
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::characterselection
