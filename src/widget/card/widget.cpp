#include "widget/card/widget.h"

#include <algorithm>

#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::card {

std::string Widget::Render() {
  namespace st = platform::style;
  const int w = contentSize.Width;
  const auto theme = velko::GetTheme();
  const std::string title = theme->Style(velko::theme::StyleTitle).Width(w).Render(Title);
  const std::string content = theme->Style(velko::theme::StyleSecondary).Width(w).Render(Content);
  st::Style s = style;
  // A card given more rows than its text (the one that grows in a column of cards) fills them.
  s.Width(w).Height(std::max(contentSize.Height, 0));
  return s.Render(st::JoinVertical(st::Left, {title, content}));
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::card
