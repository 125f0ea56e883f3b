/*
 * Auction browsing screen: a filter panel beside a paged list of listings, under a character
 * header and above a status line and help. OnEnter refreshes the header and the filter options,
 * then applyFilter fetches page 1 with the panel's filter. reload commits the filter, search and
 * page only after a successful fetch, so a failed request keeps the previous listing and the state
 * it was read with. Keys open the bid, inspect and yes/no dialogs, and their DialogExitMsg comes
 * back through update to placeBid or directBuy, which call reread after success. The detail
 * functions reach the list, filter and page through a dynamic_cast to this screen type.
 */
#include "screen/auctionhouse/buy/screen.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/api/auctions.h"
#include "core/request/request.h"
#include "internal/context/context.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "screen/dialog/auctionbid/screen.h"
#include "screen/dialog/auctioninspect/screen.h"
#include "screen/dialog/popup/screen.h"
#include "screen/dialog/statskillselection/screen.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/auctionfilter/widget.h"
#include "widget/auctionlistitem/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/help/widget.h"
#include "widget/widget.h"

namespace screen::auctionhouse::buy {

namespace api = core::data::api;
namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace layout = velko::layout;
namespace help = internal::helper;
namespace sm = velko::widget::statusmessage;

namespace {

// The routes compared against DialogExitMsg in update to tell which dialog closed.
const velko::DialogID& inspectDialogID = internal::route::dialog::AuctionInspect;
const velko::DialogID& buyConfirmDialogID = internal::route::dialog::AuctionBuyConfirm;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  // Read-only views used by the detail functions.
  [[nodiscard]] const velko::widget::widgetlist::Widget<api::AuctionResponse>& List() const { return *auctionList; }
  [[nodiscard]] const widget::auctionfilter::Widget& Filter() const { return *auctionFilter; }
  [[nodiscard]] int Page() const { return page; }

 private:
  platform::runtime::Cmd update(const platform::runtime::Msg& msg);
  void updateFocusKeybinds();
  bool loadFilterOptions();
  bool applyFilter(bool report);
  bool reload(const std::string& search, bool report, const api::AuctionFilter& filter);
  bool reread();
  void loadMore();
  void reportCount();
  bool updateCharacterInfo();
  platform::runtime::Cmd openBuyConfirm();
  void placeBid(std::int64_t bid);
  void directBuy();
  void afterAction(const std::string& message);
  // Index 1 is the list, because OnEnter registers the filter panel first and the list second.
  [[nodiscard]] bool listFocused() const { return focusManager.TabIndex() == 1; }
  [[nodiscard]] bool searchFocused() const { return auctionFilter->SearchFocused(); }
  [[nodiscard]] int visibleCount() const { return auctionList->VisibleLength(); }

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<widget::auctionfilter::Widget> auctionFilter;
  std::shared_ptr<velko::widget::widgetlist::Widget<api::AuctionResponse>> auctionList;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::Layout> layout;
  // The filter of the last successful reload. It is reused by r and by loadMore, so edits made in
  // the panel but not applied do not affect them.
  api::AuctionFilter filter;
  // The name search of the last successful reload. It narrows the loaded rows on the client and
  // selects the three-number count format.
  std::string search;
  // The last page fetched with the current filter. It is 1 after each reload and grows with each
  // successful loadMore.
  int page = 0;
  // The server's match count for the filter. It is compared with the loaded rows to decide whether
  // more pages exist.
  std::int64_t total = 0;
  // Money from the last successful header refresh. It is handed to the bid dialog.
  std::int64_t money = 0;
};

}  // namespace

Screen::Screen()
    : title(velko::NewSimpleRenderable("")),
      characterInfo(widget::characterinfo::New()),
      auctionFilter(widget::auctionfilter::New()),
      auctionList(velko::widget::widgetlist::New<api::AuctionResponse>(widget::auctionlistitem::Constructor)),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()) {
  title->Style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  // The picker dialog receives the shared options loaded by loadFilterOptions.
  auctionFilter->OpenPicker = [](std::shared_ptr<const api::AuctionFilterOptionsResponse> options) {
    return velko::OpenDialog(dialog::statskillselection::DialogID, dialog::statskillselection::New(std::move(options)));
  };
  auctionList->SetFilterable(false);
  auctionList->SetMinSize(velko::Size{20, 6});
  // The filter panel takes a quarter of the row and the listings the other three quarters.
  auto row = layout::NewHBoxFixedRatioLayout(0, 1, 1, {{0.25, auctionFilter}, {0.75, auctionList}});
  auto content =
      layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 2, title, characterInfo, row, statusMessage, help);
  // The character header shrinks to its name line, and in a short window goes, before the filter form or the
  // listings are cut.
  content->SetGiveWay(widget::GiveWay({characterInfo}));
  layout = layout::NewCenterLayout(content);
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::AuctionBuy);
  title->SetValue(quaro::L("Auction house"));
  // Set on each entry. The order fixes the indices that listFocused tests.
  focusManager.SetWidgets({auctionFilter.get(), auctionList.get()});
  focusManager.FocusFirst();
  updateFocusKeybinds();
  statusMessage->Reset();
  (void)auctionFilter->Init();
  // Both reads run even if the first fails. Only when both succeed is the count reported, so a
  // failure's error is not overwritten by the count on the single status line.
  const bool header = updateCharacterInfo();
  const bool options = loadFilterOptions();
  (void)applyFilter(header && options);
  return {};
}

std::any Screen::OnExit() {
  focusManager.BlurCurrent();
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  rt::Cmd cmd = update(msg);
  // A dialog opened by this message has its own help context; its keys are not ours to relabel.
  if (!velko::CurrentDialog) updateFocusKeybinds();
  return cmd;
}

rt::Cmd Screen::update(const rt::Msg& msg) {
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    // Any key clears the previous message before it is handled.
    statusMessage->Reset();
    if (platform::key::Matches(*key, kb::Back)) return velko::SwitchToPreviousScreen();
    // m loads more only while the list has focus. Otherwise it falls through to the focus manager,
    // for example as a typed letter.
    if (platform::key::Matches(*key, kb::KeyM) && listFocused()) {
      loadMore();
      return {};
    }
    // Ctrl+R works from anywhere: it clears the panel, then fetches page 1 with the cleared
    // filter.
    if (platform::key::Matches(*key, kb::CtrlR)) {
      auctionFilter->Reset();
      (void)applyFilter(true);
      return {};
    }
    // Re-fetches page 1 with the stored search and filter. It is skipped while the search field
    // has focus, so r can be typed there.
    if (platform::key::Matches(*key, kb::KeyR) && !searchFocused()) {
      (void)reload(search, true, filter);
      return {};
    }
    // The visibleCount guard ensures a selected row exists before GetSelectedItem is read. The
    // same guard applies to b and enter below.
    if (platform::key::Matches(*key, kb::KeyI) && !searchFocused() && visibleCount() > 0) {
      return velko::OpenDialog(inspectDialogID, dialog::auctioninspect::New(auctionList->GetSelectedItem()));
    }
    if (platform::key::Matches(*key, kb::KeyB) && listFocused() && visibleCount() > 0) return openBuyConfirm();
    if (platform::key::Matches(*key, kb::Submit) && listFocused() && visibleCount() > 0) {
      return velko::OpenDialog(dialog::auctionbid::DialogID,
                               dialog::auctionbid::New(money, auctionList->GetSelectedItem()));
    }
    return focusManager.Update(msg);
  }
  if (rt::As<widget::auctionfilter::AppliedMsg>(msg) != nullptr) {
    statusMessage->Reset();
    (void)applyFilter(true);
    return {};
  }
  if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) {
    if (exit->DialogID == dialog::auctionbid::DialogID) {
      tipwell::SwitchToPreviousContext();
      // A bid of zero or less places nothing.
      if (const std::int64_t bid = dialog::auctionbid::Bid(*exit); bid > 0) placeBid(bid);
      return {};
    }
    if (exit->DialogID == inspectDialogID) {
      tipwell::SwitchToPreviousContext();
      return {};
    }
    if (exit->DialogID == buyConfirmDialogID) {
      // Only a yes answer buys. Any other answer just returns.
      if (dialog::popup::AnsweredYes(*exit)) {
        directBuy();
      }
      return {};
    }
  }
  return focusManager.Update(msg);
}

void Screen::updateFocusKeybinds() {
  tipwell::SetKeybindVisible(kb::KeyM, listFocused());
  tipwell::SetKeybindVisible(kb::KeyB, listFocused());
  tipwell::SetKeybindVisible(kb::KeyR, !searchFocused());
  tipwell::SetKeybindVisible(kb::KeyI, !searchFocused());
  // A dialog's context switch shows every key again; space only works on the panel's button.
  tipwell::SetKeybindVisible(kb::Space, auctionFilter->StatSkillFocused());
  // Enter's help label follows focus, because enter bids in the list and applies the filter in the
  // panel.
  tipwell::UpdateKeybindHelpDesc(kb::Submit, listFocused() ? quaro::L("place bid") : quaro::L("apply filter"));
}

bool Screen::loadFilterOptions() {
  auto options = help::FetchSuccess(core::request::AuctionGetFilterOptions());
  if (!options) {
    statusMessage->SetError(options.error());
    return false;
  }
  auctionFilter->SetOptions(std::make_shared<const api::AuctionFilterOptionsResponse>(std::move(*options)));
  return true;
}

bool Screen::applyFilter(bool report) {
  return reload(auctionFilter->GetSearch(), report, auctionFilter->GetFilter());
}

// Always asks for page 1. The members change only after success; a failed request leaves, say,
// page 3 and its rows as they were.
bool Screen::reload(const std::string& newSearch, bool report, const api::AuctionFilter& newFilter) {
  auto result = help::FetchSuccess(core::request::AuctionGetAll(1, newFilter));
  if (!result) {
    statusMessage->SetError(result.error());
    return false;
  }
  filter = newFilter;
  search = newSearch;
  page = 1;
  total = result->Total;
  auctionList->SetItems(result->Auctions);
  // The search is applied to the loaded rows on the client, not sent with the request.
  auctionList->SetFilter(search);
  auctionList->FocusFirst();
  if (report) reportCount();
  return true;
}

void Screen::loadMore() {
  // With 40 rows loaded and a total of 40, no request is sent and an info message is shown
  // instead.
  if (auctionList->Length() >= total) {
    statusMessage->SetMessage(quaro::L("Everything is already loaded"), sm::MessageInfo);
    return;
  }
  // The page counter grows only after a successful fetch, so a failed m asks for the same page
  // next time.
  auto result = help::FetchSuccess(core::request::AuctionGetAll(page + 1, filter));
  if (!result) {
    statusMessage->SetError(result.error());
    return;
  }
  ++page;
  total = result->Total;
  auctionList->AppendItems(result->Auctions);
  reportCount();
}

// With the search "sword" matching 3 of 40 loaded rows out of 120, the status reads "3/40/120
// auction(s)". Without a search it reads "40/120 auction(s)".
void Screen::reportCount() {
  const int visible = visibleCount();
  std::string text;
  if (visible == 0) {
    text = quaro::L("No auction matches these filters");
  } else if (!search.empty()) {
    text = quaro::Format("%d/%d/%d %s", {visible, auctionList->Length(), total, quaro::L("auction(s)")});
  } else {
    text = quaro::Format("%d/%d %s", {auctionList->Length(), total, quaro::L("auction(s)")});
  }
  statusMessage->SetMessage(std::move(text), sm::MessageInfo);
}

bool Screen::updateCharacterInfo() {
  auto info = internal::context::RefreshCharacterInfo(true);
  if (!info) {
    statusMessage->SetError(info.error());
    return false;
  }
  // Cached for the bid dialog, which is opened with this amount.
  money = info->Money;
  const bool unreadMail = internal::context::RefreshHaveUnreadMail();
  characterInfo->UpdateData(
      widget::characterinfo::ConvertCharacterInfoResponseToData(info->Info, info->Money, unreadMail));
  return true;
}

rt::Cmd Screen::openBuyConfirm() {
  const api::AuctionResponse auction = auctionList->GetSelectedItem();
  // A direct-buy price of zero or less means the auction cannot be bought outright, so no dialog
  // is opened.
  if (auction.DirectBuyPrice <= 0) {
    statusMessage->SetMessage(quaro::L("This auction has no direct buy price"), sm::MessageWarning);
    return {};
  }
  return velko::OpenDialog(
      buyConfirmDialogID,
      dialog::popup::NewYesNo(quaro::Lf("Buy %s x%d for %d%c ?",
                                        {auction.Item.Name, auction.Quantity, auction.DirectBuyPrice, U'\u01E4'})));
}

void Screen::placeBid(std::int64_t bid) {
  api::AuctionBidBody body;
  body.ID = auctionList->GetSelectedItem().ID;
  body.Bid = bid;
  if (auto answer = help::SendExpecting(core::request::AuctionMakeBid(body)); !answer) {
    // reread is handed to ReportChangeFailure as its follow-up action, while the error goes to the
    // status line.
    help::ReportChangeFailure(*statusMessage, answer.error(), [this] { (void)reread(); });
    return;
  }
  afterAction(quaro::L("Bid placed"));
}

void Screen::directBuy() {
  if (auto answer = help::SendExpecting(core::request::AuctionDirectBuy(auctionList->GetSelectedItem().ID)); !answer) {
    help::ReportChangeFailure(*statusMessage, answer.error(), [this] { (void)reread(); });
    return;
  }
  afterAction(quaro::L("Item bought, check your mail"));
}

void Screen::afterAction(const std::string& message) {
  // The success message appears only if both re-reads worked; otherwise the re-read's error stays
  // on the status line.
  if (reread()) statusMessage->SetMessage(message, sm::MessageSuccess);
}

// What a bid or a purchase changes: the money and the listing. True when both were read.
bool Screen::reread() {
  const bool header = updateCharacterInfo();
  // The header result is passed as the report flag, so the count is shown only when the header was
  // read. The listing is reloaded either way.
  const bool reloaded = reload(search, header, filter);
  return header && reloaded;
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

const widget::auctionfilter::Widget& Filter(const velko::Screen& screen) {
  // A reference dynamic_cast throws std::bad_cast when the screen is not this browser.
  return dynamic_cast<const Screen&>(screen).Filter();
}

int LoadedRows(const velko::Screen& screen) {
  return dynamic_cast<const Screen&>(screen).List().Length();
}

int VisibleRows(const velko::Screen& screen) {
  return dynamic_cast<const Screen&>(screen).List().VisibleLength();
}

int Page(const velko::Screen& screen) {
  return dynamic_cast<const Screen&>(screen).Page();
}

}  // namespace detail

}  // namespace screen::auctionhouse::buy
