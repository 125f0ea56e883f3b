/*
 * Screen showing, side by side under a character header, the player's own auctions and the
 * auctions on which they hold the winning bid. OnEnter and r fetch both lists through load, which
 * fills a list and focuses its first row; updateLabels then prints each list's count. Inspect
 * works on whichever list has focus, while cancel works only on the own list. Cancelling opens a
 * yes/no dialog, and its DialogExitMsg leads to cancelAuction, which sends the cancel and then
 * re-reads the header and both lists. Update refreshes the visibility of the cancel key after
 * every message.
 */
#include "screen/auctionhouse/manage/screen.h"

#include <any>
#include <memory>
#include <utility>
#include <vector>

#include "core/data/api/auctions.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "screen/dialog/auctioninspect/screen.h"
#include "screen/dialog/popup/screen.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/label/widget.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/auctionlistitem/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/help/widget.h"
#include "widget/widget.h"

namespace screen::auctionhouse::manage {

namespace api = core::data::api;
namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace layout = velko::layout;
namespace help = internal::helper;
namespace sm = velko::widget::statusmessage;

namespace {

const velko::DialogID& inspectDialogID = internal::route::dialog::AuctionManageInspect;
const velko::DialogID& cancelDialogID = internal::route::dialog::AuctionManageCancelConfirm;

class Screen : public velko::Screen {
 public:
  using List = velko::widget::widgetlist::Widget<api::AuctionResponse>;

  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  platform::runtime::Cmd update(const platform::runtime::Msg& msg);
  void updateFocusKeybinds();
  bool loadLists();
  bool load(List& list, bool own);
  void updateLabels();
  bool updateCharacterInfo();
  platform::runtime::Cmd openCancelConfirm();
  void cancelAuction();
  // Index 0 is the own list, because OnEnter registers it first.
  [[nodiscard]] bool ownFocused() const { return focusManager.TabIndex() == 0; }

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<velko::widget::label::Widget> lblOwn;
  std::shared_ptr<List> ownList;
  std::shared_ptr<velko::widget::label::Widget> lblBids;
  std::shared_ptr<List> bidsList;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::Layout> layout;
};

}  // namespace

Screen::Screen()
    : title(velko::NewSimpleRenderable("")),
      characterInfo(widget::characterinfo::New()),
      lblOwn(velko::widget::label::New("")),
      ownList(velko::widget::widgetlist::New<api::AuctionResponse>(widget::auctionlistitem::Constructor)),
      lblBids(velko::widget::label::New("")),
      bidsList(velko::widget::widgetlist::New<api::AuctionResponse>(widget::auctionlistitem::Constructor)),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()) {
  title->Style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  for (auto* list : {ownList.get(), bidsList.get()}) {
    list->SetFilterable(false);
    // Wide enough for a row's least: the name's mark, the quantity, the current bid and the time left.
    list->SetMinSize(velko::Size{26, 6});
  }
  auto own = layout::NewMaxWidthVBoxFullLayout(velko::Size{0, 0}, 1, lblOwn, ownList);
  auto bids = layout::NewMaxWidthVBoxFullLayout(velko::Size{0, 0}, 1, lblBids, bidsList);
  // The two labelled lists split the row in half.
  auto row = layout::NewHBoxFixedRatioLayout(0, 1, 1, {{0.5, own}, {0.5, bids}});
  auto content =
      layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 2, title, characterInfo, row, statusMessage, help);
  // A player with many auctions has lists that page: in a short window the character header makes way for them.
  content->SetGiveWay(widget::GiveWay({characterInfo}));
  layout = layout::NewCenterLayout(content);
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::AuctionManage);
  title->SetValue(quaro::L("Auction house"));
  focusManager.SetWidgets({ownList.get(), bidsList.get()});
  focusManager.FocusFirst();
  statusMessage->Reset();
  (void)updateCharacterInfo();
  (void)loadLists();
  updateFocusKeybinds();
  return {};
}

std::any Screen::OnExit() {
  focusManager.BlurCurrent();
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  rt::Cmd cmd = update(msg);
  updateFocusKeybinds();
  return cmd;
}

rt::Cmd Screen::update(const rt::Msg& msg) {
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    statusMessage->Reset();
    if (platform::key::Matches(*key, kb::Back)) return velko::SwitchToPreviousScreen();
    // The help line offers "?", so it shows the full help here too.
    if (platform::key::Matches(*key, kb::Help)) {
      // Each press flips between the short and the full help.
      tipwell::ShowAll = !tipwell::ShowAll;
      return {};
    }
    // With an empty focused list, i falls through to the focus manager below.
    if (platform::key::Matches(*key, kb::KeyI)) {
      const List& list = ownFocused() ? *ownList : *bidsList;
      if (list.Length() > 0) {
        return velko::OpenDialog(inspectDialogID, dialog::auctioninspect::New(list.GetSelectedItem()));
      }
    } else if (platform::key::Matches(*key, kb::KeyR)) {
      (void)loadLists();
      return {};
    } else if (platform::key::Matches(*key, kb::KeyC) && ownFocused() && ownList->Length() > 0) {
      return openCancelConfirm();
    }
    return focusManager.Update(msg);
  }
  if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) {
    if (exit->DialogID == inspectDialogID) {
      tipwell::SwitchToPreviousContext();
      return {};
    }
    if (exit->DialogID == cancelDialogID) {
      if (dialog::popup::AnsweredYes(*exit)) {
        cancelAuction();
      }
      return {};
    }
  }
  return focusManager.Update(msg);
}

void Screen::updateFocusKeybinds() {
  tipwell::SetKeybindVisible(kb::KeyC, ownFocused());
}

bool Screen::loadLists() {
  // Both loads run even if the first fails, and the labels are updated either way. A list whose
  // fetch failed keeps its previous rows, and its count reflects those rows.
  const bool own = load(*ownList, true);
  const bool bids = load(*bidsList, false);
  updateLabels();
  return own && bids;
}

bool Screen::load(List& list, bool own) {
  // own picks the request: the player's auctions when true, their winning bids when false.
  auto records = help::FetchSuccess(own ? core::request::AuctionGetOwn() : core::request::AuctionGetBids());
  if (!records) {
    statusMessage->SetError(records.error());
    return false;
  }
  list.SetItems(*records);
  // Each successful load puts the selection back on the first row.
  list.FocusFirst();
  return true;
}

void Screen::updateLabels() {
  // The counts stay whole in a narrow column; the captions are cut before them.
  lblOwn->SetValue(quaro::L("Your auctions"), quaro::Format(" (%d)", {ownList->Length()}));
  lblBids->SetValue(quaro::L("Your winning bids"), quaro::Format(" (%d)", {bidsList->Length()}));
}

bool Screen::updateCharacterInfo() {
  return widget::characterinfo::Refresh(*characterInfo, *statusMessage);
}

rt::Cmd Screen::openCancelConfirm() {
  const api::AuctionResponse auction = ownList->GetSelectedItem();
  // A non-empty bidder name means the auction has a bid, so a warning is shown instead of the
  // dialog.
  if (!auction.CurrentBidderName.empty()) {
    statusMessage->SetMessage(quaro::L("An auction that has received a bid can no longer be pulled"),
                              sm::MessageWarning);
    return {};
  }
  return velko::OpenDialog(cancelDialogID, dialog::popup::NewYesNo(quaro::Lf("Cancel the auction for %s x%d ?",
                                                                             {auction.Item.Name, auction.Quantity})));
}

void Screen::cancelAuction() {
  // What a cancel changes: the money and the player's auctions. True when both were read.
  auto reread = [this] {
    const bool header = updateCharacterInfo();
    const bool lists = loadLists();
    return header && lists;
  };
  // Cancels the row selected in the own list when the dialog closed with yes.
  if (auto answer = help::SendExpecting(core::request::AuctionCancel(ownList->GetSelectedItem().ID)); !answer) {
    help::ReportChangeFailure(*statusMessage, answer.error(), [&reread] { (void)reread(); });
    return;
  }
  // The success message appears only if both re-reads worked; otherwise their error stays on the
  // status line.
  if (reread()) statusMessage->SetMessage(quaro::L("Auction cancelled, check your mail"), sm::MessageSuccess);
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::auctionhouse::manage
