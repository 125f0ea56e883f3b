#include "widget/scriptexplorerlistitem/widget.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "internal/context/context.h"
#include "platform/style/lines.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::scriptexplorerlistitem {

namespace theme = velko::theme;
namespace st = platform::style;

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 4});
}

std::string Widget::Render() {
  const auto& th = velko::GetTheme();
  const auto [leftWidth, rightWidth] = velko::DivideSizeFull(contentSize.Width);
  // A row keeps its height whatever its texts: each line too long for its column ends in "…".
  const auto line = [](const std::string& text, int width) {
    return st::Truncate(st::FirstLines(text, 1), std::max(width, 1), "…");
  };
  const std::string left = th->Style(theme::StyleTitle).Render(line(data.Name, leftWidth)) + "\n" +
                           th->Style(theme::StyleSecondary).Render(line(data.Description, leftWidth));

  std::string right = th->Style(theme::StyleSecondary).Render(line(owner(), rightWidth));
  if (active()) {
    right.append("\n").append(th->Style(theme::StyleTitle).Render(line(quaro::L("Active"), rightWidth)));
  }

  st::Style leftBlock;
  leftBlock.Width(leftWidth).Align(st::Left);
  st::Style rightBlock;
  rightBlock.Width(rightWidth).Align(st::Right);
  const std::string columns = st::JoinHorizontal(st::Top, {leftBlock.Render(left), rightBlock.Render(right)});

  st::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  return frame.Render(columns);
}

std::string Widget::owner() const {
  if (data.IsEditable) return quaro::L(data.IsPrivate ? "Private" : "Public");
  return quaro::Lf("Author : %s", {data.AuthorName.empty() ? quaro::L("deleted user") : data.AuthorName});
}

bool Widget::active() const {
  // The mark follows the character information last fetched; without any, nothing is active.
  const auto& info = internal::context::CachedCharacterInfo;
  return info && !data.ID.empty() && info->ScriptID == data.ID;
}

int Widget::GetNeededWidth() const {
  // A text longer than any window counts as that long: measuring all of it would cost each frame.
  static constexpr std::size_t measured = 1024;
  const auto firstLine = [](const std::string& text) {
    const std::string_view head = std::string_view(text).substr(0, std::min(text.find('\n'), measured));
    return st::Width(std::string(head));
  };
  const int left = std::max(firstLine(data.Name), firstLine(data.Description));
  const int right = std::max(firstLine(owner()), active() ? st::Width(quaro::L("Active")) : 0);
  // The left column takes the odd cell; one blank stays between the columns.
  return style.GetHorizontalFrameSize() + std::max(2 * left + 1, 2 * right);
}

std::string Widget::FilterValue() const {
  return data.Name + " " + data.Description;
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::scriptexplorerlistitem
