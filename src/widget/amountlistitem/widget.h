#pragma once
// What the list rows that carry an amount of an item share: the amount keys (left and right by one,
// shifted to the next multiple of ten), a height of 4 lines, the item's name as filter, and a row of
// two halves with the "< amount >" control. Each row says what its halves show and how high the
// amount may go.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/api/items.h"
#include "internal/helper/number.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "velko/renderable.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::amountlistitem {

// The amount after an amount key, between 0 and max; any other key leaves it as it is.
std::int64_t Step(const platform::runtime::KeyMsg& key, std::int64_t amount, std::int64_t max);

// "< amount >", the arrows in the theme's name style and the number highlighted.
std::string Control(std::int64_t amount);

// The left text at the start and the right text at the end of each line, inside the frame: as two
// halves while both fit; a right line is never cut, a left one is cut with "…" to the room left.
std::string Halves(platform::style::Style frame, velko::Size contentSize, const std::string& left,
                   const std::string& right);
// The least width at which Halves cuts no line: each left line, a blank and its right line.
int HalvesWidth(const std::string& left, const std::string& right);

// One row per item, in the order of its first stack, the pieces of all its stacks added up (and,
// where the row counts them, its stacks).
template <typename Data>
requires std::derived_from<Data, core::data::api::ItemResponse> std::vector<Data> MergeStacks(
    const std::vector<core::data::api::StackResponse>& stacks) {
  std::vector<Data> rows;
  for (const auto& stack : stacks) {
    auto row = rows.begin();
    while (row != rows.end() && row->ID != stack.ItemID) ++row;
    if (row == rows.end()) {
      Data fresh;
      static_cast<core::data::api::ItemResponse&>(fresh) = stack.Item;
      fresh.Count = stack.Count;
      if constexpr (requires { fresh.StackCount; }) fresh.StackCount = 1;
      rows.push_back(std::move(fresh));
      continue;
    }
    row->Count = internal::helper::SaturatedAdd(row->Count, stack.Count);
    if constexpr (requires { row->StackCount; }) row->StackCount = internal::helper::SaturatedAdd(row->StackCount, 1);
  }
  return rows;
}

template <typename Data>
class Widget : public velko::widget::widgetlist::BaseItem<Data> {
 public:
  using velko::widget::widgetlist::BaseItem<Data>::BaseItem;

  // The amount keys. Never a command.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override {
    if (const auto* key = platform::runtime::As<platform::runtime::KeyMsg>(msg)) {
      this->data.Amount = Step(*key, this->data.Amount, maxAmount());
    }
    return {};
  }
  // Always 4 lines high: the frame and two lines of content.
  void Resize(velko::Size size) override { velko::BaseWidget::Resize(velko::Size{size.Width, 4}); }
  std::string Render() override { return Halves(this->style, this->contentSize, leftText(), rightText()); }
  // Every line whole beside its count or control.
  [[nodiscard]] int GetNeededWidth() const override {
    return this->style.GetHorizontalFrameSize() + HalvesWidth(leftText(), rightText());
  }
  [[nodiscard]] std::string FilterValue() const override { return this->data.Name; }

 protected:
  // The highest amount the row takes.
  [[nodiscard]] virtual std::int64_t maxAmount() const = 0;
  [[nodiscard]] virtual std::string leftText() const = 0;
  [[nodiscard]] virtual std::string rightText() const = 0;
};

}  // namespace widget::amountlistitem
