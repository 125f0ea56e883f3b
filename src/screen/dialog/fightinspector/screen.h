#pragma once
// The opponents of one fight composition, each kind once, with the description of the one under the
// cursor. A named opponent with a story of its own is listed by name, the others by race, so that a
// pack of wolves is one entry.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/fights.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/help/widget.h"
#include "widget/simplelogviewer/widget.h"

namespace screen::dialog::fightinspector {

inline const velko::DialogID& DialogID = internal::route::dialog::FightInspector;

class Screen : public velko::Screen {
 public:
  explicit Screen(const std::vector<core::data::api::FightActorResponse>& opponents);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Switches to the dialog's key help; no command.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  // "esc" closes, "ctrl+c" quits; "tab" moves between the list and the description.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  // The entries in list order.
  [[nodiscard]] const std::vector<std::string>& Actors() const { return actors; }
  [[nodiscard]] const widget::simplelogviewer::Widget& Description() const { return *description; }

 private:
  void initData(const std::vector<core::data::api::FightActorResponse>& opponents);
  void updateDescription();

  std::vector<std::string> actors;
  std::map<std::string, std::string> actorsDesc;
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::widgetlist::Widget<std::string>> list;
  std::shared_ptr<widget::simplelogviewer::Widget> description;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::layout::CenterLayout> layout;
};

std::shared_ptr<Screen> New(const std::vector<core::data::api::FightActorResponse>& opponents);

}  // namespace screen::dialog::fightinspector
