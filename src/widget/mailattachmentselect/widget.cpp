/*
 * Picks an item and an amount from the shareable inventory to attach to a mail. LoadData fetches
 * the inventory and merges its stacks per item with MergeStacks. It then subtracts what the draft
 * already carries, drops rows with nothing left and fills the list under a ruled title. Update
 * handles enter, esc and help itself and passes everything else to the list; the host reacts to
 * SelectItemMsg and HideAttachmentSelectMsg. OnEnterInput and OnExitInput switch the help context
 * and back, so they come in pairs.
 */
#include "widget/mailattachmentselect/widget.h"

#include <algorithm>
#include <utility>

#include "core/request/request.h"
#include "internal/helper/number.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/vertical.h"
#include "velko/screen.h"

namespace widget::mailattachmentselect {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace kb = internal::keybind;
namespace item = mailattachmentselectlistitem;
namespace widgetlist = velko::widget::widgetlist;
using platform::key::Matches;

rt::Cmd HideAttachmentSelectCmd() {
  return [] { return rt::Msg(HideAttachmentSelectMsg{}); };
}

rt::Cmd SelectItemCmd(const item::Data& record) {
  // Only the ItemResponse part of the record goes into the message, with its Amount; the lambda
  // owns that copy.
  SelectItemMsg msg{static_cast<const api::ItemResponse&>(record), record.Amount};
  return [msg = std::move(msg)] { return rt::Msg(msg); };
}

// Each stack is matched by ItemID against the records made so far. Stacks (A,5), (B,2), (A,3) give
// A with Count 8, then B with Count 2.
std::vector<item::Data> MergeStacks(const std::vector<api::StackResponse>& stacks) {
  std::vector<item::Data> records;
  for (const auto& stack : stacks) {
    auto found =
        std::find_if(records.begin(), records.end(), [&](const item::Data& r) { return r.ID == stack.ItemID; });
    if (found != records.end()) {
      found->Count = internal::helper::SaturatedAdd(found->Count, stack.Count);
      continue;
    }
    item::Data record;
    static_cast<api::ItemResponse&>(record) = stack.Item;
    // The stack names the item; its record may leave the ID out.
    record.ID = stack.ItemID;
    record.Count = stack.Count;
    records.push_back(std::move(record));
  }
  return records;
}

Widget::Widget()
    : BaseFocusable(this),
      title(std::make_shared<velko::RuledText>(quaro::L("Inventory"))),
      list(widgetlist::New<item::Data>(item::Constructor)) {
  SetStyle(blurredStyle);
  title->Style = velko::GetTheme()->Style(internal::theme::StyleSubtitleRule);
  title->SizeConstraint = true;
  layout = velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{0, 0}, 1, title, list);
}

rt::Cmd Widget::Init() {
  title->SetValue(quaro::L("Inventory"));
  return list->Init();
}

void Widget::LoadData(const std::vector<item::Data>& attached) {
  (void)list->Init();
  auto inventory = internal::helper::FetchSuccess(core::request::InventoryGetShareable());
  if (!inventory) return;
  std::vector<item::Data> records = MergeStacks(inventory->Stacks);
  for (auto& record : records) {
    auto it = std::find_if(attached.begin(), attached.end(), [&](const item::Data& a) { return a.ID == record.ID; });
    if (it == attached.end()) continue;
    std::int64_t left = 0;
    // Count 10 with 4 attached leaves 6. With 12 attached it leaves -2, and an overflowing
    // difference leaves 0; both are dropped below.
    if (__builtin_sub_overflow(record.Count, it->Count, &left)) left = 0;
    record.Count = left;
  }
  // From the back, the last record fills the gap: A(0), B(1), C(2) become C, B.
  for (std::size_t i = records.size(); i-- > 0;) {
    // Any record moved into slot i came from a higher index, so it was already checked and kept.
    if (records[i].Count >= 1) continue;
    records[i] = records.back();
    records.pop_back();
  }
  list->SetItems(records);
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    const auto state = list->FilterState();
    // While filtering, enter is left to the list. A row whose Amount is 0 also falls through to
    // the list.
    if (Matches(*key, kb::Submit) && state != widgetlist::FilterState::Filtering) {
      const item::Data record = list->GetSelectedItem();
      if (record.Amount > 0) return SelectItemCmd(record);
    } else if (Matches(*key, kb::Back)) {
      // With a filter in use, esc goes to the list instead of closing the picker.
      if (state == widgetlist::FilterState::Unfiltered) return HideAttachmentSelectCmd();
    } else if (Matches(*key, kb::Help)) {
      // Toggles the full help and consumes the key.
      tipwell::ShowAll = !tipwell::ShowAll;
      return {};
    }
  }
  return list->Update(msg);
}

rt::Cmd Widget::OnEnterInput() {
  // Undone by OnExitInput's switch back to the previous context.
  tipwell::SwitchContext(internal::route::help::FilterSelectionListIncDec);
  return {};
}

rt::Cmd Widget::OnExitInput() {
  tipwell::SwitchToPreviousContext();
  return {};
}

bool Widget::CanExitInputting() const {
  return list->FilterState() == widgetlist::FilterState::Unfiltered;
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::mailattachmentselect
