#pragma once
// The player's way into combat scripts: the own scripts (with their count and limit) or the public
// ones, from which a script is activated, opened, copied, created or deleted.
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/scripts.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "screen/generic/selectionlist/screen.h"
#include "widget/runningtask/widget.h"

namespace screen::scriptexplorer {

inline const velko::DialogID& DeleteConfirmDialogID = internal::route::dialog::ScriptDeleteConfirm;

enum class ViewType : std::uint8_t { Own = 0, Public = 1 };

class Screen : public generic::selectionlist::Screen<core::data::api::ScriptBasicResponse> {
 public:
  Screen();
  explicit Screen(std::shared_ptr<widget::runningtask::Widget> task);

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // Nothing for a new script, a StatusMessageParam after an activation with a warning, otherwise a
  // copy of the selected script (marked as duplicated when a copy was asked for).
  std::any OnExit() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  // Read by tests.
  [[nodiscard]] std::uint64_t TickerTag() const { return ticking.Tag(); }

 private:
  void loadScripts();
  void updateOwnTitle();
  void switchViewType();
  void deleteScript();
  bool submit();

  std::string titleOwn;
  std::string titlePublic;
  bool newScript = false;
  bool duplicateScript = false;
  bool selectScript = false;
  std::string selectWarning;
  ViewType viewType_ = ViewType::Own;
  std::shared_ptr<widget::runningtask::Widget> runningTask;
  widget::runningtask::Ticking ticking;
};

std::shared_ptr<Screen> New();

}  // namespace screen::scriptexplorer
