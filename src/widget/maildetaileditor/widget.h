#pragma once
// The right-hand panel of the mail editor: money to send, the payment asked of the receiver, and up
// to five attached stacks. It sends nothing; the editor reads it when the mail goes out.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/items.h"
#include "core/data/inventory.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/textinput/widget.h"
#include "widget/mailattachmentlist/widget.h"
#include "widget/panel/widget.h"

namespace widget::maildetaileditor {

// At most this many stacks go with one mail.
inline constexpr int MaxAttachmentStacks = 5;

class Caption;

// Editing always starts on the money input. In a short window its spacing makes way (the rule under the
// attachments' title, the error rows while empty), and its captions are cut to a line.
class Widget : public panel::EditWidget {
 public:
  Widget();

  // A fresh draft: empty inputs, no stacks. Returns the inputs' cursor blinks.
  platform::runtime::Cmd Init() override;
  // Only while editing: money input, payment input and attachment list in turn.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  // The input as a whole number; 0 when it is empty, not all digits, or too large.
  [[nodiscard]] std::int64_t GetAttachedMoneyAmount() const;
  [[nodiscard]] std::int64_t GetPaymentAmount() const;
  // Why an input does not hold a usable amount (an empty one does): the validator's error, or that the
  // number is too large. Sending must stop on it, or the amount would silently go out as 0.
  [[nodiscard]] std::optional<std::string> AmountError() const;
  // A stack, money or a payment asked for.
  [[nodiscard]] bool HasAttachments() const;
  // Adds what fits; the error says why the rest did not.
  std::optional<std::string> AddAttachment(const core::data::api::ItemResponse& item, std::int64_t amount);
  // The last stack takes the removed one's place; an index outside the stacks removes nothing.
  void RemoveAttachment(int index);
  [[nodiscard]] const core::data::Inventory& GetAttachments() const { return inventory; }
  void SetFocusOnAttachmentList();
  // The attachments' caption ends in "…" where a word of it is wider than the panel.
  void Resize(velko::Size size) override;
  // Notes whether the money it sends and asks is on screen whole: sending spends it.
  std::string Render() override;

 private:
  void setListItems();

  std::string moneyText;
  std::string paymentText;
  std::string attachmentsText;
  void setTexts();

  std::shared_ptr<Caption> moneyTitle;
  std::shared_ptr<velko::widget::textinput::Widget> tiMoney;
  std::shared_ptr<velko::widget::statusmessage::Widget> tiMoneyStatus;
  std::shared_ptr<Caption> paymentTitle;
  std::shared_ptr<velko::widget::textinput::Widget> tiPayment;
  std::shared_ptr<velko::widget::statusmessage::Widget> tiPaymentStatus;
  std::shared_ptr<velko::RuledText> attachmentListTitle;
  std::shared_ptr<mailattachmentlist::Widget> attachmentsList;
  core::data::Inventory inventory = core::data::NewInventory(MaxAttachmentStacks);
};

std::shared_ptr<Widget> New();

// The help context of the two inputs while editing, in the current language; New registers it, and
// so does a language change.
void RegisterHelpContext();

}  // namespace widget::maildetaileditor
