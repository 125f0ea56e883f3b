#include "screen/characterinspector/screen.h"

#include <any>
#include <memory>
#include <utility>

#include "core/data/api/account.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "internal/ticker/refresh.h"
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
#include "widget/characterinfo/widget.h"
#include "widget/equipmentsummary/widget.h"
#include "widget/help/widget.h"
#include "widget/runningtask/widget.h"
#include "widget/skillssummary/widget.h"
#include "widget/statssummary/widget.h"
#include "widget/widget.h"

namespace screen::characterinspector {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace kb = internal::keybind;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The parameter is the character's ID as std::uint64_t; anything else, or 0, goes straight back.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override;
  // Without a character (a failed inspection) only the failure shows: no earlier character's data and no
  // empty record.
  std::shared_ptr<velko::Layout> Render() override { return character ? layout : failedLayout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  // None before the first successful load, from the start of each entry and after a failed request.
  [[nodiscard]] const std::optional<core::data::api::CharacterInspectResponse>& Character() const { return character; }
  [[nodiscard]] const internal::ticker::Ticker& Ticker() const { return ticker; }

 private:
  void updateData(std::uint64_t characterID);
  // The timer's task refresh asks on a worker; its answer comes back as a message.
  void refreshTask();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::runningtask::Widget> runningTask;
  internal::ticker::Ticker ticker;
  internal::ticker::Refresh background;
  // The command that sends a tick's refresh, returned with the tick.
  platform::runtime::Cmd pendingRefresh;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<widget::equipmentsummary::Widget> equipmentSummary;
  std::shared_ptr<widget::statssummary::Widget> statsSummary;
  std::shared_ptr<widget::skillssummary::Widget> skillsSummary;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::Layout> statsSkillLayout;
  std::shared_ptr<velko::Layout> layout;
  std::shared_ptr<velko::Layout> failedLayout;
  std::optional<core::data::api::CharacterInspectResponse> character;
};

Screen::Screen()
    : title(velko::NewSimpleRenderable("Character inspector")),
      runningTask(widget::runningtask::New()),
      ticker(internal::ticker::New(60, [this] { refreshTask(); })),
      characterInfo(widget::characterinfo::New()),
      equipmentSummary(widget::equipmentsummary::New()),
      statsSummary(widget::statssummary::New()),
      skillsSummary(widget::skillssummary::New()),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(velko::theme::StyleTitle);
  characterInfo->ShowMoney = false;
  characterInfo->ShowPower = false;
  characterInfo->ShowMail = false;
  statsSkillLayout = velko::layout::NewHBoxFixedRatioLayout(0, 1, 0, {{0.3, statsSummary}, {0.7, skillsSummary}});
  const auto blank = velko::NewBlankLine();
  auto content = velko::layout::NewDefinedWidthVerticalLayout(
      35, theme->Size(internal::theme::SizeMaxContentWidth), velko::Size{10, 4}, title, blank, runningTask,
      characterInfo, equipmentSummary, statsSkillLayout, statusMessage, help);
  // The header shrinks to its name line (bars of one row) before stats and skills are cut, as on the sheet.
  auto giveWay = widget::GiveWay({title, runningTask, equipmentSummary, statsSkillLayout});
  content->SetGiveWay(std::move(giveWay));
  layout = velko::layout::NewCenterLayout(content);
  failedLayout = velko::layout::NewCenterLayout(velko::layout::NewDefinedWidthVerticalLayout(
      35, theme->Size(internal::theme::SizeMaxContentWidth), velko::Size{10, 4}, title, velko::NewBlankLine(),
      statusMessage, help));
  focusManager.Add(statsSummary.get());
  focusManager.Add(skillsSummary.get());
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  // The sheet's context without its inventory key; leaving the context shows it again.
  tipwell::SwitchContext(internal::route::help::CharacterSheet);
  tipwell::SetKeybindVisible(kb::KeyI, false);
  character.reset();
  background.Drop();
  const auto* id = internal::route::CharacterInspector.Read(param);
  if (id == nullptr || *id == 0) return velko::SwitchToPreviousScreen();

  title->SetValue(quaro::L("Character inspector"));
  statusMessage->Reset();
  updateData(*id);
  if (character) runningTask->RefreshInspectCharacter(character->ID);
  // The failure shows no panel to focus or scroll: their keys go from the help (Update leaves them unused).
  for (const auto* binding : {&kb::NextFocus, &kb::Scroll, &kb::PageUp, &kb::PageDown}) {
    tipwell::SetKeybindVisible(*binding, character.has_value());
  }
  statsSummary->GotoTop();
  skillsSummary->GotoTop();
  focusManager.Focus(0);
  return rt::Batch({runningTask->Init(), ticker.Start()});
}

void Screen::updateData(std::uint64_t characterID) {
  // A status outside 2xx is an error here: an empty record would pass for a character.
  auto inspected = internal::helper::FetchSuccess(core::request::CharacterInspect(characterID));
  if (!inspected) {
    statusMessage->SetError(inspected.error());
    return;
  }
  character = std::move(*inspected);
  characterInfo->UpdateData(widget::characterinfo::ConvertCharacterInspectResponseToData(*character));
  equipmentSummary->UpdateData(character->Equipments);
  statsSummary->UpdateData(character->Stats);
  skillsSummary->UpdateData(character->Skills);
}

std::any Screen::OnExit() {
  background.Drop();
  return {};
}

void Screen::refreshTask() {
  if (!character) return;
  using Fetched = widget::runningtask::Widget::FetchedInspect;
  pendingRefresh = background.Start<Fetched>(
      [id = character->ID] { return widget::runningtask::Widget::FetchInspectCharacter(id); });
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (background.Owns(msg)) {
    using Fetched = widget::runningtask::Widget::FetchedInspect;
    auto fetched = background.Take<Fetched>(msg);
    if (fetched && *fetched) {
      runningTask->ApplyInspectCharacter(std::move(**fetched));
    } else if (fetched) {
      // A fetch that broke off is a failed request: logged, no task shown, as the box does for those.
      runningTask->ApplyInspectCharacter(
          Fetched(std::unexpect, internal::helper::Error{"task refresh failed: " + fetched->error()}));
    }
    return {};
  }
  if (rt::As<velko::TickMsg>(msg) != nullptr) {
    auto [handled, next] = ticker.Handle(msg);
    if (!handled) return {};
    return rt::Batch({std::move(next), std::exchange(pendingRefresh, rt::Cmd{})});
  }
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    if (platform::key::Matches(*key, kb::Quit)) return rt::Quit();
    if (platform::key::Matches(*key, kb::Back)) return velko::SwitchToPreviousScreen();
  }
  if (character) (void)focusManager.Update(msg);
  return runningTask->Update(msg);
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

std::optional<std::uint64_t> CharacterID(const velko::Screen& screen) {
  const auto& character = static_cast<const Screen&>(screen).Character();
  if (!character) return std::nullopt;
  return character->ID;
}

std::uint64_t TickerTag(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).Ticker().Tag();
}

}  // namespace detail

}  // namespace screen::characterinspector
