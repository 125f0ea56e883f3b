#pragma once
// The reader's right panel: the money and the item stacks that come with a mail and, for a mail sent
// against payment, what the sender asks for.
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/mail.h"
#include "velko/renderable.h"
#include "widget/panel/widget.h"

namespace widget::maildetailinspect {

class Widget : public panel::TextWidget {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Keeps both as given: the host owns them and keeps them alive. A null mail empties the panel.
  void UpdateData(std::shared_ptr<const core::data::api::MailBasicResponse> mail,
                  const std::vector<core::data::api::MailAttachmentResponse>* attachments);

  // Nothing at all, not even the frame, without a mail. Short of rows, the list gives them up before what the
  // sender asks to be paid, and a cut shows "↓".
  std::string Render() override;
  // Whether the last drawing showed the whole payment asked (true for a mail that asks none).
  [[nodiscard]] bool AskShown() const { return askShown; }

 private:
  // The lines of the money and the items, and those of the payment asked (empty for none), at width w.
  struct Parts {
    std::vector<std::string> items;
    std::vector<std::string> ask;
  };
  [[nodiscard]] Parts parts(int w) const;
  std::string draw();
  [[nodiscard]] int textLines() const override;

  bool askShown = true;
  std::shared_ptr<const core::data::api::MailBasicResponse> mail;
  const std::vector<core::data::api::MailAttachmentResponse>* attachments = nullptr;
};

std::shared_ptr<Widget> New();

}  // namespace widget::maildetailinspect
