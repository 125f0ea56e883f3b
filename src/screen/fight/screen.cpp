#include "screen/fight/screen.h"

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/api/common.h"
#include "core/request/request.h"
#include "internal/context/context.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/log/log.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "screen/dialog/fightinspector/screen.h"
#include "screen/generic/selectionlist/screen.h"
#include "tipwell/tipwell.h"
#include "velko/renderable.h"
#include "widget/characteractivescript/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/fightlistitem/widget.h"
#include "widget/widget.h"

namespace screen::fight {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace item = widget::fightlistitem;
namespace kb = internal::keybind;
using Base = generic::selectionlist::Screen<item::Data>;

class Screen : public generic::selectionlist::Screen<widget::fightlistitem::Data> {
 public:
  Screen();

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  Screen(std::shared_ptr<widget::characterinfo::Widget> info,
         std::shared_ptr<widget::characteractivescript::Widget> activeScript);

  void updateData();
  void loadFights();
  bool submit();

  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<widget::characteractivescript::Widget> characterActiveScript;
};

namespace {
const tipwell::KeymapContext& HelpContext = internal::route::help::FightList;
}  // namespace

Screen::Screen() : Screen(widget::characterinfo::New(), widget::characteractivescript::New()) {}

Screen::Screen(std::shared_ptr<widget::characterinfo::Widget> info,
               std::shared_ptr<widget::characteractivescript::Widget> activeScript)
    : Base(quaro::L("Fights"), item::Constructor, {}, {}, std::vector<velko::RenderablePtr>{info, activeScript}),
      characterInfo(std::move(info)),
      characterActiveScript(std::move(activeScript)) {
  SetLoadDataCallback([this] { loadFights(); });
  SetSubmitCallback([this] { return submit(); });
  // Its own minimum holds the filter line, one whole fight and the page dots inside the list's frame.
  list->SetMinSize(velko::Size{6, 1});
  // In a short window the active script goes first, then the character's header, then the title; the list, the
  // status line and the key help stay. Kept, the header shrinks toward its name line (its bars are decoration) and
  // the script's description is content, cut with "↓" before the script goes.
  auto giveWay = widget::GiveWay({characterActiveScript, characterInfo, title});
  SetGiveWay(std::move(giveWay));
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  (void)Base::OnEnter(param);
  SetTitle(quaro::L("Fights"));
  // Also after a visit to the history, "esc" and a started fight lead home.
  velko::SetPreviousScreen(internal::route::Dashboard);
  tipwell::SwitchContext(HelpContext);
  updateData();
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  rt::Cmd cmd = Base::Update(msg);
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    if (GetFilteringState() != velko::widget::widgetlist::FilterState::Filtering) {
      if (platform::key::Matches(*key, kb::KeyI)) {
        return velko::OpenDialog(dialog::fightinspector::DialogID,
                                 dialog::fightinspector::New(GetSelectedItem().Actors));
      }
      if (platform::key::Matches(*key, kb::KeyH)) return velko::SwitchScreen(internal::route::FightHistory);
    }
  } else if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) {
    if (exit->DialogID == dialog::fightinspector::DialogID) tipwell::SwitchContext(HelpContext);
  }
  return cmd;
}

void Screen::updateData() {
  auto info = internal::context::RefreshCharacterInfo(false);
  if (!info) {
    SetStatusError(info.error());
    return;
  }
  const bool unreadMail = internal::context::RefreshHaveUnreadMail();
  characterInfo->UpdateData(
      widget::characterinfo::ConvertCharacterInfoResponseToData(info->Info, info->Money, unreadMail));
  characterActiveScript->UpdateData();
}

void Screen::loadFights() {
  auto fights = internal::helper::FetchSuccess(core::request::FightGetAvailable());
  if (!fights) {
    SetStatusError(fights.error());
    return;
  }
  std::vector<item::Data> rows;
  rows.reserve(fights->size());
  for (auto& composition : *fights) {
    item::Data row;
    static_cast<api::FightCompositionResponse&>(row) = std::move(composition);
    row.Amount = 1;
    rows.push_back(std::move(row));
  }
  SetItems(rows);
}

bool Screen::submit() {
  const item::Data selected = GetSelectedItem();
  auto answer =
      internal::helper::SendRequest(core::request::FightStart({.ID = selected.ID, .Amount = selected.Amount}));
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
  // Let through without a message, yet no fight was started: the player must not think it was. The
  // log keeps the error record the answer came with ("null" when it carried none).
  std::string record = "null";
  if (const auto* errors = std::any_cast<api::ErrorResponse>(&answer->Req.Error.Value)) {
    record = api::ToJsonText(*errors);
  }
  platform::log::Printf("fight start answered status {} without an error message: {}", answer->StatusCode, record);
  SetStatusError(internal::helper::UnexpectedResponse());
  return false;
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::fight
