#include "screen/chat/screen.h"

#include <any>
#include <memory>
#include <utility>

#include "core/request/request.h"
#include "internal/context/context.h"
#include "internal/helper/format.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/ticker/refresh.h"
#include "internal/ticker/ticker.h"
#include "platform/key/key.h"
#include "platform/log/log.h"
#include "platform/runtime/msg.h"
#include "platform/widget/cursor.h"
#include "platform/widget/spinner.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/textarea/widget.h"
#include "widget/help/widget.h"
#include "widget/runningtask/widget.h"
#include "widget/simplelogviewer/widget.h"
#include "widget/widget.h"

namespace screen::chat {

namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace ctx = internal::context;
namespace th = velko::theme;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  // Read by tests.
  [[nodiscard]] const widget::simplelogviewer::Widget& ChatLog() const { return *logChat; }
  [[nodiscard]] const velko::widget::textarea::Widget& Input() const { return *input; }
  [[nodiscard]] std::uint64_t TickerTag() const { return ticker.Tag(); }

 private:
  // The chat and the running task asked again, on a worker.
  struct Loaded {
    ctx::FetchedChat Chat;
    ctx::FetchedTask Task;
  };
  // Asks at once, dropping a refresh under way: its answer would go on from an older message.
  void loadChat();
  void showChat();
  // The timer's refresh: the command that sends it goes out with the tick.
  void refreshData();
  platform::runtime::Cmd apply(internal::ticker::Refreshed<Loaded> loaded);
  void sendMessage();

  internal::ticker::Ticker ticker;
  internal::ticker::Refresh background;
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::runningtask::Widget> runningTask;
  std::shared_ptr<widget::simplelogviewer::Widget> logChat;
  std::shared_ptr<velko::widget::textarea::Widget> input;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  platform::runtime::Cmd pendingOutput;
};

using platform::key::Matches;
using quaro::L;

Screen::Screen()
    : ticker(internal::ticker::New(15, [this] { refreshData(); })),
      title(velko::NewSimpleRenderable("Chat")),
      runningTask(widget::runningtask::New()),
      logChat(widget::simplelogviewer::New("")),
      input(velko::widget::textarea::New()),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(th::StyleTitle);
  logChat->Style = widget::simplelogviewer::ThemedStyle();
  logChat->Keybind.ScrollUp = kb::PageUp;
  logChat->Keybind.ScrollDown = kb::PageDown;
  logChat->OnBlur();
  input->ShowLineNumbers = false;
  input->SetMinSize({10, 5});
  // A chat to read: its frame and four lines, so that the task box makes way before the messages do.
  logChat->SetMinSize({1, 6});
  input->KeyMap.InsertNewline = kb::CtrlY;
  // The screen has no focus manager: the editing model takes the keys from the start, while the
  // frame keeps its plain look.
  (void)input->platform::widget::TextArea::Focus();
  const auto blank = velko::NewBlankLine();
  auto content = velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 3, title, blank, runningTask, logChat,
                                                          input, statusMessage, help);
  // In a short window the spacer, then the task box make way for the chat and the line being written.
  content->SetGiveWay(widget::GiveWay({runningTask}));
  layout = velko::layout::NewCenterLayout(content);
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::Chat);
  title->SetValue(L("Chat"));
  input->platform::widget::TextArea::Reset();
  loadChat();
  rt::Cmd output = runningTask->RefreshCurrentCharacter();
  return rt::Batch({ticker.Start(), runningTask->Init(), platform::widget::Cursor::BlinkStart(), std::move(output)});
}

std::any Screen::OnExit() {
  background.Drop();
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (background.Owns(msg)) {
    auto loaded = background.Take<Loaded>(msg);
    if (!loaded) return {};
    return apply(std::move(*loaded));
  }
  if (rt::As<velko::TickMsg>(msg)) {
    auto [handled, next] = ticker.Handle(msg);
    if (!handled) return {};
    return rt::Batch({std::move(next), std::exchange(pendingOutput, rt::Cmd{})});
  }
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    statusMessage->Reset();
    if (Matches(*key, kb::Quit)) return rt::Quit();
    if (Matches(*key, kb::Back)) return velko::SwitchToPreviousScreen();
    if (Matches(*key, kb::Submit)) {
      sendMessage();
      return {};
    }
  }
  rt::Cmd typed = input->Update(msg);
  (void)logChat->Update(msg);
  rt::Cmd spun;
  if (rt::As<platform::widget::SpinnerTickMsg>(msg)) spun = runningTask->Update(msg);
  return rt::Batch({std::move(typed), std::move(spun)});
}

void Screen::loadChat() {
  background.Drop();
  ctx::UpdateChat();
  showChat();
}

void Screen::showChat() {
  const auto& held = logChat->GetContent();
  if (!ctx::ChatLines.empty() && !held.empty() && ctx::ChatLines.back() == held.back()) return;
  logChat->SetContent(ctx::ChatLines);
}

void Screen::refreshData() {
  pendingOutput = rt::Batch({pendingOutput, background.Start<Loaded>([since = ctx::ChatSince()] {
                               Loaded out;
                               out.Chat = ctx::FetchChat(since);
                               out.Task = widget::runningtask::Widget::FetchCurrentCharacter();
                               return out;
                             })});
}

rt::Cmd Screen::apply(internal::ticker::Refreshed<Loaded> loaded) {
  if (!loaded) {
    // A fetch that broke off is a failed refresh: what is shown stays, the status line says so.
    platform::log::Printf("chat refresh failed: {}", loaded.error());
    statusMessage->SetError(internal::helper::UnexpectedResponse());
    return {};
  }
  ctx::AppendChat(std::move(loaded->Chat));
  showChat();
  return runningTask->ApplyCurrentCharacter(std::move(loaded->Task));
}

void Screen::sendMessage() {
  const std::string text = internal::helper::RemoveEmptyLines(input->Value(), 5);
  if (text.empty()) {
    statusMessage->SetError(L("Can't send empty messages"));
    return;
  }
  // Anything but a plain success keeps the typed message, so nothing the player wrote is lost.
  auto answer = internal::helper::SendExpecting(core::request::ChatSendMessage({text}));
  if (!answer) {
    // The chat read again shows whether the message went out.
    internal::helper::ReportChangeFailure(*statusMessage, answer.error(), [this] { loadChat(); });
    return;
  }
  input->platform::widget::TextArea::Reset();
  loadChat();
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

const widget::simplelogviewer::Widget& ChatLog(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).ChatLog();
}

const velko::widget::textarea::Widget& Input(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).Input();
}

std::uint64_t TickerTag(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).TickerTag();
}

}  // namespace detail

}  // namespace screen::chat
