#include "widget/fullhelp/widget.h"

#include <algorithm>

#include "internal/theme/theme.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::fullhelp {

namespace {

int lineBreaks(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

Widget::Widget() : title(quaro::L("Help")) {
  // The player opened it: it takes its rows before what was on the screen before it.
  kind = velko::layout::Kind::Menu;
  const auto theme = velko::GetTheme();
  Style.Title = theme->Style(internal::theme::StyleSubtitleRule);
  Style.Help = theme->Style(velko::theme::StyleText);
  Style.Help.Align(platform::style::Center, platform::style::Center);
}

std::string Widget::helpView(int width, int rows) const {
  const auto keymap = tipwell::GetCurrentContextKeymap();
  if (keymap == nullptr) return {};
  return rows > 0 ? tipwell::ViewAllIn(*keymap, width, rows) : tipwell::ViewAll(*keymap, width);
}

int Widget::chromeHeight() const {
  if (!titleBreaks || countedTitle != title || !(countedStyle == Style.Title)) {
    titleBreaks = lineBreaks(Style.Title.Render(title));
    countedTitle = title;
    countedStyle = Style.Title;
  }
  return *titleBreaks + style.GetVerticalFrameSize() + 1;
}

velko::Size Widget::GetMinSize() const {
  return velko::Size{1, chromeHeight() + 1};
}

velko::Size Widget::GetPreferredSize() const {
  return velko::Size{1, heightsAtInner(contentSize.Width).preferred};
}

int Widget::GetPreferredContentHeight() const {
  return heightsAtInner(contentSize.Width).content;
}

velko::Heights Widget::HeightsAt(int width) const {
  return heightsAtInner(std::max(width - style.GetHorizontalFrameSize(), 0));
}

velko::Heights Widget::heightsAtInner(int width) const {
  velko::Heights out;
  out.min = GetMinSize().Height;
  const auto keymap = tipwell::GetCurrentContextKeymap();
  if (keymap == nullptr) {
    out.preferred = out.content = out.min;
    return out;
  }
  // Its content is every key in the fewest rows that show them; the columns the context is built with are the
  // rest of its preferred size, had where the rows are left.
  out.preferred = std::max(chromeHeight() + lineBreaks(tipwell::ViewAll(*keymap, width)) + 1, out.min);
  const int every = tipwell::FullHelpRows(*keymap, width);
  out.content = std::clamp(chromeHeight() + every, out.min, out.preferred);
  return out;
}

std::string Widget::Render() {
  const int cw = contentSize.Width;
  const int ch = contentSize.Height;
  // Kept, so that chromeHeight measures the title at the width of the last drawing.
  Style.Title.Width(cw);
  const std::string drawnTitle = Style.Title.Render(title);
  std::string text = drawnTitle;
  const int h = std::max(ch - lineBreaks(drawnTitle) - 1, 0);
  // A height of 0 would mean "no limit" to the styling, so a panel squeezed below its minimum
  // shows no help rather than growing past its size.
  if (h > 0) {
    platform::style::Style area = Style.Help;
    area.Width(cw).Height(h).MaxHeight(h);
    text.append("\n").append(area.Render(helpView(cw, h)));
  }
  platform::style::Style frame = style;
  frame.Width(cw).Height(ch);
  return frame.Render(text);
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::fullhelp
