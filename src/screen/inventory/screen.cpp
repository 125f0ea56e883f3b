/*
 * Shows the active character's inventory as a list of stacks with an inspector beside it, and lets
 * the player use and equip items and, in the equipped mode, unequip them. Each key goes to the
 * list first; the selected row and its global index are read after that, and updateTUI brings the
 * inspector and the U/E hints in line with the row. An action runs only when its hint is visible,
 * no filter is being typed and checkRunningTask finds no task. A successful use counts the stack
 * down in place, while equip and unequip reread the list and hand a reread to ReportChangeFailure
 * on failure. The mode field decides what U does, whether E shows and which loader rereads.
 */
#include "screen/inventory/screen.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/api/items.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/help/widget.h"
#include "widget/inventorylistitem/widget.h"
#include "widget/iteminspect/widget.h"
#include "widget/widget.h"

namespace screen::inventory {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace kb = internal::keybind;
namespace req = core::request;
namespace widgetlist = velko::widget::widgetlist;
namespace statusmessage = velko::widget::statusmessage;

// Decides what the list holds and what the keys do: Inventory lists stacks, where U uses and E
// equips, and Equipped lists worn items, where U unequips and E stays hidden; changeMode flips it
// and OnEnter resets it to Inventory.
enum class InventoryMode : std::uint8_t {
  Inventory = 0,
  Equipped = 1,
};

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Always starts in the inventory on the first row; the parameter is not read.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  void updateCharacterInfo();
  void loadInventory();
  void loadEquippedInventory();
  void updateTUI();
  void useItem(int index, core::data::api::StackResponse& row);
  void reselectGlobalIndex(int index);
  void equipItem(const core::data::api::StackResponse& row);
  void unequipItem(const core::data::api::StackResponse& row);
  void removeItem(int index);
  void updateKeybind(const core::data::api::ItemResponse* item);
  void changeMode();
  bool checkRunningTask();

  InventoryMode mode = InventoryMode::Inventory;
  // The localized titles for the two modes are filled on each OnEnter; title is built from
  // inventoryTitle while it is still empty and gets its text only there.
  std::string inventoryTitle;
  std::string equippedTitle;
  std::shared_ptr<velko::SimpleRenderable> title;
  // Only loadInventory writes this line, so the equipped mode keeps the count from the last
  // inventory load.
  std::shared_ptr<velko::SimpleRenderable> stackCountTitle;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<velko::widget::widgetlist::Widget<core::data::api::StackResponse>> list;
  std::shared_ptr<widget::iteminspect::Widget> inspector;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::layout::CenterLayout> layout;
};

using platform::key::Matches;
using quaro::L;

namespace {

const tipwell::KeymapContext& HelpContext = internal::route::help::Inventory;

}  // namespace

Screen::Screen()
    : title(velko::NewSimpleRenderable(inventoryTitle)),
      stackCountTitle(velko::NewSimpleRenderable("")),
      characterInfo(widget::characterinfo::New()),
      list(widgetlist::New<api::StackResponse>(widget::inventorylistitem::Constructor)),
      inspector(widget::iteminspect::New()),
      statusMessage(statusmessage::New()),
      help(widget::help::New()) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(velko::theme::StyleTitle);
  stackCountTitle->Style = theme->Style(velko::theme::StyleText);
  auto content =
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 3, title, stackCountTitle, characterInfo,
                                               widget::iteminspect::ListBeside(list, inspector), statusMessage, help);
  // In a short window the character header makes way for the list.
  // Kept, it shrinks toward its name line until the list shows all it holds.
  auto giveWay = widget::GiveWay({characterInfo});
  content->SetGiveWay(std::move(giveWay));
  layout = velko::layout::NewCenterLayout(content);
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(HelpContext);
  statusMessage->Reset();
  inventoryTitle = L("Inventory");
  equippedTitle = L("Equipped items");
  updateCharacterInfo();
  loadInventory();
  list->FocusFirst();
  const api::StackResponse selected = list->GetSelectedItem();
  // The mode is reset before updateKeybind, which reads it to decide whether E is shown.
  mode = InventoryMode::Inventory;
  title->SetValue(inventoryTitle);
  inspector->UpdateData(selected.Item);
  updateKeybind(&selected.Item);
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  const auto* key = rt::As<rt::KeyMsg>(msg);
  if (key != nullptr) {
    if (Matches(*key, kb::Quit)) return rt::Quit();
    // Back leaves only when no filter is set or typed; otherwise it falls through to the list.
    if (Matches(*key, kb::Back) && list->FilterState() == widgetlist::FilterState::Unfiltered) {
      return velko::SwitchToPreviousScreen();
    }
    // Help is consumed here even while filtering, when it toggles nothing, so the list never sees
    // it.
    if (Matches(*key, kb::Help)) {
      if (list->FilterState() != widgetlist::FilterState::Filtering) tipwell::ShowAll = !tipwell::ShowAll;
      return {};
    }
  }

  // Every other message, action keys included, reaches the list first, so the row, its global
  // index and the inspector are read after any move the key made.
  rt::Cmd cmd = list->Update(msg);
  api::StackResponse selected = list->GetSelectedItem();
  const int index = list->GetGlobalIndex();
  updateTUI();

  // Outside a typed filter only: while filtering, U, E and NextFocus get nothing beyond the list's
  // own handling.
  if (key != nullptr && list->FilterState() != widgetlist::FilterState::Filtering) {
    // A hidden key is refused before anything is sent, the task check included.
    if (Matches(*key, kb::KeyU)) {
      if (tipwell::IsKeybindVisible(kb::KeyU) && checkRunningTask()) {
        if (mode == InventoryMode::Inventory) {
          useItem(index, selected);
        } else {
          unequipItem(selected);
        }
      }
    } else if (Matches(*key, kb::KeyE)) {
      if (tipwell::IsKeybindVisible(kb::KeyE) && checkRunningTask()) equipItem(selected);
    } else if (Matches(*key, kb::NextFocus)) {
      changeMode();
    }
  }
  return cmd;
}

void Screen::updateCharacterInfo() {
  widget::characterinfo::Refresh(*characterInfo, *statusMessage);
}

void Screen::loadInventory() {
  // On a failed fetch only the error is shown; the rows and the stack count stay as they were.
  auto inventory = internal::helper::FetchSuccess(req::InventoryGetFull());
  if (!inventory) {
    statusMessage->SetError(inventory.error());
    return;
  }
  if (list->FilterState() != widgetlist::FilterState::Unfiltered) (void)list->Init();
  list->SetItems(inventory->CreateGroupedStackResponseList());
  // For example, 12 stacks out of 40 read as Stacks (12 / 40).
  stackCountTitle->SetValue(quaro::Format("%s (%d / %d)", {L("Stacks"), inventory->StacksCount, inventory->MaxStacks}));
}

void Screen::loadEquippedInventory() {
  auto items = internal::helper::FetchSuccess(req::InventoryGetEquippedItems());
  if (!items) {
    statusMessage->SetError(items.error());
    return;
  }
  std::vector<api::StackResponse> rows;
  rows.reserve(items->size());
  for (auto& item : *items) {
    api::StackResponse row;
    // The ID is copied before the item is moved into the row, so this line must come first; Count
    // keeps its default.
    row.ItemID = item.ID;
    row.Item = std::move(item);
    rows.push_back(std::move(row));
  }
  if (list->FilterState() != widgetlist::FilterState::Unfiltered) (void)list->Init();
  list->SetItems(rows);
}

void Screen::updateTUI() {
  const api::StackResponse selected = list->GetSelectedItem();
  // An ID of 0 is the zero row that comes back when nothing is selected, as in an empty list, and
  // it hides both action hints.
  if (selected.Item.ID == 0) {
    updateKeybind(nullptr);
    return;
  }
  // The inspector and hints are redrawn only when the selected item differs from the inspected
  // one; callers that need the hints redone for the same item call updateKeybind themselves.
  if (inspector->GetCurrentItemID() != selected.ItemID) {
    inspector->UpdateData(selected.Item);
    updateKeybind(&selected.Item);
  }
}

void Screen::updateKeybind(const api::ItemResponse* item) {
  if (item == nullptr || item->ID == 0) {
    tipwell::SetKeybindVisible(kb::KeyU, false);
    tipwell::SetKeybindVisible(kb::KeyE, false);
    return;
  }
  // U follows IsUsable, and E needs an equipment slot as well as the inventory mode.
  tipwell::SetKeybindVisible(kb::KeyU, item->IsUsable);
  tipwell::SetKeybindVisible(kb::KeyE, item->EquipmentSlot.has_value() && mode == InventoryMode::Inventory);
  if (mode == InventoryMode::Inventory) {
    tipwell::UpdateKeybindHelpDesc(kb::KeyU, "");
    tipwell::UpdateKeybindHelpDesc(kb::NextFocus, "");
  } else {
    // In the equipped mode U is shown for every item whatever IsUsable says and is relabelled, and
    // NextFocus is described as leading back to the inventory.
    tipwell::SetKeybindVisible(kb::KeyU, true);
    tipwell::UpdateKeybindHelpDesc(kb::KeyU, L("unequip item"));
    tipwell::UpdateKeybindHelpDesc(kb::NextFocus, L("inventory"));
  }
}

bool Screen::checkRunningTask() {
  auto task = internal::helper::FetchOrNone(req::TaskGetRunning(), {404});
  // Only a task record refuses: a failed check, and 404 (no task), let the action go ahead.
  if (!task || !*task) return true;
  statusMessage->SetMessage(L("A task is running. Claim the reward before doing this."), statusmessage::MessageInfo);
  return false;
}

void Screen::useItem(int index, api::StackResponse& row) {
  auto answer = internal::helper::SendExpecting(req::InventoryUseItem(row.ItemID));
  if (!answer) {
    // Whether the stack shrank is unknown here: read the inventory instead of counting it down.
    internal::helper::ReportChangeFailure(*statusMessage, answer.error(), [this] {
      loadInventory();
      updateTUI();
      updateCharacterInfo();
    });
    return;
  }
  // The caller's copy of the row is counted down locally instead of being reread: a count of 3
  // becomes 2 and the row is rewritten, while a count of 1 becomes 0 and the row is removed.
  --row.Count;
  statusMessage->SetMessage(L("Item used !"), statusmessage::MessageSuccess);
  updateCharacterInfo();
  if (row.Count > 0) {
    list->SetItem(index, row);
    // Brings the selection back onto the rewritten row before its data goes to the inspector.
    reselectGlobalIndex(index);
    inspector->UpdateData(list->GetSelectedItem().Item);
  } else {
    removeItem(index);
  }
}

void Screen::reselectGlobalIndex(int index) {
  // Moves the selection with synthetic down keys until the global index matches, stopping after at
  // most Length steps so the loop always ends; going from index 1 to index 3 takes two keys.
  rt::KeyMsg down;
  down.Text = "down";
  for (int i = 0; i < list->Length() && list->GetGlobalIndex() != index; ++i) (void)list->Update(down);
}

void Screen::removeItem(int index) {
  list->RemoveItem(index);
  const api::StackResponse selected = list->GetSelectedItem();
  // The hints are set for the new selection here because updateTUI skips them when the inspector
  // already shows that item.
  updateKeybind(&selected.Item);
  updateTUI();
}

void Screen::equipItem(const api::StackResponse& row) {
  auto answer = internal::helper::SendExpecting(req::InventoryEquipItem(row.ItemID));
  // Used on both success and failure: the inventory is reread, focus goes back to the first row,
  // and the inspector and header are refreshed.
  auto reread = [this] {
    loadInventory();
    list->FocusFirst();
    updateTUI();
    updateCharacterInfo();
  };
  if (!answer) {
    internal::helper::ReportChangeFailure(*statusMessage, answer.error(), reread);
    return;
  }
  reread();
  statusMessage->SetMessage(L("Item equipped !"), statusmessage::MessageSuccess);
}

void Screen::unequipItem(const api::StackResponse& row) {
  auto answer = internal::helper::SendExpecting(req::InventoryUnequipItem(row.ItemID));
  // Unequip is reached only in the equipped mode, so this reread reloads the equipped list, not
  // the inventory.
  auto reread = [this] {
    loadEquippedInventory();
    list->FocusFirst();
    updateTUI();
    updateCharacterInfo();
  };
  if (!answer) {
    internal::helper::ReportChangeFailure(*statusMessage, answer.error(), reread);
    return;
  }
  reread();
  statusMessage->SetMessage(L("Item unequipped !"), statusmessage::MessageSuccess);
}

void Screen::changeMode() {
  list->BlurCurrent();
  if (mode == InventoryMode::Inventory) {
    title->SetValue(equippedTitle);
    loadEquippedInventory();
    mode = InventoryMode::Equipped;
  } else {
    title->SetValue(inventoryTitle);
    loadInventory();
    mode = InventoryMode::Inventory;
  }
  // By this point the mode has already switched, so updateKeybind shows the new mode's hints for
  // its first row.
  list->FocusFirst();
  const api::StackResponse selected = list->GetSelectedItem();
  inspector->UpdateData(selected.Item);
  updateKeybind(&selected.Item);
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::inventory
