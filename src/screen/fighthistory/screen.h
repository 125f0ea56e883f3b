#pragma once
// The character's finished fights beside the event log of the one chosen with "enter". Each fight's
// log is fetched once a visit; "esc" always returns to the fights screen.
#include <any>
#include <cstdint>
#include <map>
#include <memory>

#include "core/data/api/chat.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/fighthistorylistitem/widget.h"
#include "widget/help/widget.h"
#include "widget/simplelogviewer/widget.h"

namespace screen::fighthistory {

inline const velko::ScreenID& ScreenID = internal::route::FightHistory;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Loads the finished fights; the log shown and the status line stay as the last visit left them.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] const widget::simplelogviewer::Widget& Log() const { return *log; }

 private:
  void loadFightHistory();
  void loadLog();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::widgetlist::Widget<widget::fighthistorylistitem::Data>> list;
  std::shared_ptr<widget::simplelogviewer::Widget> log;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::layout::CenterLayout> layout;
  // The logs fetched during this visit, by fight ID.
  std::map<std::uint64_t, core::data::api::EventLogResponse> loadedLogsCache;
};

std::shared_ptr<Screen> New();

}  // namespace screen::fighthistory
