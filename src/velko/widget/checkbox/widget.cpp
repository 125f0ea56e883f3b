#include "velko/widget/checkbox/widget.h"

#include <algorithm>

#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget::checkbox {

namespace rt = platform::runtime;
namespace st = platform::style;

Widget::Widget(std::string caption) : BaseFocusable(this), CheckKeybind{{" "}, {}, true}, label(std::move(caption)) {
  SetStyle(blurredStyle);
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  if (const auto* key = rt::As<rt::KeyMsg>(msg); key != nullptr && platform::key::Matches(*key, CheckKeybind)) {
    checked = !checked;
  }
  return {};
}

void Widget::Resize(Size s) {
  BaseWidget::Resize(Size{s.Width, 0});
  if (fitForm(s.Height, 3) == 1) {
    BaseWidget::Resize(Size{s.Width, 1});
    return;
  }
  BaseWidget::Resize(Size{s.Width, std::clamp(s.Height, 3, 2 + wrappedRows(contentSize.Width))});
}

Size Widget::GetPreferredSize() const {
  return Size{46, 2 + wrappedRows(contentSize.Width)};
}

Heights Widget::HeightsAt(int width) const {
  return {1, 2 + wrappedRows(std::max(width - style.GetHorizontalFrameSize(), 0)), 1};
}

std::pair<int, bool> Widget::captionFit(int rows, int contentWidth) const {
  // A caption wraps between its words and takes every cell right of the box: the blank columns beside it make way
  // for a word that would not fit between them.
  const int room = std::max(contentWidth - 3, 1);
  const auto fits = [this, rows](int width) {
    const std::string wrapped = st::WordWrap(label, width);
    return st::Width(wrapped) <= width && st::Height(wrapped) <= rows;
  };
  int sides = 2;
  while (sides > 0 && !fits(std::max(room - sides, 1))) --sides;
  const int width = std::max(room - sides, 1);
  return {width, fits(width)};
}

int Widget::wrappedRows(int contentWidth) const {
  const auto [width, fits] = captionFit(1 << 16, contentWidth);
  return fits ? std::max(st::Height(st::WordWrap(label, width)), 1) : 1;
}

std::string Widget::Render() {
  noteOneRow();
  // Without its frame the mark keeps brackets, so an empty box still shows.
  const std::string mark = oneRow ? GetTheme()->Style(theme::StyleTitle).Render(checked ? "[X]" : "[ ]")
                                  : (checked ? GetTheme()->Style(theme::StyleTitle).Render(" X ") : "   ");
  const st::Style look = drawnStyle(style, IsFocused());
  const std::string box = look.Render(mark);

  // The caption keeps the frame's size so that it lines up with the box, but shows none of it: focus is seen on
  // the box alone. A box narrower than its mark still gets one column of text. A caption wider than its rows
  // hold ends in "…".
  const int rows = oneRow ? 1 : std::max(size.Height - 2, 1);
  const auto [captionWidth, fits] = captionFit(rows, contentSize.Width);
  const int room = std::max(contentSize.Width - 3, 1);
  const int sides = room - captionWidth;
  st::Style caption = look;
  caption.BorderStyle(st::HiddenBorder(), look.GetBorderTop(), look.GetBorderRight() && sides == 2,
                      look.GetBorderBottom(), look.GetBorderLeft() && sides >= 1);
  caption.Width(captionWidth);
  return st::JoinHorizontal(st::Center,
                            {box, caption.Render(fits ? label : st::Truncate(label, captionWidth, "\u2026"))});
}

std::shared_ptr<Widget> New(std::string caption) {
  return std::make_shared<Widget>(std::move(caption));
}

}  // namespace velko::widget::checkbox
