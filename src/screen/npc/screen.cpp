#include "screen/npc/screen.h"

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/api/world.h"
#include "core/request/request.h"
#include "internal/helper/format.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/text/text.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/help/widget.h"
#include "widget/npclistitem/widget.h"
#include "widget/simplelogviewer/widget.h"
#include "widget/widget.h"

namespace screen::npc {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace logviewer = widget::simplelogviewer;

// The pace of the typing and of the redraw ticks.
constexpr std::chrono::milliseconds CharacterInterval{50};

class Screen : public velko::Screen {
 public:
  explicit Screen(Now now);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Starts the redraw ticks.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::shared_ptr<velko::Layout> Render() override;

  [[nodiscard]] std::uint64_t TickTag() const { return tickTag; }
  [[nodiscard]] bool DialogAnimating() const { return dialogAnimating; }
  [[nodiscard]] const widget::simplelogviewer::Widget& Dialog() const { return *dialog; }

 private:
  // One answer being typed out. The characters due are worked out from the time passed since it
  // started, at each redraw tick, so no task of its own is needed.
  struct Typing {
    std::vector<std::string> Characters;
    std::uint64_t NpcID = 0;
    std::chrono::steady_clock::time_point Started;
    std::size_t Appended = 0;
  };

  void loadNpc();
  void speakToNpc();
  void launchAnimation(const std::string& answer, std::uint64_t npcID);
  void stopAnimation();
  void appendReleased();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::widgetlist::Widget<core::data::api::NpcResponse>> list;
  std::shared_ptr<widget::simplelogviewer::Widget> description;
  std::shared_ptr<widget::simplelogviewer::Widget> dialog;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::Layout> layout;
  std::uint64_t tickTag = 0;
  std::uint64_t currentNPCID = 0;
  bool dialogAnimating = false;
  std::optional<Typing> current;
  Now now;
};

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
  // A short description leaves its rows to the answer: its box asks for the rows its text takes at the width it
  // is drawn, ten at most, four at least. The answer is what the player came to read: beside it the description
  // is decoration, shrunk to its first line before the answer is cut, and whole again where the answer leaves it
  // the rows.
  description->SetMinSize({3, 4});
  description->SetPreferredSize({3, 10});
  description->SetKind(velko::layout::Kind::Decoration);
  description->PreferWhatItHolds = true;
  focusManager.Add(list.get());
  focusManager.Add(description.get());
  focusManager.Add(dialog.get());
  auto rightColumn = velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{0, 0}, 1, description, dialog);
  auto row = velko::layout::NewHBoxFixedRatioLayout(0, 1, 0, {{0.3, list}, {0.7, rightColumn}});
  const auto blank = velko::NewBlankLine();
  auto content =
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 2, title, blank, row, statusMessage, help);
  // In a short window the spacer under the title makes way for the list and the dialog.
  content->SetGiveWay(widget::GiveWay({}));
  layout = velko::layout::NewCenterLayout(content);
}

std::shared_ptr<velko::Layout> Screen::Render() {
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
  auto npcs = internal::helper::FetchSuccess(core::request::NpcGetAvailable());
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
  auto answer = internal::helper::FetchSuccess(core::request::NpcTalkTo(npc.ID));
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

velko::ScreenPtr New() {
  return New([] { return std::chrono::steady_clock::now(); });
}

velko::ScreenPtr New(Now now) {
  return std::make_shared<Screen>(std::move(now));
}

namespace detail {

std::uint64_t TickTag(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).TickTag();
}

bool DialogAnimating(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).DialogAnimating();
}

const widget::simplelogviewer::Widget& Dialog(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).Dialog();
}

}  // namespace detail

}  // namespace screen::npc
