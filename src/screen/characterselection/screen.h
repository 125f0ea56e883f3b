#pragma once
// The account's characters: the player makes one active before entering the game. Entered from
// anywhere but the dashboard, it moves on by itself to the dashboard (a character is active) or to
// character creation (the account has none).
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/msg.h"
#include "velko/screen.h"
#include "widget/characterbasiclistitem/widget.h"

namespace velko::widget::widgetlist {
template <typename T>
class Widget;
}
namespace velko::widget::statusmessage {
class Widget;
}
namespace widget::help {
class Widget;
}

namespace screen::characterselection {

// What character creation hands back after a successful creation: the list then shows the new
// character selected instead of forwarding to the active character's dashboard.
struct CreatedCharacterParam {
  std::string FirstName;
  std::string LastName;
};

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // A CreatedCharacterParam selects the new character and stays on the list.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // Drops the cached character and the chat; hands on whether the account has no character (a bool).
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  // False when the list could not be loaded.
  bool loadCharacters();
  bool submit();
  void selectCreated(const CreatedCharacterParam& created, const std::vector<std::uint64_t>& known);

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::widgetlist::Widget<widget::characterbasiclistitem::Data>> list;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  bool noCharacters = false;
};

std::shared_ptr<Screen> New();

}  // namespace screen::characterselection
