/*
 * Shows the active character from the context, reloaded on every entry, and keeps its running task
 * current with a ticker. Each tick's callback adds the widget's background refresh to
 * pendingOutput, and Update returns it batched with the ticker's next command. The refresh's
 * answer comes back as a message that TakeRefresh claims before anything else sees it. Keys quit,
 * go back (to the dashboard, set on entry) or open the inventory; every other message goes to the
 * focus manager and then to the running task widget.
 */
#include "screen/charactersheet/screen.h"

#include <any>
#include <memory>
#include <utility>

#include "internal/context/context.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "internal/ticker/ticker.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/characteractivescript/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/equipmentsummary/widget.h"
#include "widget/help/widget.h"
#include "widget/runningtask/widget.h"
#include "widget/skillssummary/widget.h"
#include "widget/statssummary/widget.h"
#include "widget/widget.h"

namespace screen::charactersheet {

namespace rt = platform::runtime;
namespace kb = internal::keybind;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The parameter is ignored.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  // Read-only accessors for the detail functions below.
  [[nodiscard]] const internal::ticker::Ticker& Ticker() const { return ticker; }
  [[nodiscard]] const velko::FocusManager& Focus() const { return focusManager; }
  [[nodiscard]] const widget::statssummary::Widget& Stats() const { return *statsSummary; }
  [[nodiscard]] const widget::skillssummary::Widget& Skills() const { return *skillsSummary; }

 private:
  void updateData();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::runningtask::Widget> runningTask;
  internal::ticker::Ticker ticker;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<widget::characteractivescript::Widget> characterActiveScript;
  std::shared_ptr<widget::equipmentsummary::Widget> equipmentSummary;
  std::shared_ptr<widget::statssummary::Widget> statsSummary;
  std::shared_ptr<widget::skillssummary::Widget> skillsSummary;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::Layout> statsSkillLayout;
  std::shared_ptr<velko::Layout> layout;
  // The terminal output of a tick's task refresh, returned with the next tick.
  platform::runtime::Cmd pendingOutput;
};

Screen::Screen()
    : title(velko::NewSimpleRenderable("Character")),
      runningTask(widget::runningtask::New()),
      ticker(internal::ticker::New(
          60,
          [this] {
            // Added to what is already pending rather than replacing it, so nothing queued is lost
            // before the next tick sends it.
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
  // Stats and skills share one row, weighted 0.3 to 0.7.
  statsSkillLayout = velko::layout::NewHBoxFixedRatioLayout(0, 1, 0, {{0.3, statsSummary}, {0.7, skillsSummary}});
  auto content = velko::layout::NewDefinedWidthVerticalLayout(
      35, theme->Size(internal::theme::SizeMaxContentWidth), velko::Size{10, 4}, title, runningTask, characterInfo,
      characterActiveScript, equipmentSummary, statsSkillLayout, statusMessage, help);
  // The header shrinks toward its name line rather than hide stats and skills, not to bring back the boxes that
  // went before them; it grows back once they show every line they hold.
  auto giveWay = widget::GiveWay({title, runningTask, characterActiveScript, equipmentSummary, statsSkillLayout});
  content->SetGiveWay(std::move(giveWay));
  layout = velko::layout::NewCenterLayout(content);
  // The order added is the tab order: stats at index 0, skills at 1.
  focusManager.Add(statsSummary.get());
  focusManager.Add(skillsSummary.get());
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::CharacterSheet);
  title->SetValue(quaro::L("Character"));
  statusMessage->Reset();
  // Whatever led here (the inventory, say), "esc" goes to the dashboard.
  velko::SetPreviousScreen(internal::route::Dashboard);
  // A failed load shows only the error and leaves the widgets holding the previous entry's data.
  updateData();
  // The first refresh goes out with the entry batch instead of waiting for the first tick.
  rt::Cmd output = runningTask->RefreshCurrentCharacter();
  // Both summaries scroll back to the top and focus returns to stats, so an entry never opens
  // halfway down a list.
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
  // Asked only after the character info has loaded.
  const bool unreadMail = internal::context::RefreshHaveUnreadMail();
  characterInfo->UpdateData(
      widget::characterinfo::ConvertCharacterInfoResponseToData(info->Info, info->Money, unreadMail));
  characterActiveScript->UpdateData();
  equipmentSummary->UpdateData(info->Info.Equipments);
  statsSummary->UpdateData(info->Info.Stats);
  skillsSummary->UpdateData(info->Info.Skills);
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  // The reply to a background refresh is consumed here and reaches nothing else.
  if (auto refreshed = runningTask->TakeRefresh(msg)) return std::move(*refreshed);
  if (rt::As<velko::TickMsg>(msg) != nullptr) {
    auto [handled, next] = ticker.Handle(msg);
    // Ticks this ticker does not handle are dropped, not passed on to the widgets.
    if (!handled) return {};
    // exchange empties pendingOutput, so the same output is never sent twice.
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

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

// The static casts hold only for screens made by this file's New.
int FocusIndex(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).Focus().TabIndex();
}

const widget::statssummary::Widget& Stats(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).Stats();
}

const widget::skillssummary::Widget& Skills(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).Skills();
}

std::uint64_t TickerTag(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).Ticker().Tag();
}

}  // namespace detail

}  // namespace screen::charactersheet
