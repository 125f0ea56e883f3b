#pragma once
// Another character, read-only: its running task, header (without money, power or mail), equipment,
// stats and skills, from one inspection request. Entered with the character's ID; "esc" goes back.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/data/api/account.h"
#include "internal/route/route.h"
#include "internal/ticker/ticker.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/equipmentsummary/widget.h"
#include "widget/help/widget.h"
#include "widget/runningtask/widget.h"
#include "widget/skillssummary/widget.h"
#include "widget/statssummary/widget.h"

namespace screen::characterinspector {

inline const velko::ScreenID& ScreenID = internal::route::CharacterInspector;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The parameter is the character's ID as std::uint64_t; anything else, or 0, goes straight back.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  // None before the first successful load, from the start of each entry and after a failed request.
  [[nodiscard]] const std::optional<core::data::api::CharacterInspectResponse>& Character() const { return character; }
  [[nodiscard]] const internal::ticker::Ticker& Ticker() const { return ticker; }

 private:
  void updateData(std::uint64_t characterID);

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::runningtask::Widget> runningTask;
  internal::ticker::Ticker ticker;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<widget::equipmentsummary::Widget> equipmentSummary;
  std::shared_ptr<widget::statssummary::Widget> statsSummary;
  std::shared_ptr<widget::skillssummary::Widget> skillsSummary;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::Layout> statsSkillLayout;
  std::shared_ptr<velko::Layout> layout;
  std::optional<core::data::api::CharacterInspectResponse> character;
};

std::shared_ptr<Screen> New();

}  // namespace screen::characterinspector
