#pragma once
// Where the player picks an item of the shareable inventory, and an amount of it, to attach to the
// mail being written: one row per item with all its stacks merged, less what the mail already
// carries. "enter" hands the pick to the host, "esc" asks the host to close the picker.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/api/items.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/mailattachmentselectlistitem/widget.h"
#include "widget/panel/widget.h"

namespace widget::mailattachmentselect {

// The item picked and how many of it; Amount is at least 1.
struct SelectItemMsg {
  core::data::api::ItemResponse Item;
  std::int64_t Amount = 0;
};

// Asks the host to close the picker.
struct HideAttachmentSelectMsg {};

platform::runtime::Cmd HideAttachmentSelectCmd();
// A copy of the record is taken now.
platform::runtime::Cmd SelectItemCmd(const mailattachmentselectlistitem::Data& record);

// In a short window the rule under its title makes way.
class Widget : public panel::Widget, public velko::BaseFocusable {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Clears the filter.
  platform::runtime::Cmd Init() override;
  // Loads the shareable inventory and offers what the attached entries (an item and the pieces of it
  // attached, in Count) leave. A failed load keeps the rows there were.
  void LoadData(const std::vector<mailattachmentselectlistitem::Data>& attached);

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  platform::runtime::Cmd OnEnterInput() override;
  platform::runtime::Cmd OnExitInput() override;
  // "esc" leaves only once no filter is in use: before that it clears the filter.
  [[nodiscard]] bool CanExitInputting() const override;

  // The rows' records in list order (for tests and the host's checks).
  [[nodiscard]] std::vector<mailattachmentselectlistitem::Data> GetItems() const { return list->GetItems(); }

 private:
  std::shared_ptr<velko::RuledText> title;
  std::shared_ptr<velko::widget::widgetlist::Widget<mailattachmentselectlistitem::Data>> list;
};

std::shared_ptr<Widget> New();

// One entry per item of the stacks, in the order of each item's first stack, Count the sum of its stacks
// (at most the largest 64-bit number) and Amount 0.
std::vector<mailattachmentselectlistitem::Data> MergeStacks(const std::vector<core::data::api::StackResponse>& stacks);

}  // namespace widget::mailattachmentselect
