#include "screen/charactersheet/screen.h"

#include <utility>

#include "internal/context/context.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/theme/theme.h"
#include "widget/widget.h"

namespace screen::charactersheet {

namespace rt = platform::runtime;
namespace kb = internal::keybind;

Screen::Screen()
    : title(velko::NewSimpleRenderable("Character")),
      runningTask(widget::runningtask::New()),
      ticker(internal::ticker::New(
          60,
          [this] {
            pendingOutput = rt::Batch({pendingOutput, runningTask->RefreshCurrentCharacterInBackground()});
          })),
      characterInfo(widget::characterinfo::New()),
      characterActiveScript(widget::characteractivescript::New()),
      equipmentSummary(widget::equipmentsummary::New()),
      statsSummary(widget::statssummary::New()),
      skillsSummary(widget::skillssummary::New()),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(velko::theme::StyleTitle);
  statsSkillLayout = velko::layout::NewHBoxFixedRatioLayout(0, 1, 0, {{0.3, statsSummary}, {0.7, skillsSummary}});
  auto content = velko::layout::NewDefinedWidthVerticalLayout(
      35, theme->Size(internal::theme::SizeMaxContentWidth), velko::Size{10, 4}, title, runningTask, characterInfo,
      characterActiveScript, equipmentSummary, statsSkillLayout, statusMessage, help);
  content->SetGiveWay(widget::GiveWay({title, runningTask, characterActiveScript, equipmentSummary, statsSkillLayout}));
  layout = velko::layout::NewCenterLayout(content);
  focusManager.Add(statsSummary.get());
  focusManager.Add(skillsSummary.get());
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::CharacterSheet);
  title->SetValue(quaro::L("Character"));
  statusMessage->Reset();
  // Whatever led here (the inventory, say), "esc" goes to the dashboard.
  velko::SetPreviousScreen(internal::route::Dashboard);
  updateData();
  rt::Cmd output = runningTask->RefreshCurrentCharacter();
  statsSummary->GotoTop();
  skillsSummary->GotoTop();
  focusManager.Focus(0);
  return rt::Batch({runningTask->Init(), ticker.Start(), std::move(output)});
}

void Screen::updateData() {
  auto info = internal::context::RefreshCharacterInfo(false);
  if (!info) {
    statusMessage->SetError(info.error());
    return;
  }
  const bool unreadMail = internal::context::RefreshHaveUnreadMail();
  characterInfo->UpdateData(
      widget::characterinfo::ConvertCharacterInfoResponseToData(info->Info, info->Money, unreadMail));
  characterActiveScript->UpdateData();
  equipmentSummary->UpdateData(info->Info.Equipments);
  statsSummary->UpdateData(info->Info.Stats);
  skillsSummary->UpdateData(info->Info.Skills);
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (auto refreshed = runningTask->TakeRefresh(msg)) return std::move(*refreshed);
  if (rt::As<velko::TickMsg>(msg) != nullptr) {
    auto [handled, next] = ticker.Handle(msg);
    if (!handled) return {};
    return rt::Batch({std::move(next), std::exchange(pendingOutput, rt::Cmd{})});
  }
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    if (platform::key::Matches(*key, kb::Quit)) return rt::Quit();
    if (platform::key::Matches(*key, kb::Back)) return velko::SwitchToPreviousScreen();
    if (platform::key::Matches(*key, kb::KeyI)) return velko::SwitchScreen(internal::route::Inventory);
  }
  (void)focusManager.Update(msg);
  return runningTask->Update(msg);
}

std::shared_ptr<Screen> New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::charactersheet
