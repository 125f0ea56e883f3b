#pragma once
// A new character for the account: names, race (with its description) and, for races that have
// them, the gender. Reached only from character selection; when the account has no character yet,
// esc logs out instead of going back.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/data/api/account.h"
#include "platform/runtime/msg.h"
#include "screen/characterselection/screen.h"
#include "velko/focus_manager.h"
#include "velko/screen.h"
#include "widget/multivalueselector/widget.h"

namespace velko::widget::textinput {
class Widget;
}
namespace velko::widget::statusmessage {
class Widget;
}
namespace velko::widget::label {
class Widget;
}
namespace widget::help {
class Widget;
}

namespace screen::charactercreation {

// 1 male, 2 female; the selector offers only those two.
struct GenderData {
  std::int64_t Value = 0;
  [[nodiscard]] std::string RenderValue() const;
};

struct RaceData : core::data::api::RaceResponse {
  [[nodiscard]] std::string RenderValue() const { return Name; }
};

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // A bool parameter (character selection's "no characters") makes esc log out.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // After a successful creation, the new character's names for the character list.
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  void loadGenders();
  void loadRaces();
  void raceChanged(const RaceData& race);
  bool submit();

  bool logoutOnEsc = false;
  std::optional<screen::characterselection::CreatedCharacterParam> created;
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::textinput::Widget> tiFirstname;
  std::shared_ptr<velko::widget::textinput::Widget> tiLastname;
  std::shared_ptr<velko::widget::label::Widget> lblGender;
  std::shared_ptr<widget::multivalueselector::Widget<GenderData>> mvsGender;
  std::shared_ptr<velko::widget::label::Widget> lblRace;
  std::shared_ptr<widget::multivalueselector::Widget<RaceData>> mvsRace;
  std::shared_ptr<velko::SimpleRenderable> raceDescription;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  velko::FocusManager focusManager;
};

std::shared_ptr<Screen> New();

}  // namespace screen::charactercreation
