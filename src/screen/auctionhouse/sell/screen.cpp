#include "screen/auctionhouse/sell/screen.h"

#include <any>
#include <memory>
#include <utility>

#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "screen/dialog/itemselection/screen.h"
#include "screen/dialog/popup/screen.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/auctionstartform/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/help/widget.h"
#include "widget/widget.h"

namespace screen::auctionhouse::sell {

namespace api = core::data::api;
namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace layout = velko::layout;
namespace sm = velko::widget::statusmessage;

namespace {

const velko::DialogID& confirmDialogID = internal::route::dialog::CreateAuctionConfirm;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] const widget::auctionstartform::Widget& Form() const { return *auctionStartForm; }

 private:
  void doSubmit();
  bool submit();
  bool updateCharacterInfo();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<widget::auctionstartform::Widget> auctionStartForm;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
};

}  // namespace

std::string ConfirmationMessage(const api::AuctionPlanResponse& plan, const std::string& itemName) {
  std::string text = quaro::Lf("Create %d auction(s) for %s for a total tax of %d%c ?",
                               {plan.Auctions, itemName, plan.TotalTax, U'\u01E4'});
  if (plan.Truncated) {
    text += "\n\n" + quaro::Lf("Only %d of the %d requested auctions fit in your remaining slots.",
                               {plan.Auctions, plan.RequestedAuctions});
  }
  return text;
}

Screen::Screen()
    : title(velko::NewSimpleRenderable("sell")),
      characterInfo(widget::characterinfo::New()),
      auctionStartForm(widget::auctionstartform::New()),
      // Empty, it is spacing: the form's captions and controls keep its row.
      statusMessage(std::make_shared<velko::widget::statusmessage::SpacingWhileEmpty>()),
      help(widget::help::New()) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(velko::theme::StyleTitle);
  auctionStartForm->OpenPicker = [] { return dialog::itemselection::Open(); };
  // The spacing above and below is made of blank lines, so that it can make way as well. Narrower than
  // minWidth, the form's inputs and the key help no longer fit.
  constexpr int minWidth = 60;
  const auto blank = velko::NewBlankLine();
  auto content = layout::NewDefinedWidthVerticalLayout(minWidth, theme->Size(internal::theme::SizeMaxContentWidth),
                                                       velko::Size{10, 0}, blank, title, characterInfo,
                                                       auctionStartForm, statusMessage, help, blank);
  // In a short window the header goes first, then the title; the spacing makes way before either, and the form's
  // boxes before its captions: the form's controls, the status lines and the keys stay.
  content->SetGiveWay(widget::GiveWay({characterInfo, title}));
  layout = layout::NewCenterLayout(content);
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::AuctionSell);
  title->SetValue(quaro::L("Create an auction"));
  (void)auctionStartForm->Init();
  auctionStartForm->OnFocus();
  statusMessage->Reset();
  (void)updateCharacterInfo();
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    statusMessage->Reset();
    if (platform::key::Matches(*key, kb::Back)) return velko::SwitchToPreviousScreen();
    if (platform::key::Matches(*key, kb::Submit)) {
      // Nothing is listed without the question that names the tax; without an estimate the form
      // already says what is missing.
      if (const auto& plan = auctionStartForm->GetEstimate()) {
        return velko::OpenDialog(confirmDialogID,
                                 dialog::popup::NewYesNo(ConfirmationMessage(*plan, auctionStartForm->GetItemName())));
      }
      return {};
    }
  }
  if (const auto* exit = rt::As<velko::DialogExitMsg>(msg); exit != nullptr && exit->DialogID == confirmDialogID) {
    if (dialog::popup::AnsweredYes(*exit)) {
      doSubmit();
    }
  }
  return auctionStartForm->Update(msg);
}

void Screen::doSubmit() {
  if (!submit()) return;
  statusMessage->SetMessage(quaro::L("Auctions successfully created !"), sm::MessageSuccess);
  auctionStartForm->Reset();
}

bool Screen::submit() {
  if (!auctionStartForm->GetEstimate()) return false;
  auto answer =
      internal::helper::SendExpecting(core::request::AuctionStart(auctionStartForm->GetEstimatedData()), {200});
  if (!answer) {
    // The fee may have been paid: the money shown is read again; the form stays for the player to judge.
    internal::helper::ReportChangeFailure(*statusMessage, answer.error(), [this] { (void)updateCharacterInfo(); });
    return false;
  }
  return true;
}

bool Screen::updateCharacterInfo() {
  return widget::characterinfo::Refresh(*characterInfo, *statusMessage);
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

const widget::auctionstartform::Widget& Form(const velko::Screen& screen) {
  return dynamic_cast<const Screen&>(screen).Form();
}

}  // namespace detail

}  // namespace screen::auctionhouse::sell
