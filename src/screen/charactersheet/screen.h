#pragma once
// The player's active character on one page: running task, header, active script, equipment,
// stats and skills. It changes nothing on the server; "esc" goes to the dashboard, "i" to the
// inventory. Every entry reloads the page; a 60-second ticker keeps the running task current.
#include <any>
#include <memory>

#include "internal/route/route.h"
#include "internal/ticker/ticker.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/characteractivescript/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/equipmentsummary/widget.h"
#include "widget/help/widget.h"
#include "widget/runningtask/widget.h"
#include "widget/skillssummary/widget.h"
#include "widget/statssummary/widget.h"

namespace screen::charactersheet {

inline const velko::ScreenID& ScreenID = internal::route::CharacterSheet;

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

std::shared_ptr<Screen> New();

}  // namespace screen::charactersheet
