#pragma once
// The client's one modal question: a message above a row of options, each chosen by its own key.
// The chosen option's value reaches the screen below as DialogExitMsg.Param, an unsigned int.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "velko/layout/center.h"
#include "velko/renderable.h"
#include "velko/screen.h"

namespace screen::dialog::popup {

inline constexpr unsigned AnswerYes = 1;
inline constexpr unsigned AnswerNo = 2;

// Whether the popup this exit message comes from was answered with AnswerYes.
bool AnsweredYes(const velko::DialogExitMsg& exit);

struct Option {
  // Its help key is what the option line shows in front of the text.
  platform::key::Binding Keybind;
  // Already translated.
  std::string Text;
  unsigned Value = 0;
};

struct Config {
  std::string Message;
  std::vector<Option> Options;
};

// The look is fixed when the popup is built, in the theme current then. There is no cancel key:
// only an option's key (or the quit key) ends it.
class Screen : public velko::Screen {
 public:
  explicit Screen(Config config);

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // The value of the option chosen, 0 when the popup was closed without an answer.
  std::any OnExit() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::shared_ptr<velko::Layout> Render() override;

 private:
  Config config;
  std::shared_ptr<velko::SimpleRenderable> content;
  std::shared_ptr<velko::SimpleRenderable> options;
  std::shared_ptr<velko::layout::CenterLayout> layout;
  unsigned value = 0;
};

std::shared_ptr<Screen> New(std::string message, std::vector<Option> options);
// "y" Yes answers AnswerYes, "n" No answers AnswerNo.
std::shared_ptr<Screen> NewYesNo(std::string message);

}  // namespace screen::dialog::popup
