#pragma once
// The left column of the mail editor: the receiver's name, the subject and the text, edited after "e".
#include <memory>
#include <vector>

#include "core/data/api/mail.h"
#include "platform/runtime/msg.h"
#include "velko/widget/textarea/widget.h"
#include "velko/widget/textinput/widget.h"
#include "widget/panel/widget.h"

namespace widget::mailwriter {

// Editing starts on the receiver.
class Widget : public panel::EditWidget {
 public:
  Widget();

  // Empty fields, none focused; returns their cursor blinks.
  platform::runtime::Cmd Init() override;

  // The three fields exactly as typed.
  [[nodiscard]] core::data::api::MailSendBody GetMailBody() const;

 private:
  void setTexts();

  std::shared_ptr<velko::widget::textinput::Widget> tiReceiver;
  std::shared_ptr<velko::widget::textinput::Widget> tiSubject;
  std::shared_ptr<velko::widget::textarea::Widget> taContent;
};

std::shared_ptr<Widget> New();

}  // namespace widget::mailwriter
