/*
 * Runs the merchant screen: one list widget is shared between a buy mode, filled from the
 * merchant's buyable items, and a sell mode, filled from the player's sellable inventory, beside
 * an item inspector and under a character header. Tab swaps the mode, reloads the list and
 * rewrites the help of the submit and tab keys. Enter totals the selected row's amount and opens a
 * yes/no popup, and a yes answer carrying the confirm dialog's ID trades in the current mode.
 * After a successful trade, the traded list and the character header are read again.
 */
#include "screen/shop/screen.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "screen/dialog/popup/screen.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/amountlistitem/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/help/widget.h"
#include "widget/inventoryshoplistitem/widget.h"
#include "widget/iteminspect/widget.h"
#include "widget/widget.h"

namespace screen::shop {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace kb = internal::keybind;
namespace req = core::request;
namespace widgetlist = velko::widget::widgetlist;
namespace statusmessage = velko::widget::statusmessage;

// Decides both which price confirm multiplies and which trade a yes answer runs.
enum class ShopMode : std::uint8_t {
  Buy = 0,
  Sell = 1,
};

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Always starts in the buy list; the parameter is not read.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  using Row = widget::inventoryshoplistitem::Data;

  void changeMode();
  void loadBuyableItems();
  void loadInventory();
  // The popup's command once it is open; none when nothing is asked.
  std::optional<platform::runtime::Cmd> confirm();
  void buyItems();
  void sellItems();
  void trade(bool buying);
  [[nodiscard]] std::string getConfirmationMessageFormat() const;
  void updateKeybind();
  void updateInspector();
  void updateCharacterInfo();

  // Changed only by changeMode, and reset to Buy on each entry.
  ShopMode mode = ShopMode::Buy;
  std::string buyTitle;
  std::string sellTitle;
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<velko::widget::widgetlist::Widget<Row>> list;
  std::shared_ptr<widget::iteminspect::Widget> inspector;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::layout::CenterLayout> layout;
};

using platform::key::Matches;
using quaro::L;

namespace {

const tipwell::KeymapContext& HelpContext = internal::route::help::Shop;

}  // namespace

// buyTitle is still empty here; OnEnter fills both titles with their translations.
Screen::Screen()
    : title(velko::NewSimpleRenderable(buyTitle)),
      characterInfo(widget::characterinfo::New()),
      list(widgetlist::New<Row>(widget::inventoryshoplistitem::Constructor)),
      inspector(widget::iteminspect::New()),
      statusMessage(statusmessage::New()),
      help(widget::help::New()) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(velko::theme::StyleTitle);
  auto content =
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 2, title, characterInfo,
                                               widget::iteminspect::ListBeside(list, inspector), statusMessage, help);
  // In a short window the character header makes way for the list.
  // Kept, it shrinks toward its name line until the list shows all it holds.
  auto giveWay = widget::GiveWay({characterInfo});
  content->SetGiveWay(std::move(giveWay));
  layout = velko::layout::NewCenterLayout(content);
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  // Each entry returns to the buy mode with a fresh list, whichever mode the screen was left in.
  statusMessage->Reset();
  tipwell::SwitchContext(HelpContext);
  buyTitle = L("Shop - Buy");
  sellTitle = L("Shop - Sell");
  mode = ShopMode::Buy;
  title->SetValue(buyTitle);
  (void)list->Init();
  loadBuyableItems();
  list->FocusFirst();
  updateInspector();
  updateCharacterInfo();
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  rt::Cmd dialog;
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    // Any key clears the previous message, so a trade result stays only until the next key.
    statusMessage->Reset();
    // While a filter is typed every key is the filter's, as in the inventory.
    if (list->FilterState() != widgetlist::FilterState::Filtering) {
      if (Matches(*key, kb::NextFocus)) {
        changeMode();
        return {};
      }
      // Enter opens the popup but still falls through to the list below, so both commands are
      // batched.
      if (Matches(*key, kb::Submit)) {
        auto opened = confirm();
        if (!opened) return {};
        dialog = std::move(*opened);
      } else if (Matches(*key, kb::Back)) {
        // From either mode, a filter applied or not.
        return velko::SwitchScreen(internal::route::Dashboard);
      }
    }
  } else if (const auto* exit = rt::As<velko::DialogExitMsg>(msg);
             exit != nullptr && exit->DialogID == ConfirmDialogID) {
    // A no answer trades nothing; the message still goes on to the list.
    if (screen::dialog::popup::AnsweredYes(*exit)) {
      if (mode == ShopMode::Buy) {
        buyItems();
      } else {
        sellItems();
      }
    }
  }
  // Every message reaches the list except tab and back outside filtering, and enter when nothing
  // is asked.
  rt::Cmd cmd = list->Update(msg);
  updateInspector();
  // When no popup was opened, an empty dialog command is batched along with the list's command.
  return rt::Batch({std::move(dialog), std::move(cmd)});
}

std::optional<rt::Cmd> Screen::confirm() {
  const Row selected = list->GetSelectedItem();
  // A row with no amount set asks nothing and opens nothing.
  if (selected.Amount <= 0) return std::nullopt;
  const std::int64_t price = mode == ShopMode::Buy ? selected.BuyPrice : selected.SellPrice;
  std::int64_t total = 0;
  // The product is checked for overflow: an amount of 3 at a price of 250 gives a total of 750,
  // while a product beyond the int64 range shows an error instead of a popup.
  if (__builtin_mul_overflow(selected.Amount, price, &total)) {
    statusMessage->SetError({L("The amount is too large")});
    return std::nullopt;
  }
  // Amount, name and total fill %d, %s and %d in order, and the character literal fills %c.
  const std::string text =
      quaro::Format(getConfirmationMessageFormat(), {selected.Amount, selected.Name, total, U'\u01E4'});
  return velko::OpenDialog(ConfirmDialogID, screen::dialog::popup::NewYesNo(text));
}

std::string Screen::getConfirmationMessageFormat() const {
  return mode == ShopMode::Buy ? L("Are you sure you want to buy %dx %s for a total of %d%c ?")
                               : L("Are you sure you want to sell %dx %s for a total of %d%c ?");
}

void Screen::buyItems() {
  trade(true);
}

void Screen::sellItems() {
  trade(false);
}

// Trades the selected row's ID and amount; only a 200 answer counts as done.
void Screen::trade(bool buying) {
  const Row selected = list->GetSelectedItem();
  auto answer = internal::helper::SendExpecting(buying ? req::LocationMerchantBuyItem(selected.ID, selected.Amount)
                                                       : req::LocationMerchantSellItem(selected.ID, selected.Amount),
                                                {200});
  // What a trade changes: the list it was made from and the money.
  auto reread = [this, buying] {
    if (buying) {
      loadBuyableItems();
    } else {
      loadInventory();
    }
    updateCharacterInfo();
  };
  if (!answer) {
    // The failure goes to the status line, with the reread passed as the callback.
    internal::helper::ReportChangeFailure(*statusMessage, answer.error(), reread);
    return;
  }
  statusMessage->SetMessage(buying ? L("Items successfully bought !") : L("Items successfully sold !"),
                            statusmessage::MessageSuccess);
  // The success message is set before the reread, so an error from reloading the list or the
  // header is written to the same status line afterwards.
  reread();
}

void Screen::changeMode() {
  // The current row is blurred before the items are swapped and the first new row is focused
  // afterwards, so focus never rests on a row of the old list.
  list->BlurCurrent();
  if (mode == ShopMode::Buy) {
    title->SetValue(sellTitle);
    loadInventory();
    mode = ShopMode::Sell;
  } else {
    title->SetValue(buyTitle);
    loadBuyableItems();
    mode = ShopMode::Buy;
  }
  list->FocusFirst();
  updateKeybind();
  updateInspector();
}

void Screen::updateKeybind() {
  const bool buying = mode == ShopMode::Buy;
  // The submit key's help names the current action, and the tab key's help names the other mode.
  tipwell::UpdateKeybindHelpDesc(kb::Submit, buying ? L("Buy") : L("Sell"));
  tipwell::UpdateKeybindHelpDesc(kb::NextFocus, buying ? L("Sell") : L("Buy"));
}

void Screen::loadBuyableItems() {
  auto items = internal::helper::FetchSuccess(req::LocationMerchantGetBuyableItem());
  if (!items) {
    statusMessage->SetError(items.error());
    return;
  }
  std::vector<Row> rows;
  rows.reserve(items->size());
  for (auto& item : *items) {
    Row row;
    // Row extends ItemResponse: the fetched item fills the base part, and Buying marks the row as
    // one to buy.
    static_cast<api::ItemResponse&>(row) = std::move(item);
    row.Buying = true;
    rows.push_back(std::move(row));
  }
  list->SetItems(rows);
}

void Screen::loadInventory() {
  auto inventory = internal::helper::FetchSuccess(req::InventoryGetSellable());
  if (!inventory) {
    statusMessage->SetError(inventory.error());
    return;
  }
  // If the fetch above fails, the list keeps its previous rows.
  list->SetItems(widget::amountlistitem::MergeStacks<Row>(inventory->Stacks));
}

void Screen::updateInspector() {
  const Row selected = list->GetSelectedItem();
  // A selection with ID 0 is never inspected, and the inspector reloads only when the selected ID
  // differs from the one it already shows.
  if (selected.ID != 0 && selected.ID != inspector->GetCurrentItemID()) inspector->UpdateData(selected);
}

void Screen::updateCharacterInfo() {
  // Errors from the refresh go to the status line.
  widget::characterinfo::Refresh(*characterInfo, *statusMessage);
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::shop
