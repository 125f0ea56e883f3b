#include "widget/scriptexplorerlistitem/widget.h"

#include <algorithm>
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

  std::string owner;
  if (!data.IsEditable) {
    owner = quaro::Lf("Author : %s", {data.AuthorName.empty() ? quaro::L("deleted user") : data.AuthorName});
  } else {
    owner = quaro::L(data.IsPrivate ? "Private" : "Public");
  }
  std::string right = th->Style(theme::StyleSecondary).Render(line(owner, rightWidth));
  // The mark follows the character information last fetched; without any, nothing is active.
  const auto& info = internal::context::CachedCharacterInfo;
  if (info && !data.ID.empty() && info->ScriptID == data.ID) {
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

std::string Widget::FilterValue() const {
  return data.Name + " " + data.Description;
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::scriptexplorerlistitem
