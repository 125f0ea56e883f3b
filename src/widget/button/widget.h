#pragma once
// A focusable push button: while focused it turns the space key (and, when asked, "enter") into
// its owner's click command. It tells its owner when it gains and loses the focus.
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/msg.h"
#include "velko/renderable.h"

namespace widget::button {

class Widget : public velko::BaseWidget, public velko::BaseFocusable {
 public:
  explicit Widget(std::string label);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  void SetLabel(std::string label);
  // Does not consume the key: the owner decides what else it does.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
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
