#pragma once
// The fights on offer: the character header and the active combat script above a list of fight
// compositions, an amount for those that can be chained, "enter" to start. "i" inspects the
// opponents, "h" opens the finished fights; "esc" and a started fight lead to the dashboard.
#include <any>
#include <memory>

#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "screen/generic/selectionlist/screen.h"
#include "velko/layout/vertical.h"
#include "velko/screen.h"
#include "widget/characteractivescript/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/fightlistitem/widget.h"

namespace screen::fight {

inline const velko::ScreenID& ScreenID = internal::route::Fight;

class Screen : public generic::selectionlist::Screen<widget::fightlistitem::Data> {
 public:
  Screen();

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  Screen(const std::shared_ptr<widget::characterinfo::Widget>& info,
         const std::shared_ptr<widget::characteractivescript::Widget>& activeScript);
  Screen(std::shared_ptr<widget::characterinfo::Widget> info,
         std::shared_ptr<widget::characteractivescript::Widget> activeScript,
         const std::shared_ptr<velko::layout::VBoxLayout>& header);

  void updateData();
  void loadFights();
  bool submit();

  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<widget::characteractivescript::Widget> characterActiveScript;
};

std::shared_ptr<Screen> New();

}  // namespace screen::fight
