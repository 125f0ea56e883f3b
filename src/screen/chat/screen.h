#pragma once
// The game's chat in full, with a text area to write to it. It shares the session's chat lines with
// the dashboard's excerpt and refreshes them, and the running task, every 15 seconds.
#include <any>
#include <cstdint>
#include <memory>

#include "internal/ticker/ticker.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/textarea/widget.h"
#include "widget/help/widget.h"
#include "widget/runningtask/widget.h"
#include "widget/simplelogviewer/widget.h"

namespace screen::chat {

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  // Read by tests.
  [[nodiscard]] const widget::simplelogviewer::Widget& ChatLog() const { return *logChat; }
  [[nodiscard]] const velko::widget::textarea::Widget& Input() const { return *input; }
  [[nodiscard]] std::uint64_t TickerTag() const { return ticker.Tag(); }

 private:
  void loadChat();
  // The running task's refresh asks for terminal output; it goes out with the next tick.
  void refreshData();
  void sendMessage();

  internal::ticker::Ticker ticker;
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::runningtask::Widget> runningTask;
  std::shared_ptr<widget::simplelogviewer::Widget> logChat;
  std::shared_ptr<velko::widget::textarea::Widget> input;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  platform::runtime::Cmd pendingOutput;
};

std::shared_ptr<Screen> New();

}  // namespace screen::chat
