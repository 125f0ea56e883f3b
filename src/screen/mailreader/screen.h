#pragma once
// One received mail: its text on the left, its money, attachments and asked payment on the right.
// "p" pays the sender, "t" takes the attachments and the money, "r" flips the read flag.
#include <any>
#include <memory>
#include <vector>

#include "core/data/api/mail.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/help/widget.h"
#include "widget/mailcontentreader/widget.h"
#include "widget/maildetailinspect/widget.h"

namespace screen::mailreader {

inline const velko::ScreenID& ScreenID = internal::route::MailReader;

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
  std::shared_ptr<velko::Layout> Render() override { return layout; }

  // The mail on show, null before the first one.
  [[nodiscard]] std::shared_ptr<const core::data::api::MailBasicResponse> Mail() const { return mail; }

 private:
  void updateData();
  void updateAttachments();
  void updateKeymap();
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

std::shared_ptr<Screen> New();

}  // namespace screen::mailreader
