#pragma once
// The client's one modal question: a message above a row of options, each chosen by its own key.
// The chosen option's value reaches the screen below as DialogExitMsg.Param, an unsigned int.
#include <string>
#include <vector>

#include "platform/key/key.h"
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

// The look is fixed when the popup is built, in the theme current then. There is no cancel key:
// only an option's key (or the quit key) ends it, and a popup closed without an answer exits with 0.
velko::ScreenPtr New(std::string message, std::vector<Option> options);
// "y" Yes answers AnswerYes, "n" No answers AnswerNo.
velko::ScreenPtr NewYesNo(std::string message);

}  // namespace screen::dialog::popup
