#pragma once
// One received mail in the mailbox: when it arrived, who sent it, its subject, and a mark while it is
// unread. Display only; the list moves the cursor and the focus over it.
#include <memory>
#include <string>

#include "core/data/api/mail.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::mailboxlistitem {

class Widget : public velko::widget::widgetlist::BaseItem<core::data::api::MailBasicResponse> {
 public:
  using BaseItem::BaseItem;

  // Always 5 lines high: the frame and date, sender and subject.
  void Resize(velko::Size size) override;
  std::string Render() override;
  // Its sender and subject whole beside the unread mark.
  [[nodiscard]] int GetNeededWidth() const override;
  // The date as shown, the sender, the subject and the body, so a filter finds words of the body too.
  [[nodiscard]] std::string FilterValue() const override;
};

// The delivery time in the player's time zone and date-time format.
std::string DeliveryDate(const core::data::api::MailBasicResponse& mail);

// The item constructor handed to the generic list.
std::unique_ptr<velko::widget::widgetlist::ListItem<core::data::api::MailBasicResponse>> Constructor(
    const core::data::api::MailBasicResponse& data);

}  // namespace widget::mailboxlistitem
