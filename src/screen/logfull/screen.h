#pragma once
// The dashboard's event log on the whole height of the window, below the running task. It shows
// the lines the dashboard handed over when it was left and asks the server for none.
#include <any>
#include <memory>

#include "internal/ticker/ticker.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/screen.h"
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
  platform::runtime::Cmd pendingOutput;
};

std::shared_ptr<Screen> New();

}  // namespace screen::logfull
