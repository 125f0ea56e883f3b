#pragma once
// The framework's single-line text input: a bordered one-line box around the platform input,
// which it embeds so that hosts set the prompt, placeholder, echo mode or validation directly.
#include <memory>

#include "platform/runtime/msg.h"
#include "platform/widget/textinput.h"
#include "velko/boxedfield.h"
#include "velko/renderable.h"

namespace velko::widget::textinput {

// The platform input's own focus is kept apart from the framework's focused flag: only the
// former decides whether keys are taken and the cursor shows.
class Widget : public BaseWidget, public BaseFocusable, public platform::widget::TextInput, public BoxedField {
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
  // Keeps the given width; one line inside its frame where the height holds the box, else one line.
  void Resize(Size s) override;
  // One row, or the box.
  [[nodiscard]] Size GetMinSize() const override { return Size{26, 1}; }
  [[nodiscard]] Size GetPreferredSize() const override { return Size{46, boxedHeight()}; }
  [[nodiscard]] layout::Kind GetKind() const override { return FieldKind; }
  // Its placeholder whole: what it types scrolls, but the placeholder says what to type.
  [[nodiscard]] int GetNeededWidth() const override;

  // Whether its last drawing showed the whole value, prompt included; a host whose layout may leave it out
  // forgets that before drawing.
  [[nodiscard]] bool ShowedWhole() const { return showedWhole; }
  void ForgetShowed() { showedWhole = false; }

 private:
  bool showedWhole = false;

  [[nodiscard]] int boxedHeight() const { return style.GetVerticalFrameSize() + 1; }
};

std::shared_ptr<Widget> New();

}  // namespace velko::widget::textinput
