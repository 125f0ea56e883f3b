#include "screen/mailreader/screen.h"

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
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/help/widget.h"
#include "widget/mailcontentreader/widget.h"
#include "widget/maildetailinspect/widget.h"

namespace screen::mailreader {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace kb = internal::keybind;
namespace helper = internal::helper;
namespace sm = velko::widget::statusmessage;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Takes the mail the mailbox hands on (std::shared_ptr<MailBasicResponse>); without one it goes
  // straight back.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::shared_ptr<velko::Layout> Render() override;

  // The mail on show, null before the first one.
  [[nodiscard]] std::shared_ptr<const core::data::api::MailBasicResponse> Mail() const { return mail; }

 private:
  void updateData();
  void updateAttachments();
  void updateKeymap();
  void reread();
  void payMail();
  void transferAttachments();
  void changeReadStatus(bool read);

  std::shared_ptr<core::data::api::MailBasicResponse> mail;
  std::vector<core::data::api::MailAttachmentResponse> attachments;
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::mailcontentreader::Widget> content;
  std::shared_ptr<widget::maildetailinspect::Widget> inspector;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::layout::HBoxFixedRatio> layoutContent;
  std::shared_ptr<velko::layout::CenterLayout> layout;
};

using platform::key::Matches;

Screen::Screen()
    : title(velko::NewSimpleRenderable(quaro::L("Read mail"))),
      content(widget::mailcontentreader::New()),
      inspector(widget::maildetailinspect::New()),
      statusMessage(sm::New()),
      help(widget::help::New()) {
  title->Style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  // The side margin is the panels' own: it makes way where they are short of rows with it.
  layoutContent = velko::layout::NewHBoxFixedRatioLayout(20, 1, 0, {{0.7, content}, {0.3, inspector}});
  const auto blank = velko::NewBlankLine();
  layout = velko::layout::NewCenterLayout(
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{0, 4}, 2, title, blank, layoutContent, statusMessage, help));
}

std::shared_ptr<velko::Layout> Screen::Render() {
  return layout;
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  tipwell::SwitchContext(internal::route::help::MailReader);
  title->SetValue(quaro::L("Read mail"));
  statusMessage->Reset();
  // Nothing of the last mail may stand beside the next one while its own requests fail.
  mail.reset();
  attachments.clear();
  content->UpdateData(nullptr);
  inspector->UpdateData(nullptr, nullptr);
  const auto* given = internal::route::MailReader.Read(param);
  // Mail 0 is no mail: acting on it would send requests about a mail nobody has.
  if (given == nullptr || *given == nullptr || (*given)->ID == 0) return velko::SwitchToPreviousScreen();
  mail = *given;
  content->UpdateData(mail.get());
  updateAttachments();
  updateKeymap();
  changeReadStatus(true);
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  const auto* key = rt::As<rt::KeyMsg>(msg);
  if (key == nullptr) return {};
  statusMessage->Reset();
  if (Matches(*key, kb::Quit)) return rt::Quit();
  if (Matches(*key, kb::Back)) return velko::SwitchToPreviousScreen();
  if (Matches(*key, kb::Help)) {
    tipwell::ShowAll = !tipwell::ShowAll;
    return {};
  }
  if (!mail) return {};
  // The key that pays reaches this screen only while it and the amount it pays are on screen.
  if (Matches(*key, kb::KeyP)) {
    if (mail->IsAgainstPayment) payMail();
    return {};
  }
  // A hidden key refuses its action: the help line is the permission.
  if (Matches(*key, kb::KeyT)) {
    if (tipwell::IsKeybindVisible(kb::KeyT)) transferAttachments();
    return {};
  }
  if (Matches(*key, kb::KeyR)) changeReadStatus(!mail->IsRead);
  // The move keys scroll a mail taller than its panel.
  return content->Update(msg);
}

void Screen::updateData() {
  auto fetched = helper::FetchSuccess(core::request::MailGetOne(mail->ID));
  if (!fetched) {
    statusMessage->SetError(fetched.error());
    return;
  }
  mail = std::make_shared<api::MailBasicResponse>(std::move(*fetched));
  content->UpdateData(mail.get());
  updateAttachments();
}

void Screen::updateAttachments() {
  if (!mail) return;
  auto fetched = helper::FetchSuccess(core::request::MailGetAttachments(mail->ID));
  if (!fetched) {
    statusMessage->SetError(fetched.error());
    return;
  }
  attachments = std::move(*fetched);
  inspector->UpdateData(mail, &attachments);
}

void Screen::updateKeymap() {
  if (!mail) return;
  if (!mail->IsAgainstPayment) tipwell::SetKeybindVisible(kb::KeyP, false);
  if (mail->IsAgainstPayment || (attachments.empty() && mail->MoneyAmount == 0)) {
    tipwell::SetKeybindVisible(kb::KeyT, false);
  }
}

void Screen::payMail() {
  if (auto sent = helper::SendExpecting(core::request::MailPay(mail->ID), {200}); !sent) {
    helper::ReportChangeFailure(*statusMessage, sent.error(), [this] { reread(); });
    return;
  }
  statusMessage->SetMessage(quaro::L("Payment sent !"), sm::MessageSuccess);
  reread();
}

void Screen::transferAttachments() {
  if (auto sent = helper::SendExpecting(core::request::MailTransferAttachments(mail->ID), {200}); !sent) {
    helper::ReportChangeFailure(*statusMessage, sent.error(), [this] { reread(); });
    return;
  }
  statusMessage->SetMessage(quaro::L("Mail attachments transferred !"), sm::MessageSuccess);
  reread();
}

void Screen::changeReadStatus(bool read) {
  const api::MailSetReadBody body{.ID = mail->ID, .IsRead = read};
  if (auto sent = helper::SendExpecting(core::request::MailSetRead(body), {200}); !sent) {
    helper::ReportChangeFailure(*statusMessage, sent.error(), [this] { reread(); });
    return;
  }
  reread();
}

// What every action on the mail changes: the mail itself, its attachments and the keys they allow.
void Screen::reread() {
  updateData();
  updateKeymap();
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

std::optional<std::uint64_t> MailID(const velko::Screen& screen) {
  const auto mail = static_cast<const Screen&>(screen).Mail();
  if (mail == nullptr) return std::nullopt;
  return mail->ID;
}

}  // namespace detail

}  // namespace screen::mailreader
