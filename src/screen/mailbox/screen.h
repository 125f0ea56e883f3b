#pragma once
// The mail the active character received: "enter" reads the chosen mail, "n" writes a new one,
// "esc" always goes to the dashboard.
#include <any>
#include <memory>

#include "core/data/api/mail.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "screen/generic/selectionlist/screen.h"
#include "velko/screen.h"

namespace screen::mailbox {

inline const velko::ScreenID& ScreenID = internal::route::Mailbox;

class Screen : public generic::selectionlist::Screen<core::data::api::MailBasicResponse> {
 public:
  Screen();

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // The mail chosen last (std::shared_ptr<MailBasicResponse>, shared with the reader), or nothing
  // before the first choice.
  std::any OnExit() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  void loadData();
  bool submit();

  std::shared_ptr<core::data::api::MailBasicResponse> selectedMail;
};

std::shared_ptr<Screen> New();

}  // namespace screen::mailbox
