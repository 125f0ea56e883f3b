#pragma once
// A focusable push button: while focused it turns the space key (and, when asked, "enter") into
// its owner's click command. It tells its owner when it gains and loses the focus.
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/msg.h"
#include "velko/boxedfield.h"
#include "velko/renderable.h"

namespace widget::button {

// Its label ends in "…" where it does not fit between the side lines. In one row it is its label between brackets
// in the colour of its frame.
class Widget : public velko::BaseWidget, public velko::BaseFocusable, public velko::BoxedField {
 public:
  explicit Widget(std::string label);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  void SetLabel(std::string label);
  [[nodiscard]] const std::string& Label() const { return label; }
  // Does not consume the key: the owner decides what else it does.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
  // One row; its label's row inside its frame, or the taller height it was given to ask for.
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;
  // Its label whole, between its brackets or in its frame.
  [[nodiscard]] int GetNeededWidth() const override;
  [[nodiscard]] velko::layout::Kind GetKind() const override { return FieldKind; }
  // The box where the height holds it, else one row.
  void Resize(velko::Size size) override;
  void OnFocus() override;
  void OnBlur() override;

  bool ClickWithEnter = false;
  bool ClickWithSpace = true;
  std::function<void()> OnFocusCallback;
  std::function<void()> OnBlurCallback;
  std::function<platform::runtime::Cmd()> OnClickedCallback;

 private:
  std::string label;
};

std::shared_ptr<Widget> New(std::string label);

}  // namespace widget::button
