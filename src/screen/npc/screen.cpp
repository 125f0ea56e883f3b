#include "screen/npc/screen.h"

#include <algorithm>
#include <utility>

#include "core/request/request.h"
#include "internal/helper/format.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/text/text.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/theme/theme.h"
#include "widget/npclistitem/widget.h"

namespace screen::npc {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace logviewer = widget::simplelogviewer;

namespace {

std::shared_ptr<logviewer::Widget> newViewer(const std::string& titleText) {
  auto viewer = logviewer::New(titleText);
  viewer->Style = logviewer::ThemedStyle();
  viewer->OnBlur();
  return viewer;
}

}  // namespace

Screen::Screen(Now now)
    : title(velko::NewSimpleRenderable("NPCs")),
      list(velko::widget::widgetlist::New<api::NpcResponse>(widget::npclistitem::Constructor)),
      description(newViewer("Description")),
      dialog(newViewer("Dialog")),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()),
      now(std::move(now)) {
  title->Style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  // Enter and esc belong to the screen, so a filter could be opened but never applied or left.
  list->SetFilterable(false);
  description->SetAutoScroll(false);
  description->SetMinSize({3, 10});
  focusManager.Add(list.get());
  focusManager.Add(description.get());
  focusManager.Add(dialog.get());
  auto rightColumn = velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{0, 0}, 1, description, dialog);
  auto row = velko::layout::NewHBoxFixedRatioLayout(0, 1, 0, {{0.3, list}, {0.7, rightColumn}});
  const auto blank = velko::NewBlankLine();
  layout = velko::layout::NewCenterLayout(
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 2, title, blank, row, statusMessage, help));
}

std::shared_ptr<velko::Layout> Screen::Render() {
  // A short description leaves its rows to the answer: its box is as tall as its text, ten rows at most.
  description->SetMinSize({3, std::clamp(description->ContentHeight(), 4, 10)});
  return layout;
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::Npc);
  title->SetValue(quaro::L("NPCs"));
  description->SetTitle(quaro::L("description_label"));
  dialog->SetTitle(quaro::L("Dialog"));
  dialog->SetContent({});
  description->SetActive(false);
  focusManager.FocusFirst();
  loadNpc();
  currentNPCID = 0;
  dialogAnimating = false;
  current.reset();
  return velko::TickCmd(rt::Clock::duration::zero(), tickTag);
}

std::any Screen::OnExit() {
  stopAnimation();
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (const auto* tick = rt::As<velko::TickMsg>(msg)) {
    // Ticks of an older chain (or of another screen) end there.
    if (tick->Tag != tickTag) return {};
    ++tickTag;
    appendReleased();
    return velko::TickCmd(CharacterInterval, tickTag);
  }
  if (platform::key::MatchesMsg(msg, internal::keybind::Submit)) {
    speakToNpc();
    return {};
  }
  if (platform::key::MatchesMsg(msg, internal::keybind::Back)) return velko::SwitchScreen(internal::route::Dashboard);
  return focusManager.Update(msg);
}

void Screen::loadNpc() {
  auto npcs = internal::helper::FetchSuccess<std::vector<api::NpcResponse>>(core::request::NpcGetAvailable());
  if (!npcs) {
    statusMessage->SetError(npcs.error());
    return;
  }
  list->SetItems(*npcs);
  list->FocusFirst();
}

void Screen::speakToNpc() {
  const api::NpcResponse npc = list->GetSelectedItem();
  // The whole answer already stands there.
  if (npc.ID == currentNPCID && !dialogAnimating) return;
  auto answer = internal::helper::FetchSuccess<api::NpcDialogResponse>(core::request::NpcTalkTo(npc.ID));
  if (!answer) {
    statusMessage->SetError(answer.error());
    return;
  }
  if (npc.ID == currentNPCID && dialogAnimating) {
    // A second enter skips the typing.
    stopAnimation();
    dialog->SetContent(internal::helper::SplitLines(answer->Dialog));
    return;
  }
  stopAnimation();
  dialog->SetContent({});
  description->SetContent(internal::helper::SplitLines(npc.Description));
  description->SetActive(true);
  description->ScrollUp(999);
  currentNPCID = npc.ID;
  launchAnimation(answer->Dialog, npc.ID);
}

void Screen::launchAnimation(const std::string& answer, std::uint64_t npcID) {
  current = Typing{platform::text::CodePoints(answer), npcID, now(), 0};
  dialogAnimating = true;
}

void Screen::stopAnimation() {
  current.reset();
  dialogAnimating = false;
}

void Screen::appendReleased() {
  if (!current) return;
  // The first character is due at once, every further one an interval after the one before.
  const auto elapsed = now() - current->Started;
  const auto due = static_cast<std::size_t>(std::max<std::int64_t>(0, elapsed / CharacterInterval)) + 1;
  const std::size_t released = std::min(current->Characters.size(), due);
  for (; current->Appended < released; ++current->Appended) dialog->AppendRune(current->Characters[current->Appended]);
  if (current->Appended == current->Characters.size()) stopAnimation();
}

std::shared_ptr<Screen> New() {
  return New([] { return std::chrono::steady_clock::now(); });
}

std::shared_ptr<Screen> New(Now now) {
  return std::make_shared<Screen>(std::move(now));
}

}  // namespace screen::npc
