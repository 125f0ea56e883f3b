#pragma once
// The framework's multi-line text input: takes exactly the area its layout gives it, with a
// bordered frame and a uniform text look. It embeds the platform text area, so hosts switch off
// line numbers, set a placeholder or replace the new-line key directly.
#include <memory>

#include "platform/runtime/msg.h"
#include "platform/widget/textarea.h"
#include "velko/renderable.h"

namespace velko::widget::textarea {

// As in the single-line input, the platform text area's focus is separate from the framework's
// focused flag.
class Widget : public BaseWidget, public BaseFocusable, public platform::widget::TextArea {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Empties the text; returns the cursor's blink start.
  platform::runtime::Cmd Init() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  void OnFocus() override;
  void OnBlur() override;
  std::string Render() override;
  void Resize(Size s) override;

 private:
  void updateStyle();
};

std::shared_ptr<Widget> New();

}  // namespace velko::widget::textarea
