/*
 * Composes and sends one mail. The writer takes 70% of the width. The other 30% piles the detail
 * editor and the attachment picker, and only one of them is active at a time; show- and
 * hideSelectAttachment switch between them when the attachment widgets send their messages. The
 * focus manager holds the three panels in the order of the index constants. Submit and Back act
 * only while no panel takes typed input. Submit sends and, on success, runs OnEnter again to clear
 * the draft. Back opens a yes/no dialog whose yes goes to the mailbox.
 */
#include "screen/maileditor/screen.h"

#include <algorithm>
#include <any>
#include <memory>
#include <utility>
#include <vector>

#include "core/data/api/mail.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "screen/dialog/popup/screen.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/pile.h"
#include "velko/layout/vertical.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/help/widget.h"
#include "widget/mailattachmentlist/widget.h"
#include "widget/mailattachmentselect/widget.h"
#include "widget/maildetaileditor/widget.h"
#include "widget/mailwriter/widget.h"
#include "widget/widget.h"

namespace screen::maileditor {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace kb = internal::keybind;
namespace helper = internal::helper;
namespace sm = velko::widget::statusmessage;
namespace select = widget::mailattachmentselect;
namespace attachments = widget::mailattachmentlist;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Always a fresh, empty draft: what the previous screen hands on is not read.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::shared_ptr<velko::Layout> Render() override;

  // For tests: the panels as they stand.
  [[nodiscard]] const widget::maildetaileditor::Widget& DetailEditor() const { return *detailEditor; }
  [[nodiscard]] const widget::mailattachmentselect::Widget& AttachmentSelect() const { return *attachmentSelect; }

 private:
  [[nodiscard]] bool editing() const;
  bool submit();
  void showSelectAttachment();
  void hideSelectAttachment();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::mailwriter::Widget> writer;
  std::shared_ptr<widget::maildetaileditor::Widget> detailEditor;
  std::shared_ptr<widget::mailattachmentselect::Widget> attachmentSelect;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::SimpleRenderable> blank;
  std::shared_ptr<velko::layout::PileLayout> detailLayout;
  std::shared_ptr<velko::layout::HBoxFixedRatio> editorLayout;
  std::shared_ptr<velko::layout::VBoxFullLayout> content;
  std::shared_ptr<velko::layout::CenterLayout> layout;
};

using platform::key::Matches;

namespace {
// Focus indexes; they must match the order of focusManager.Add in the constructor.
constexpr int writerIndex = 0;
constexpr int detailEditorIndex = 1;
constexpr int attachmentSelectIndex = 2;
// Outer margin of the content, also taken off the width in Render.
constexpr velko::Size contentMargin{10, 4};
}  // namespace

Screen::Screen()
    : title(velko::NewSimpleRenderable(quaro::L("New mail"))),
      writer(widget::mailwriter::New()),
      detailEditor(widget::maildetaileditor::New()),
      attachmentSelect(select::New()),
      statusMessage(sm::New()),
      help(widget::help::New()),
      blank(velko::NewBlankLine()) {
  title->Style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  // The picker starts inactive, and the detail editor shows until an item is to be chosen.
  attachmentSelect->SetActive(false);
  focusManager.Add(writer.get());
  focusManager.Add(detailEditor.get());
  focusManager.Add(attachmentSelect.get());
  detailLayout = velko::layout::NewPileLayout(detailEditor, attachmentSelect);
  // Example: at width 100 the writer gets about 70 columns and the right pile about 30.
  editorLayout = velko::layout::NewHBoxFixedRatioLayout(0, 1, 0, {{0.7, writer}, {0.3, detailLayout}});
  content = velko::layout::NewMaxWidthVBoxFullLayout(contentMargin, 2, title, blank, editorLayout, statusMessage, help);
  // In a short window the spacer, then the title, make way for the draft.
  content->SetGiveWay(widget::GiveWay({title}));
  layout = velko::layout::NewCenterLayout(content);
}

// The captions beside the draft wrap at their column's width, and the layout asks the editor's height before it
// draws it: the editor is measured at the width the last drawing gave, so a window that changed size (or a size
// tried while looking for one that fits) is judged by its own widths.
std::shared_ptr<velko::Layout> Screen::Render() {
  // Example: content 120 wide gives w = 110, so an editor still 100 wide is resized to 110 and
  // drawn once, and its height is then measured at the new width.
  const int w = content->GetSize().Width - contentMargin.Width;
  if (w > 0 && editorLayout->GetSize().Width != w) {
    // The height is kept, with at least 1 row.
    editorLayout->Resize(velko::Size{w, std::max(editorLayout->GetSize().Height, 1)});
    (void)editorLayout->Render();
  }
  return layout;
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  title->SetValue(quaro::L("New mail"));
  (void)writer->Init();
  (void)detailEditor->Init();
  (void)attachmentSelect->Init();
  hideSelectAttachment();
  // hideSelectAttachment left the detail editor focused with input forced; this undoes that before
  // the writer takes focus. Each panel's Init command above is dropped.
  focusManager.ExitCurrentInput();
  focusManager.Focus(writerIndex);
  statusMessage->Reset();
  return {};
}

// True while any panel takes typed input; Back and Submit then go to that panel instead of acting
// on the screen.
bool Screen::editing() const {
  return writer->IsInputting() || detailEditor->IsInputting() || attachmentSelect->IsInputting();
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (rt::As<select::HideAttachmentSelectMsg>(msg) != nullptr) {
    hideSelectAttachment();
    // After each of these messages, the focused panel still gets it through the focus manager.
    return focusManager.Update(msg);
  }
  if (rt::As<attachments::ShowAttachmentSelectMsg>(msg) != nullptr) {
    showSelectAttachment();
    return focusManager.Update(msg);
  }
  if (const auto* del = rt::As<attachments::DeleteAttachmentMsg>(msg)) {
    detailEditor->RemoveAttachment(del->Index);
    return focusManager.Update(msg);
  }
  if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) {
    // Answers from other dialogs go on to the focused panel.
    if (exit->DialogID != QuitConfirmDialogID) return focusManager.Update(msg);
    if (dialog::popup::AnsweredYes(*exit)) return velko::SwitchScreen(internal::route::Mailbox);
    // On no, the dialog closes and the draft stays.
    return {};
  }
  if (const auto* picked = rt::As<select::SelectItemMsg>(msg)) {
    if (auto err = detailEditor->AddAttachment(picked->Item, picked->Amount)) statusMessage->SetError(*err);
    // The picker closes whether or not the item could be added.
    hideSelectAttachment();
    return {};
  }
  const auto* key = rt::As<rt::KeyMsg>(msg);
  if (key == nullptr) return focusManager.Update(msg);
  // Any key clears the status line, so a sent message stays until the next key.
  statusMessage->Reset();
  // Quit is checked before editing(), so it acts even while a field takes input.
  if (Matches(*key, kb::Quit)) return rt::Quit();
  if (Matches(*key, kb::Back) && !editing()) {
    return velko::OpenDialog(
        QuitConfirmDialogID,
        dialog::popup::NewYesNo(quaro::L("Are you sure you want to quit the editor and lose your current progress ?")));
  }
  if (Matches(*key, kb::Submit) && !editing()) {
    if (submit()) {
      (void)OnEnter({});
      // OnEnter resets the status line, so the success message is set after it.
      statusMessage->SetMessage(quaro::L("Mail successfully sent !"), sm::MessageSuccess);
    }
    return {};
  }
  return focusManager.Update(msg);
}

bool Screen::submit() {
  // An amount the player typed but that cannot be read would go out as 0: a mail sent without the
  // payment its sender asked for.
  if (auto err = detailEditor->AmountError()) {
    statusMessage->SetError(*err);
    return false;
  }
  helper::Request req;
  if (detailEditor->HasAttachments()) {
    api::MailWithAttachmentsBody body;
    // Copies the writer's fields into the base part of the body.
    static_cast<api::MailSendBody&>(body) = writer->GetMailBody();
    body.MoneyAmount = detailEditor->GetAttachedMoneyAmount();
    body.PaymentAmount = detailEditor->GetPaymentAmount();
    // Example: payment 0 with money 50 sends the money, not a mail against payment.
    body.IsAgainstPayment = body.PaymentAmount > 0;
    for (const auto& stack : detailEditor->GetAttachments().Stacks) {
      // Each attached stack becomes one entry of item ID and count.
      body.Items.push_back(api::MailAttachment{.ItemID = stack.ItemID, .Amount = stack.Count});
    }
    req = core::request::MailSendWithAttachments(body);
  } else {
    req = core::request::MailSend(writer->GetMailBody());
  }
  // Only status 200 counts as sent; on failure the draft stays as typed.
  if (auto sent = helper::SendExpecting(std::move(req), {200}); !sent) {
    statusMessage->SetError(sent.error());
    return false;
  }
  return true;
}

void Screen::showSelectAttachment() {
  focusManager.ExitCurrentInput();
  attachmentSelect->SetActive(true);
  detailEditor->SetActive(false);
  focusManager.Focus(attachmentSelectIndex);
  // Focus and forced input go to the picker so keys reach it at once.
  focusManager.ForceInput();
  std::vector<widget::mailattachmentselectlistitem::Data> attached =
      select::MergeStacks(detailEditor->GetAttachments().Stacks);
  // The picker is given the stacks already attached, merged by MergeStacks.
  attachmentSelect->LoadData(attached);
}

void Screen::hideSelectAttachment() {
  focusManager.ExitCurrentInput();
  attachmentSelect->SetActive(false);
  detailEditor->SetActive(true);
  focusManager.Focus(detailEditorIndex);
  focusManager.ForceInput();
  // Back on the detail editor, focus lands on its attachment list.
  detailEditor->SetFocusOnAttachmentList();
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

// The screen must come from New in this file; any other type makes the static_cast undefined.
const widget::maildetaileditor::Widget& DetailEditor(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).DetailEditor();
}

const widget::mailattachmentselect::Widget& AttachmentSelect(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).AttachmentSelect();
}

}  // namespace detail

}  // namespace screen::maileditor
