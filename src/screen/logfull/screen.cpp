#include "screen/logfull/screen.h"

#include <string>
#include <utility>
#include <vector>

#include "internal/keybind/keybind.h"
#include "platform/key/key.h"
#include "platform/widget/spinner.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"

namespace screen::logfull {

namespace rt = platform::runtime;

Screen::Screen()
    : logViewer(widget::simplelogviewer::New("log")),
      runningTask(widget::runningtask::New()),
      ticker(internal::ticker::New(
          60,
          [this] {
            pendingOutput = rt::Batch({pendingOutput, runningTask->RefreshCurrentCharacterInBackground()});
          })),
      help(widget::help::New()) {
  logViewer->Style = widget::simplelogviewer::ThemedStyle();
  logViewer->OnFocus();
  layout = velko::layout::NewCenterLayout(
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 1, runningTask, logViewer, help));
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  const auto* lines = std::any_cast<std::vector<std::string>>(&param);
  if (!lines) return velko::SwitchToPreviousScreen();
  // Its own help: the keys that work here, not the dashboard's.
  tipwell::SwitchContext("logFull");
  logViewer->Keybind.ScrollUp = internal::keybind::Up;
  logViewer->Keybind.ScrollDown = internal::keybind::Down;
  logViewer->SetContent(*lines);
  logViewer->SetTitle(quaro::L("Events"));
  rt::Cmd output = runningTask->RefreshCurrentCharacter();
  return rt::Batch({runningTask->Init(), ticker.Start(), std::move(output)});
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (auto refreshed = runningTask->TakeRefresh(msg)) return std::move(*refreshed);
  if (rt::As<velko::TickMsg>(msg)) {
    auto [handled, next] = ticker.Handle(msg);
    if (!handled) return {};
    return rt::Batch({std::move(next), std::exchange(pendingOutput, rt::Cmd{})});
  }
  if (platform::key::MatchesMsg(msg, internal::keybind::Back)) return velko::SwitchToPreviousScreen();
  (void)logViewer->Update(msg);
  if (rt::As<platform::widget::SpinnerTickMsg>(msg)) return runningTask->Update(msg);
  return {};
}

std::shared_ptr<Screen> New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::logfull
