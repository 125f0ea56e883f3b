#pragma once
// The editor of one combat script: its information, its ordered rules and the parameters of the
// selected rule, side by side. It saves the script, and asks before a changed script is left.
// Scripts of other players open read-only.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/scripts.h"
#include "internal/helper/request.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/help/widget.h"
#include "widget/ruletypeinspector/widget.h"
#include "widget/runningtask/widget.h"
#include "widget/scriptinfoinput/widget.h"
#include "widget/scriptrulelist/widget.h"

namespace screen::scripteditor {

inline const velko::DialogID& QuitConfirmDialogID = internal::route::dialog::QuitConfirm;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Nothing for a new script, or the script list's record (a copy when IsDuplicated).
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // The error that made the editor give up, else nothing.
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  // Read by tests.
  [[nodiscard]] std::uint64_t TickerTag() const { return ticking.Tag(); }
  [[nodiscard]] const core::data::api::ScriptBody& Data() const { return data; }

 private:
  void inspectorUpdate(const std::string& code, const std::vector<core::data::api::ScriptRuleTypeParam>* params);
  void ruleListCursorMoving(int index);
  void ruleListCursorMoved(int index);
  void updateData();
  void save();
  bool dataModified();
  void setReadOnly();
  platform::runtime::Cmd giveUp();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::SimpleRenderable> readOnlyTitle;
  std::shared_ptr<widget::scriptinfoinput::Widget> scriptInfo;
  std::shared_ptr<widget::scriptrulelist::Widget> list;
  std::shared_ptr<widget::ruletypeinspector::Widget> ruleTypeInspector;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<widget::runningtask::Widget> runningTask;
  widget::runningtask::Ticking ticking;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::layout::CenterLayout> layout;
  core::data::api::ScriptBody data;
  core::data::api::ScriptBody originData;
  bool showAllAbilities = false;
  widget::scriptrulelist::AbilityList availableAbilities;
  std::optional<internal::helper::Error> returnErr;
  bool readOnly = false;
};

std::shared_ptr<Screen> New();

}  // namespace screen::scripteditor
