#pragma once
// The framework's single-line text input: a bordered one-line box around the platform input,
// which it embeds so that hosts set the prompt, placeholder, echo mode or validation directly.
#include <memory>

#include "platform/runtime/msg.h"
#include "platform/widget/textinput.h"
#include "velko/compact.h"
#include "velko/renderable.h"

namespace velko::widget::textinput {

// The platform input's own focus is kept apart from the framework's focused flag: only the
// former decides whether keys are taken and the cursor shows.
class Widget : public BaseWidget, public BaseFocusable, public platform::widget::TextInput, public Compactable {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Empties the value; returns the cursor's blink start.
  platform::runtime::Cmd Init() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  void OnFocus() override;
  void OnBlur() override;
  std::string Render() override;
  // Keeps the given width; the height is always one line inside the frame (or one line, compact).
  void Resize(Size s) override;
  [[nodiscard]] Size GetMinSize() const override { return Size{26, compact ? 1 : 3}; }
  [[nodiscard]] Size GetPreferredSize() const override { return Size{46, compact ? 1 : 3}; }
};

std::shared_ptr<Widget> New();

}  // namespace velko::widget::textinput
