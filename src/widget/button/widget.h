#pragma once
// A focusable push button: while focused it turns the space key (and, when asked, "enter") into
// its owner's click command. It tells its owner when it gains and loses the focus.
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/msg.h"
#include "velko/compact.h"
#include "velko/renderable.h"

namespace widget::button {

// One row high (compact), its label ends in "…" where it does not fit between the side lines.
class Widget : public velko::BaseWidget, public velko::BaseFocusable, public velko::Compactable {
 public:
  explicit Widget(std::string label);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  void SetLabel(std::string label);
  [[nodiscard]] const std::string& Label() const { return label; }
  // Does not consume the key: the owner decides what else it does.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
  // Its label's row inside its frame (one row, compact), whatever smaller height it was given to ask for.
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;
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

// The same button in one row, for a short window: its label between brackets in the colour of its
// frame, as wide as it is given. It only draws; the button keeps the focus and the keys.
class OneRow : public velko::BaseRenderable {
 public:
  explicit OneRow(std::shared_ptr<Widget> button) : button(std::move(button)) {}
  std::string Render() override;

 private:
  std::shared_ptr<Widget> button;
};

std::shared_ptr<OneRow> NewOneRow(std::shared_ptr<Widget> button);

}  // namespace widget::button
