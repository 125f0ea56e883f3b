#pragma once
// The left column of the mail editor: the receiver's name, the subject and the text, edited after "e".
#include <memory>
#include <optional>

#include "core/data/api/mail.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/widget/textarea/widget.h"
#include "velko/widget/textinput/widget.h"

namespace widget::mailwriter {

class Widget : public velko::BaseWidget, public velko::BaseFocusable {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Empty fields, none focused; returns their cursor blinks.
  platform::runtime::Cmd Init() override;
  // Only while editing: "tab" and "shift+tab" between the fields, other keys into the focused one.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
  void Resize(velko::Size size) override;
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;

  void OnFocus() override;
  // Editing starts on the receiver.
  platform::runtime::Cmd OnEnterInput() override;
  platform::runtime::Cmd OnExitInput() override;
  [[nodiscard]] std::optional<platform::key::Binding> GetEnterInputKeybind() const override;

  // The three fields exactly as typed.
  [[nodiscard]] core::data::api::MailSendBody GetMailBody() const;

 private:
  void setTexts();

  std::shared_ptr<velko::widget::textinput::Widget> tiReceiver;
  std::shared_ptr<velko::widget::textinput::Widget> tiSubject;
  std::shared_ptr<velko::widget::textarea::Widget> taContent;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::layout::VBoxFullLayout> layout;
};

std::shared_ptr<Widget> New();

}  // namespace widget::mailwriter
