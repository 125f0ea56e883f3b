/*
 * Runs the bank screen. On entry it asks whether the character has a bank account and, on a 404,
 * offers to open one through a yes/no dialog; otherwise, or after a successful opening, it loads
 * the inventory and the bank content into two side-by-side lists. Dialog answers and keys arrive
 * through Update: "t" transfers the selected row away from the focused list, "u" prices a rank
 * upgrade and asks before buying it, and "esc" leaves for the dashboard. Every change is followed
 * by a re-read of what it touched, and failures go to the status line, except a failed account
 * opening, which is kept in errMsg and carried to the dashboard by OnExit.
 */
#include "screen/bank/screen.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/api/items.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "screen/dialog/popup/screen.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/amountlistitem/widget.h"
#include "widget/help/widget.h"
#include "widget/inventorygroupedlistitem/widget.h"

namespace screen::bank {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace kb = internal::keybind;
namespace req = core::request;
namespace vt = velko::theme;
namespace widgetlist = velko::widget::widgetlist;
namespace statusmessage = velko::widget::statusmessage;

// The opening price named in the account dialog's question.
constexpr std::int64_t AccountPrice = 5000;
// An upgrade is priced at the current rank times this: at rank 3 the question names 30000.
constexpr std::int64_t UpgradePricePerRank = 10000;

// The bank's heading on one line: its name, then its rank and stack size, which give way whole (the
// rank first) where the column is too narrow for all of it, so the list below keeps its place.
class Heading : public velko::SimpleRenderable {
 public:
  // Starts empty; SetPieces gives it its text.
  Heading() : SimpleRenderable("") {}
  void SetPieces(std::vector<platform::style::Piece> p);
  std::string Render() override;
  // One line, as wide as the name alone at the least and the whole heading at best.
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;

 private:
  // The styled pieces of the heading in display order; FitLine works from their drop values to
  // decide which ones still fit.
  std::vector<platform::style::Piece> pieces;
};

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // The failure of an account opening (an internal::helper::Error) for the dashboard, else nothing.
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] int FocusIndex() const { return focusManager.TabIndex(); }

 private:
  using Row = widget::inventorygroupedlistitem::Data;
  using List = velko::widget::widgetlist::Widget<Row>;

  void enterAccount();
  bool openBankAccount();
  void loadInventory();
  void loadBankAccount();
  void updateBankTitle(const core::data::api::BankAccountResponse& account);
  void transferItem();
  void buyUpgrade();
  platform::runtime::Cmd askUpgrade();
  [[nodiscard]] velko::widget::widgetlist::FilterState currentListFilterState() const;

  // Kept in step with the account: 1 after an opening, then the Rank of each loaded account;
  // askUpgrade prices from it.
  std::int64_t currentUpgradeRank = 0;
  // Set only by a failed account opening; OnEnter clears it.
  std::optional<internal::helper::Error> errMsg;
  std::shared_ptr<velko::SimpleRenderable> characterInventoryTitle;
  std::shared_ptr<List> characterInventoryList;
  std::shared_ptr<Heading> bankInventoryTitle;
  std::shared_ptr<List> bankInventoryList;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::layout::CenterLayout> layout;
};

using platform::key::Matches;
using quaro::L;

namespace {

const tipwell::KeymapContext& HelpContext = internal::route::help::Bank;
constexpr char32_t moneySign = U'\u01E4';

}  // namespace

// The plain value is the concatenation of all pieces, so the fallback in Render shows the whole
// heading.
void Heading::SetPieces(std::vector<platform::style::Piece> p) {
  pieces = std::move(p);
  std::string all;
  for (const auto& piece : pieces) all += piece.text;
  SetValue(std::move(all));
}

std::string Heading::Render() {
  // Without a laid-out width there is nothing to fit to, so the whole concatenated value is
  // rendered.
  if (size.Width < 1) return SimpleRenderable::Render();
  return platform::style::FitLine(pieces, size.Width);
}

velko::Size Heading::GetMinSize() const {
  // Only the first piece, the bank's name, is required; with no pieces the heading asks for no
  // width.
  return velko::Size{pieces.empty() ? 0 : platform::style::Width(pieces.front().text), 1};
}

velko::Size Heading::GetPreferredSize() const {
  int width = 0;
  for (const auto& piece : pieces) width += platform::style::Width(piece.text);
  return velko::Size{width, 1};
}

Screen::Screen()
    : characterInventoryTitle(velko::NewSimpleRenderable("Inventory")),
      characterInventoryList(widgetlist::New<Row>(widget::inventorygroupedlistitem::Constructor)),
      bankInventoryTitle(std::make_shared<Heading>()),
      bankInventoryList(widgetlist::New<Row>(widget::inventorygroupedlistitem::Constructor)),
      statusMessage(statusmessage::New()),
      help(widget::help::New()) {
  const auto theme = velko::GetTheme();
  characterInventoryTitle->SizeConstraint = true;
  characterInventoryTitle->Style = theme->Style(vt::StyleTitle);
  bankInventoryTitle->SizeConstraint = true;
  for (const auto& list : {characterInventoryList, bankInventoryList}) {
    list->SetPreferredSize({theme->Size(internal::theme::SizeMaxContentWidth), 80});
    list->SetMinSize({6, 13});
  }
  // The add order fixes the focus indices that currentListFilterState and transferItem rely on: 0
  // is the inventory, 1 the bank.
  focusManager.Add(characterInventoryList.get());
  focusManager.Add(bankInventoryList.get());
  auto left =
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{0, 0}, 1, characterInventoryTitle, characterInventoryList);
  auto right = velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{0, 0}, 1, bankInventoryTitle, bankInventoryList);
  // Two columns of equal share, each a title over its list.
  auto columns = velko::layout::NewHBoxFixedRatioLayout(0, 1, 1, {{0.5, left}, {0.5, right}});
  layout = velko::layout::NewCenterLayout(
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 0, columns, statusMessage, help));
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(HelpContext);
  characterInventoryTitle->SetValue(L("Inventory"));
  // Cleared on each entry so that an earlier failed opening is not carried to the dashboard again.
  errMsg.reset();
  statusMessage->Reset();
  (void)characterInventoryList->Init();
  (void)bankInventoryList->Init();

  // Only a plain 404 says "no account": a failed check lets the loads report for themselves.
  auto check = internal::helper::SendRequest(req::CharacterHaveBankAccount());
  // Any other status, or a failed request, goes on to the loads, whose own errors then land in the
  // status line.
  if (check && check->StatusCode == 404) {
    return velko::OpenDialog(BuyAccountDialogID,
                             screen::dialog::popup::NewYesNo(quaro::Lf(
                                 "Do you want to open your bank account for %d%c ?", {AccountPrice, moneySign})));
  }
  enterAccount();
  return {};
}

std::any Screen::OnExit() {
  if (!errMsg) return {};
  // Only a failed opening leaves this screen with a value, handed to the dashboard through its
  // route.
  return internal::route::Dashboard.Carry(*errMsg);
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) {
    if (exit->DialogID == BuyAccountDialogID) {
      // A "no" leaves with errMsg unset, so OnExit returns nothing; a failed opening leaves with
      // errMsg set, which OnExit then carries.
      if (!screen::dialog::popup::AnsweredYes(*exit) || !openBankAccount())
        return velko::SwitchScreen(internal::route::Dashboard);
      enterAccount();
    } else if (exit->DialogID == BuyUpgradeDialogID && screen::dialog::popup::AnsweredYes(*exit)) {
      buyUpgrade();
    }
  } else if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    statusMessage->Reset();
    if (Matches(*key, kb::Back)) {
      // While the focused list is filtered, "esc" does not leave: it falls through to the focus
      // manager and so reaches that list.
      if (currentListFilterState() == widgetlist::FilterState::Unfiltered)
        return velko::SwitchScreen(internal::route::Dashboard);
    } else if (Matches(*key, kb::KeyT)) {
      transferItem();
      // Returns here so the "t" key never reaches the focused list.
      return {};
    } else if (Matches(*key, kb::KeyU) && tipwell::IsKeybindVisible(kb::KeyU)) {
      return askUpgrade();
    }
  }
  return focusManager.Update(msg);
}

widgetlist::FilterState Screen::currentListFilterState() const {
  switch (focusManager.TabIndex()) {
    case 0:
      return characterInventoryList->FilterState();
    case 1:
      return bankInventoryList->FilterState();
    // Any other index counts as unfiltered, so "esc" leaves.
    default:
      return widgetlist::FilterState::Unfiltered;
  }
}

void Screen::enterAccount() {
  // Done before loading so every entry into the account starts on the inventory side.
  focusManager.FocusFirst();
  loadInventory();
  loadBankAccount();
}

bool Screen::openBankAccount() {
  auto answer = internal::helper::SendRequest(req::LocationCreateBankAccount());
  if (!answer) {
    errMsg = answer.error();
    return false;
  }
  // A request that went through but answered anything other than 201 still counts as not opened.
  if (answer->StatusCode != 201) {
    // Not opened, and not a silent return either: the dashboard says so.
    errMsg = internal::helper::UnexpectedResponse();
    return false;
  }
  // The first rank of a new account; loadBankAccount replaces it with the account's own rank when
  // it succeeds.
  currentUpgradeRank = 1;
  return true;
}

void Screen::loadInventory() {
  auto inventory = internal::helper::FetchSuccess(req::InventoryGetFull());
  // On failure the list keeps whatever items it held before.
  if (!inventory) {
    statusMessage->SetError(inventory.error());
    return;
  }
  characterInventoryList->SetItems(widget::amountlistitem::MergeStacks<Row>(inventory->Stacks));
}

void Screen::loadBankAccount() {
  auto account = internal::helper::FetchSuccess(req::LocationBankGetAccount());
  // A failed read leaves the list, the heading and currentUpgradeRank as they were.
  if (!account) {
    statusMessage->SetError(account.error());
    return;
  }
  bankInventoryList->SetItems(widget::amountlistitem::MergeStacks<Row>(account->Inventory.Stacks));
  updateBankTitle(*account);
  currentUpgradeRank = account->Rank;
}

void Screen::updateBankTitle(const api::BankAccountResponse& account) {
  const auto theme = velko::GetTheme();
  const auto separator = theme->Style(vt::StyleMuted).Render(" / ");
  const auto secondary = theme->Style(vt::StyleSecondary);
  // The name has no drop; the rank piece has drop 1 and the stack count drop 2, which by the
  // heading's rule makes the rank give way first.
  bankInventoryTitle->SetPieces(
      {{.text = theme->Style(vt::StyleTitle).Render(L("Bank"))},
       {.text = separator + secondary.Render(quaro::Lf("Upgrade rank : %d", {account.Rank})), .drop = 1},
       {.text = separator + secondary.Render(quaro::Lf("Max stack count : %d", {account.MaxStackCount})), .drop = 2}});
}

void Screen::transferItem() {
  const int side = focusManager.TabIndex();
  // Any other focus index means neither list is focused, so nothing is sent.
  if (side != 0 && side != 1) return;
  // Side 0 is the inventory, so a transfer from it goes to the bank; side 1 sends back to the
  // inventory.
  const bool toBank = side == 0;
  const Row row = (toBank ? characterInventoryList : bankInventoryList)->GetSelectedItem();
  // A row with ID 0 or without a positive amount is skipped, with no request and no message.
  if (row.ID == 0 || row.Amount <= 0) return;
  auto answer = internal::helper::SendExpecting(
      toBank ? req::LocationBankTransferTo(row.ID, row.Amount) : req::LocationBankTransferFrom(row.ID, row.Amount),
      {200});
  // Both lists are read again after a success and, through ReportChangeFailure, after a failure,
  // since a transfer changes both sides at once.
  auto reread = [this] {
    loadInventory();
    loadBankAccount();
  };
  if (!answer) {
    internal::helper::ReportChangeFailure(*statusMessage, answer.error(), reread);
    return;
  }
  statusMessage->SetMessage(
      toBank ? L("Item successfully transferred to the bank !") : L("Item successfully transferred to the inventory !"),
      statusmessage::MessageSuccess);
  reread();
}

rt::Cmd Screen::askUpgrade() {
  std::int64_t price = 0;
  // __builtin_mul_overflow returns true when rank times price does not fit in an int64_t; then no
  // dialog opens and the error shows instead.
  if (__builtin_mul_overflow(currentUpgradeRank, UpgradePricePerRank, &price)) {
    statusMessage->SetError({L("The amount is too large")});
    return {};
  }
  return velko::OpenDialog(BuyUpgradeDialogID,
                           screen::dialog::popup::NewYesNo(quaro::Lf(
                               "Do you want to upgrade the rank of your bank account for %d%c ?", {price, moneySign})));
}

void Screen::buyUpgrade() {
  // Only a 200 counts as success; on failure the account is read again through ReportChangeFailure
  // so the shown rank follows the server.
  auto answer = internal::helper::SendExpecting(req::LocationBankUpgradeAccount(), {200});
  if (!answer) {
    internal::helper::ReportChangeFailure(*statusMessage, answer.error(), [this] { loadBankAccount(); });
    return;
  }
  statusMessage->SetMessage(L("Bank account rank successfully upgraded !"), statusmessage::MessageSuccess);
  // Reading again refreshes the heading and currentUpgradeRank, so the next question names the new
  // price.
  loadBankAccount();
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

int FocusIndex(const velko::Screen& screen) {
  // static_cast does no type check, so callers must pass a screen built by this file's New.
  return static_cast<const Screen&>(screen).FocusIndex();
}

}  // namespace detail

}  // namespace screen::bank
