/*
 * Builds and draws the equipment panel. UpdateData fetches the server's slot list, build pairs
 * each slot with the item worn in it, and view lays the slots out in two aligned columns under a
 * heading. The slot map is keyed by slot code. view looks up the fixed LeftSlotCodes and
 * RightSlotCodes, so a code the server did not send appears as a default entry. The minimum height
 * comes from those code lists, not from what is worn.
 */
#include "widget/equipmentsummary/widget.h"

#include <algorithm>

#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::equipmentsummary {

namespace api = core::data::api;
namespace theme = velko::theme;
using platform::style::Style;

namespace {

Style themeStyle(theme::StyleID id) {
  return velko::GetTheme()->Style(id);
}

// Three parallel strings hold one line per slot for the name, the separator and the item.
// AddReturn adds a line to all three, so their line counts match when they are joined side by
// side.
class Column {
 public:
  void AddReturn() {
    Left += "\n";
    Middle += "\n";
    Right += "\n";
  }

  void AddSlot(const EquipmentSlot& entry) {
    Left += themeStyle(theme::StyleText).Render(entry.Slot.Name);
    Middle += themeStyle(theme::StyleSecondary).Render(" : ");
    // Item ID 0 means nothing is worn in the slot, and it is drawn muted.
    Right += themeStyle(entry.Item.ID != 0 ? theme::StyleSecondary : theme::StyleMuted).Render(entry.Item.Name);
  }

  void Reset() { Left = Middle = Right = ""; }

  [[nodiscard]] std::string Render() const {
    return platform::style::JoinHorizontal(platform::style::Center, {Left, Middle, Right});
  }

  std::string Left, Middle, Right;
};

}  // namespace

Widget::Widget() = default;

void Widget::UpdateData(const std::vector<api::ItemResponse>& items) {
  auto slots = internal::helper::FetchSuccess(core::request::DataGetEquipmentSlots());
  // When the fetch fails, slotList keeps its earlier contents and build still runs against them.
  if (slots) slotList = std::move(*slots);
  build(items);
}

void Widget::build(const std::vector<api::ItemResponse>& items) {
  // Filled as a fresh map and then moved in, so slots missing from the new list disappear.
  std::map<std::string, EquipmentSlot> next;
  for (const auto& slot : slotList) {
    EquipmentSlot entry{slot, api::ItemResponse{}};
    entry.Item.Name = quaro::L("None");
    for (const auto& item : items) {
      // When several items carry the same slot code, the last one in items wins.
      if (item.EquipmentSlot && item.EquipmentSlot->Code == slot.Code) entry.Item = item;
    }
    // A code repeated in slotList overwrites the entry made for its earlier occurrence.
    next[slot.Code] = std::move(entry);
  }
  equipmentSlots = std::move(next);
}

std::string Widget::view() const {
  const int width = contentSize.Width;
  auto fill = [this](Column& col, const std::vector<std::string>& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const auto it = equipmentSlots.find(codes[i]);
      // A code missing from the map draws a default-constructed EquipmentSlot in its place.
      col.AddSlot(it == equipmentSlots.end() ? EquipmentSlot{} : it->second);
      // No newline follows the last slot, so a block has exactly as many lines as there are codes.
      if (i + 1 < codes.size()) col.AddReturn();
    }
  };
  Column col;
  fill(col, LeftSlotCodes);
  const std::string leftBlock = col.Render();
  col.Reset();
  fill(col, RightSlotCodes);
  const std::string rightBlock = col.Render();

  const auto [leftWidth, rightWidth] = velko::DivideSizeFull(width);
  // A long name ends in "…" rather than wrap: the box is as high whatever its character wears.
  auto cut = [](const std::string& block, int w) { return w > 0 ? platform::style::Truncate(block, w, "…") : block; };
  const std::string columns = platform::style::JoinHorizontal(
      platform::style::Top, {themeStyle(theme::StyleText).Width(leftWidth).Render(cut(leftBlock, leftWidth)),
                             themeStyle(theme::StyleText).Width(rightWidth).Render(cut(rightBlock, rightWidth))});
  const std::string heading = themeStyle(internal::theme::StyleSubtitleRule).Width(width).Render(quaro::L("Equipment"));
  Style frame = style;
  frame.Width(width);
  return frame.Render(platform::style::JoinVertical(platform::style::Left, {heading, columns}));
}

std::string Widget::Render() {
  return view();
}

velko::Size Widget::GetMinSize() const {
  // The frame, the heading and a row for each pair of slots, whatever is worn.
  const int heading = platform::style::Height(themeStyle(internal::theme::StyleSubtitleRule).Render(" "));
  // One row for each pair of slots: the longer list's length, which is 4 here.
  const auto rows = static_cast<int>(std::max(LeftSlotCodes.size(), RightSlotCodes.size()));
  return velko::Size{30, style.GetVerticalFrameSize() + heading + rows};
}

velko::Size Widget::GetPreferredSize() const {
  return GetMinSize();
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::equipmentsummary
