#include "screen/mailbox/screen.h"

#include <any>
#include <memory>
#include <vector>

#include "core/data/api/mail.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "screen/generic/selectionlist/screen.h"
#include "tipwell/tipwell.h"
#include "widget/mailboxlistitem/widget.h"

namespace screen::mailbox {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace widgetlist = velko::widget::widgetlist;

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

Screen::Screen()
    : generic::selectionlist::Screen<api::MailBasicResponse>(quaro::L("Mailbox"),
                                                             widget::mailboxlistitem::Constructor) {
  SetLoadDataCallback([this] { loadData(); });
  SetSubmitCallback([this] { return submit(); });
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  rt::Cmd cmd = generic::selectionlist::Screen<api::MailBasicResponse>::OnEnter(param);
  SetTitle(quaro::L("Mailbox"));
  tipwell::SwitchContext(internal::route::help::FilterSelectionListWithNew);
  // Back from the reader or the editor, "esc" still leads home.
  velko::SetPreviousScreen(internal::route::Dashboard);
  return cmd;
}

std::any Screen::OnExit() {
  if (!selectedMail) return {};
  return internal::route::MailReader.Carry(selectedMail);
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  rt::Cmd cmd = generic::selectionlist::Screen<api::MailBasicResponse>::Update(msg);
  if (platform::key::MatchesMsg(msg, internal::keybind::KeyN) &&
      GetFilteringState() != widgetlist::FilterState::Filtering) {
    return velko::SwitchScreen(internal::route::MailEditor);
  }
  return cmd;
}

void Screen::loadData() {
  auto mails = internal::helper::FetchSuccess(core::request::MailGetAll());
  if (!mails) {
    SetStatusError(mails.error());
    return;
  }
  SetItems(*mails);
}

bool Screen::submit() {
  // With no row under the cursor (an empty mailbox, a filter that matches nothing) there is no mail to
  // read; opening an empty record would have the reader act on mail 0.
  const int index = list->GetGlobalIndex();
  if (index < 0 || index >= list->Length()) return false;
  SetSubmitScreenID(internal::route::MailReader);
  selectedMail = std::make_shared<api::MailBasicResponse>(GetSelectedItem());
  return true;
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::mailbox
