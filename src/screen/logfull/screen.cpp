/*
 * Shows the event lines handed over by the previous screen in a scrolling viewer, centred, with
 * the running task above it and help below. OnEnter reads the lines from its route parameter,
 * fills the viewer, refreshes the current character once and starts the ticker. Each ticker
 * callback only queues a background refresh in pendingOutput. Update releases that queue when the
 * ticker claims a tick message. Back returns to the previous screen, other messages go to the
 * viewer, and spinner ticks also reach the running task.
 */
#include "screen/logfull/screen.h"

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/ticker/ticker.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/widget/spinner.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "widget/help/widget.h"
#include "widget/runningtask/widget.h"
#include "widget/simplelogviewer/widget.h"

namespace screen::logfull {

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Anything but a list of lines goes straight back.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] const widget::simplelogviewer::Widget& Log() const { return *logViewer; }

 private:
  std::shared_ptr<widget::simplelogviewer::Widget> logViewer;
  std::shared_ptr<widget::runningtask::Widget> runningTask;
  internal::ticker::Ticker ticker;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  // Commands queued by the ticker callback between ticks; Update empties it each time the ticker
  // claims a tick.
  platform::runtime::Cmd pendingOutput;
};

namespace rt = platform::runtime;

Screen::Screen()
    : logViewer(widget::simplelogviewer::New("log")),
      runningTask(widget::runningtask::New()),
      ticker(internal::ticker::New(
          60,
          [this] {
            // Batched with what is already waiting, so a second callback before the next handled
            // tick adds to the queue rather than replacing it.
            pendingOutput = rt::Batch({pendingOutput, runningTask->RefreshCurrentCharacterInBackground()});
          })),
      help(widget::help::New()) {
  logViewer->Style = widget::simplelogviewer::ThemedStyle();
  logViewer->OnFocus();
  layout = velko::layout::NewCenterLayout(
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 1, runningTask, logViewer, help));
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  const auto* lines = internal::route::LogFull.Read(param);
  if (!lines) return velko::SwitchToPreviousScreen();
  // Its own help: the keys that work here, not the dashboard's.
  tipwell::SwitchContext(internal::route::help::LogFull);
  logViewer->Keybind.ScrollUp = internal::keybind::Up;
  logViewer->Keybind.ScrollDown = internal::keybind::Down;
  logViewer->SetContent(*lines);
  logViewer->SetTitle(quaro::L("Events"));
  rt::Cmd output = runningTask->RefreshCurrentCharacter();
  // The first refresh is asked in the foreground; later ones come from the ticker in the
  // background.
  return rt::Batch({runningTask->Init(), ticker.Start(), std::move(output)});
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  // A message answering a refresh is consumed here, and no handler below sees it.
  if (auto refreshed = runningTask->TakeRefresh(msg)) return std::move(*refreshed);
  if (rt::As<velko::TickMsg>(msg)) {
    auto [handled, next] = ticker.Handle(msg);
    if (!handled) return {};
    // std::exchange hands the queue over and leaves it empty, so each queued refresh goes out
    // once.
    return rt::Batch({std::move(next), std::exchange(pendingOutput, rt::Cmd{})});
  }
  if (platform::key::MatchesMsg(msg, internal::keybind::Back)) return velko::SwitchToPreviousScreen();
  (void)logViewer->Update(msg);
  if (rt::As<platform::widget::SpinnerTickMsg>(msg)) return runningTask->Update(msg);
  return {};
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

// The screen must come from New in this file; any other Screen type makes the static_cast
// undefined.
const widget::simplelogviewer::Widget& Log(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).Log();
}

}  // namespace detail

}  // namespace screen::logfull
