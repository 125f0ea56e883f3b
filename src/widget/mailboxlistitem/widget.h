#pragma once
// One received mail in the mailbox: when it arrived, who sent it, its subject, and a mark while it is
// unread. Display only; the list moves the cursor and the focus over it.
#include <memory>
#include <string>

#include "core/data/api/mail.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::mailboxlistitem {

class Widget : public velko::BaseWidget,
               public velko::BaseFocusable,
               public velko::widget::widgetlist::ListItem<core::data::api::MailBasicResponse> {
 public:
  explicit Widget(core::data::api::MailBasicResponse data);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Always 5 lines high: the frame and date, sender and subject.
  void Resize(velko::Size size) override;
  std::string Render() override;
  // The date as shown, the sender, the subject and the body, so a filter finds words of the body too.
  [[nodiscard]] std::string FilterValue() const override;
  [[nodiscard]] core::data::api::MailBasicResponse GetData() const override { return data; }
  void UpdateData(core::data::api::MailBasicResponse d) override { data = std::move(d); }

 private:
  core::data::api::MailBasicResponse data;
};

// The delivery time in the player's time zone and date-time format.
std::string DeliveryDate(const core::data::api::MailBasicResponse& mail);

// The item constructor handed to the generic list.
std::unique_ptr<velko::widget::widgetlist::ListItem<core::data::api::MailBasicResponse>> Constructor(
    const core::data::api::MailBasicResponse& data);

}  // namespace widget::mailboxlistitem
