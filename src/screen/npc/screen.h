#pragma once
// The NPCs at the character's location: "enter" talks to the one under the cursor, whose
// description then shows above the dialog panel and whose answer is typed out there, one
// character every 50 ms. "esc" goes to the dashboard.
#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/world.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/help/widget.h"
#include "widget/simplelogviewer/widget.h"

namespace screen::npc {

inline const velko::ScreenID& ScreenID = internal::route::Npc;

// The pace of the typing and of the redraw ticks.
inline constexpr std::chrono::milliseconds CharacterInterval{50};

using Now = std::function<std::chrono::steady_clock::time_point()>;

class Screen : public velko::Screen {
 public:
  // now tells the typing how much time has passed; tests hand in a clock of their own.
  explicit Screen(Now now);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Starts the redraw ticks.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::shared_ptr<velko::Layout> Render() override;

  [[nodiscard]] std::uint64_t TickTag() const { return tickTag; }
  [[nodiscard]] bool DialogAnimating() const { return dialogAnimating; }
  [[nodiscard]] const widget::simplelogviewer::Widget& Dialog() const { return *dialog; }
  [[nodiscard]] const widget::simplelogviewer::Widget& Description() const { return *description; }

 private:
  // One answer being typed out. The characters due are worked out from the time passed since it
  // started, at each redraw tick, so no task of its own is needed.
  struct Typing {
    std::vector<std::string> Characters;
    std::uint64_t NpcID = 0;
    std::chrono::steady_clock::time_point Started;
    std::size_t Appended = 0;
  };

  void loadNpc();
  void speakToNpc();
  void launchAnimation(const std::string& answer, std::uint64_t npcID);
  void stopAnimation();
  void appendReleased();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::widgetlist::Widget<core::data::api::NpcResponse>> list;
  std::shared_ptr<widget::simplelogviewer::Widget> description;
  std::shared_ptr<widget::simplelogviewer::Widget> dialog;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::Layout> layout;
  std::uint64_t tickTag = 0;
  std::uint64_t currentNPCID = 0;
  bool dialogAnimating = false;
  std::optional<Typing> current;
  Now now;
};

std::shared_ptr<Screen> New();
std::shared_ptr<Screen> New(Now now);

}  // namespace screen::npc
