#include "widget/inventorylistitem/widget.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::inventorylistitem {

namespace api = core::data::api;
namespace st = platform::style;

namespace {

// A text longer than any window counts as that long: a name from the server can be any length.
int measured(const std::string& text) {
  constexpr std::size_t most = 1024;
  return platform::style::Width(std::string_view(text).substr(0, most));
}

}  // namespace

std::int64_t StackCount(std::int64_t count, std::int64_t maxStackCount) {
  const std::int64_t perStack = maxStackCount < 1 ? 1 : maxStackCount;
  // Rounded up without forming count + perStack - 1, which could overflow.
  return count / perStack + (count % perStack > 0 ? 1 : 0);
}

Widget::Widget(api::StackResponse d)
    : BaseItem(std::move(d)), stackCount(StackCount(data.Count, data.Item.MaxStackCount)) {}

void Widget::UpdateData(api::StackResponse d) {
  BaseItem::UpdateData(std::move(d));
  stackCount = StackCount(data.Count, data.Item.MaxStackCount);
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 3});
}

std::string Widget::Render() {
  const int w = contentSize.Width;
  std::string right;
  if (data.Count > 0) {
    right = velko::GetTheme()
                ->Style(velko::theme::StyleSecondary)
                .Render(quaro::Format("x%d | %d %s", {data.Count, stackCount, quaro::L("Stacks")}));
  }
  // One line whatever the name: a long one ends in "…" before the count, which stays whole.
  const std::string block = w > 0 ? st::FitColumns(data.Item.Name, right, w) : std::string{};
  st::Style s = style;
  s.Width(w).Height(contentSize.Height);
  return s.Render(block);
}

int Widget::GetNeededWidth() const {
  const int count =
      data.Count > 0 ? st::Width(quaro::Format("x%d | %d %s", {data.Count, stackCount, quaro::L("Stacks")})) + 1 : 0;
  return style.GetHorizontalFrameSize() + measured(data.Item.Name) + count;
}

std::string Widget::FilterValue() const {
  std::string value = data.Item.Name + " " + data.Item.Description;
  if (data.Item.EquipmentSlot) value += data.Item.EquipmentSlot->Name;
  return value;
}

std::unique_ptr<velko::widget::widgetlist::ListItem<api::StackResponse>> Constructor(const api::StackResponse& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::inventorylistitem
