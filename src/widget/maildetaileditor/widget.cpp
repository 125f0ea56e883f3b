/*
 * Edits the money sent with a draft, the payment asked for it, and its item attachments. Two
 * numeric inputs, each with a caption above and a status line below, and a ruled title over the
 * attachment list are stacked in one vertical layout. Focus moves through money, payment, then the
 * list. Attachments live in an inventory capped at MaxAttachmentStacks, and every add or remove
 * pushes its stacks to the list again. Update acts only while inputting, and Init readies the
 * panel for a new draft.
 */
#include "widget/maildetaileditor/widget.h"

#include <algorithm>

#include <charconv>
#include <string_view>
#include <vector>

#include "internal/helper/format.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/vertical.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::maildetaileditor {

namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace textinput = velko::widget::textinput;

namespace {

inline const tipwell::KeymapContext& EditContext = internal::route::help::MailDetailEditorEditMode;
inline const tipwell::KeymapContext& NormalContext = internal::route::help::MailWidgetNormalMode;

// Accepts the text only when all of it is one integer. "120" gives 120, while "", "12a" and a
// number beyond the 64-bit range give no value.
std::optional<std::int64_t> parseAmount(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// Splits at single spaces and checks each piece's display width. "Zahlungsforderung" (17 wide) at
// width 12 is true, and "Payment request" at 12 is false. Empty text is never wider.
bool wordWiderThan(std::string_view text, int width) {
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (platform::style::Width(text.substr(start, end - start)) > width) return true;
    start = end + 1;
  }
  return false;
}

// A validation error or text that does not parse counts as no amount, so an empty input gives 0.
std::int64_t amountOf(const textinput::Widget& input) {
  if (input.Err) return 0;
  return parseAmount(input.Value()).value_or(0);
}

// The validator's message wins, and an empty input is not an error. Any other text that fails to
// parse is reported as too large.
std::optional<std::string> errorOf(const textinput::Widget& input) {
  if (input.Err) return input.Err;
  const std::string text = input.Value();
  if (text.empty() || parseAmount(text)) return std::nullopt;
  return quaro::L("The amount is too large");
}

}  // namespace

// A caption over an input: wrapped between its words where it has the rows, else one line ending in "…". A
// word wider than the panel is never broken: the caption is cut to a line instead.
class Caption : public velko::BaseRenderable {
 public:
  explicit Caption(const platform::style::Style& style)
      : whole(velko::NewSimpleRenderable("")), line(velko::NewSimpleRenderable("")) {
    whole->Style = style;
    whole->SizeConstraint = true;
    line->Style = style;
  }
  void SetText(std::string t) { text = std::move(t); }
  void Resize(velko::Size s) override {
    BaseRenderable::Resize(s);
    const int width = std::max(s.Width, 1);
    // Decided on each resize, since the width decides which words fit.
    cut = wordWiderThan(text, width);
    line->SetValue(platform::style::Truncate(text, width, "\u2026"));
    whole->SetValue(text);
    whole->Resize({s.Width, whole->GetSize().Height});
  }
  [[nodiscard]] velko::Size GetMinSize() const override { return {1, 1}; }
  [[nodiscard]] velko::Size GetPreferredSize() const override {
    // Asks for one row when cut, else every wrapped row, and never less than one.
    return {1, cut ? 1 : std::max(whole->GetPreferredSize().Height, 1)};
  }
  std::string Render() override {
    // Fewer rows than the wrapped text needs also falls back to the one truncated line.
    if (cut || size.Height < GetPreferredSize().Height) {
      line->Resize({size.Width, 1});
      return line->Render();
    }
    whole->Resize(size);
    return whole->Render();
  }

 private:
  std::string text;
  bool cut = false;
  std::shared_ptr<velko::SimpleRenderable> whole;
  std::shared_ptr<velko::SimpleRenderable> line;
};

// The keymap for edit mode, built again on each call so its labels follow the current language.
void RegisterHelpContext() {
  auto keymap = tipwell::NewKeymap();
  keymap->Style = internal::style::HelpStyle;
  keymap->NewKeyBinding(kb::NextFocus, true);
  keymap->NewKeyBinding(kb::PrevFocus, true);
  keymap->NewKeyBinding(kb::Back, true);
  keymap->SetHelpDesc(kb::Back, quaro::L("stop editing"));
  keymap->NewKeyBinding(kb::Quit, false);
  tipwell::RegisterContext(EditContext, keymap);
}

Widget::Widget()
    : EditWidget(NormalContext, EditContext),
      moneyTitle(std::make_shared<Caption>(velko::GetTheme()->Style(velko::theme::StyleSecondary))),
      tiMoney(textinput::New()),
      tiMoneyStatus(std::make_shared<velko::widget::statusmessage::SpacingWhileEmpty>()),
      paymentTitle(std::make_shared<Caption>(velko::GetTheme()->Style(velko::theme::StyleSecondary))),
      tiPayment(textinput::New()),
      tiPaymentStatus(std::make_shared<velko::widget::statusmessage::SpacingWhileEmpty>()),
      attachmentListTitle(std::make_shared<velko::RuledText>("")),
      attachmentsList(mailattachmentlist::New()) {
  RegisterHelpContext();
  const auto theme = velko::GetTheme();
  attachmentListTitle->Style = theme->Style(internal::theme::StyleSubtitleRule);
  attachmentListTitle->SizeConstraint = true;
  // Both inputs get the same prompt and numeric validation, so amountOf and errorOf treat them
  // alike.
  for (auto* input : {tiMoney.get(), tiPayment.get()}) {
    input->Prompt = "\u01E4";
    input->Validate = internal::helper::NumericalValidate;
  }
  setTexts();
  // The order of Add sets the focus indexes: money 0, payment 1, list 2. SetFocusOnAttachmentList
  // depends on this order.
  focusManager.Add(tiMoney.get());
  focusManager.Add(tiPayment.get());
  focusManager.Add(attachmentsList.get());
  layout =
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{0, 0}, 7, moneyTitle, tiMoney, tiMoneyStatus, paymentTitle,
                                               tiPayment, tiPaymentStatus, attachmentListTitle, attachmentsList);
  SetStyle(blurredStyle);
}

void Widget::Resize(velko::Size size) {
  EditWidget::Resize(size);
  // Wrapped, a word wider than the column would break inside it ("Zahlungsford" / "erung").
  const int width = std::max(contentSize.Width, 1);
  attachmentListTitle->SetValue(wordWiderThan(attachmentsText, width)
                                    ? platform::style::Truncate(attachmentsText, width, "\u2026")
                                    : attachmentsText);
  // Lays out again so the title just set is used; the first pass supplied the content width it was
  // measured against.
  EditWidget::Resize(size);
}

// Again on every new draft, so a language chosen since shows.
void Widget::setTexts() {
  moneyText = quaro::L("Money");
  paymentText = quaro::L("Payment request");
  moneyTitle->SetText(moneyText);
  paymentTitle->SetText(paymentText);
  attachmentsText = quaro::L("Attachments");
  attachmentListTitle->SetValue(attachmentsText);
  tiMoney->Placeholder = quaro::L("Money amount to send");
  tiPayment->Placeholder = quaro::L("Money amount to request as payment");
}

rt::Cmd Widget::Init() {
  setTexts();
  rt::Cmd money = tiMoney->Init();
  rt::Cmd payment = tiPayment->Init();
  (void)attachmentsList->Init();
  // A fresh inventory drops the previous draft's attachments.
  inventory = core::data::NewInventory(MaxAttachmentStacks);
  // An error under an input the new draft has emptied would tell of text that is no longer there.
  tiMoneyStatus->Reset();
  tiPaymentStatus->Reset();
  // No input keeps the focus it had in the last draft.
  focusManager.BlurCurrent();
  return rt::Batch({std::move(money), std::move(payment)});
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  if (!IsInputting()) return {};
  rt::Cmd cmd = focusManager.Update(msg);
  // Each input's error shows under it as long as the text is wrong.
  for (auto [input, status] :
       {std::pair{tiMoney.get(), tiMoneyStatus.get()}, {tiPayment.get(), tiPaymentStatus.get()}}) {
    if (input->Err) {
      status->SetError(*input->Err);
    } else {
      status->Reset();
    }
  }
  return cmd;
}

std::string Widget::Render() {
  // An input the layout leaves out is not on screen.
  tiMoney->ForgetShowed();
  tiPayment->ForgetShowed();
  std::string drawn = EditWidget::Render();
  const bool noAmounts = tiMoney->Value().empty() && tiPayment->Value().empty();
  // Tells the help bar whether the amounts Submit will send are fully on screen; two empty inputs
  // count as shown.
  tipwell::NoteAmountDrawn(kb::Submit, noAmounts || (tiMoney->ShowedWhole() && tiPayment->ShowedWhole()));
  return drawn;
}

std::int64_t Widget::GetAttachedMoneyAmount() const {
  return amountOf(*tiMoney);
}

std::int64_t Widget::GetPaymentAmount() const {
  return amountOf(*tiPayment);
}

// The money input's error is reported before the payment input's.
std::optional<std::string> Widget::AmountError() const {
  if (auto err = errorOf(*tiMoney)) return err;
  return errorOf(*tiPayment);
}

bool Widget::HasAttachments() const {
  // A draft with only a money amount or only a payment request counts as having attachments.
  return attachmentsList->Length() > 0 || GetAttachedMoneyAmount() > 0 || GetPaymentAmount() > 0;
}

std::optional<std::string> Widget::AddAttachment(const core::data::api::ItemResponse& item, std::int64_t amount) {
  // The part the inventory could not take is dropped; only the error goes back to the caller, and
  // the list is refreshed either way.
  auto [rest, err] = inventory.AddItem(item, amount);
  (void)rest;
  setListItems();
  return err;
}

void Widget::RemoveAttachment(int index) {
  inventory.RemoveIndex(index);
  setListItems();
}

void Widget::SetFocusOnAttachmentList() {
  // Index 2 is the attachment list, third in the focus order.
  focusManager.Focus(2);
}

void Widget::setListItems() {
  attachmentsList->SetItems(inventory.Stacks);
  // After every change the cursor goes back to the first row.
  attachmentsList->FocusFirst();
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::maildetaileditor
