#include "widget/equipmentsummary/widget.h"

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

class column {
 public:
  void addReturn() {
    left += "\n";
    middle += "\n";
    right += "\n";
  }

  void renderEquipmentSlot(const EquipmentSlot& entry) {
    left += themeStyle(theme::StyleText).Render(entry.slot.Name);
    middle += themeStyle(theme::StyleSecondary).Render(" : ");
    right += themeStyle(entry.item.ID != 0 ? theme::StyleSecondary : theme::StyleMuted).Render(entry.item.Name);
  }

  void reset() { left = middle = right = ""; }

  [[nodiscard]] std::string render() const {
    return platform::style::JoinHorizontal(platform::style::Center, {left, middle, right});
  }

  std::string left, middle, right;
};

}  // namespace

Widget::Widget() = default;

void Widget::UpdateData(const std::vector<api::ItemResponse>& items) {
  auto slots =
      internal::helper::FetchSuccess<std::vector<api::BasicInfoResponse>>(core::request::DataGetEquipmentSlots());
  if (slots) slotList = std::move(*slots);
  build(items);
}

void Widget::build(const std::vector<api::ItemResponse>& items) {
  std::map<std::string, EquipmentSlot> next;
  for (const auto& slot : slotList) {
    EquipmentSlot entry{slot, api::ItemResponse{}};
    entry.item.Name = quaro::L("None");
    for (const auto& item : items) {
      if (item.EquipmentSlot && item.EquipmentSlot->Code == slot.Code) entry.item = item;
    }
    next[slot.Code] = std::move(entry);
  }
  equipmentSlots = std::move(next);
}

std::string Widget::view() const {
  const int width = contentSize.Width;
  auto fill = [this](column& col, const std::vector<std::string>& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const auto it = equipmentSlots.find(codes[i]);
      col.renderEquipmentSlot(it == equipmentSlots.end() ? EquipmentSlot{} : it->second);
      if (i + 1 < codes.size()) col.addReturn();
    }
  };
  column col;
  fill(col, LeftSlotCodes);
  const std::string leftBlock = col.render();
  col.reset();
  fill(col, RightSlotCodes);
  const std::string rightBlock = col.render();

  const auto [leftWidth, rightWidth] = velko::DivideSizeFull(width);
  const std::string columns = platform::style::JoinHorizontal(
      platform::style::Top, {themeStyle(theme::StyleText).Width(leftWidth).Render(leftBlock),
                             themeStyle(theme::StyleText).Width(rightWidth).Render(rightBlock)});
  const std::string heading = themeStyle(internal::theme::StyleSubtitleRule).Width(width).Render(quaro::L("Equipment"));
  Style frame = style;
  frame.Width(width);
  return frame.Render(platform::style::JoinVertical(platform::style::Left, {heading, columns}));
}

std::string Widget::Render() {
  return view();
}

velko::Size Widget::GetMinSize() const {
  return velko::Size{30, platform::style::Height(view())};
}

velko::Size Widget::GetPreferredSize() const {
  return GetMinSize();
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::equipmentsummary
