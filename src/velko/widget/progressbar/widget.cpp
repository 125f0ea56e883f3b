/*
 * Puts a title above the platform's progress bar. Resize gives the bar and the title the same
 * width. height() counts the title's lines plus the bar's row, and Render stacks the title line
 * over View().
 */
#include "velko/widget/progressbar/widget.h"

#include <fmt/format.h>

#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget::progressbar {

namespace rt = platform::runtime;
namespace st = platform::style;

Widget::Widget(std::string title) : title(std::move(title)) {
  FullColor = GetTheme()->Color(3);
  ShowPercentage = false;
  TitleStyle = GetTheme()->Style(theme::StyleTitle);
  TitleStyle.AlignHorizontal(st::Center);
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  if (rt::As<platform::widget::ProgressFrameMsg>(msg) == nullptr) return {};
  return Progress::Update(msg);
}

void Widget::SetPercentageVisibility(bool v) {
  showPercentage = v;
  ShowPercentage = v;
}

void Widget::Resize(Size s) {
  BaseWidget::Resize(s);
  Width = s.Width;
  TitleStyle.Width(s.Width);
}

int Widget::height() const {
  // The title's rendered lines at the current width plus one row for the bar: a title that wraps
  // to two lines gives 3.
  return showTitle ? st::Height(TitleStyle.Render(title)) + 1 : 1;
}

Size Widget::GetMinSize() const {
  return Size{10, height()};
}

Size Widget::GetPreferredSize() const {
  return Size{30, height()};
}

std::string Widget::titleLine() const {
  if (!showCurrentMaxValueInTitle) return title;
  // With an empty title, 4 of 10 reads "(4/10)"; with the title "Copy", it reads "Copy (4/10)".
  if (title.empty()) return fmt::format("({}/{})", CurrentValue, MaxValue);
  return fmt::format("{} ({}/{})", title, CurrentValue, MaxValue);
}

std::string Widget::Render() {
  if (!showTitle) return View();
  return TitleStyle.Render(titleLine()) + "\n" + View();
}

std::shared_ptr<Widget> New(std::string title) {
  return std::make_shared<Widget>(std::move(title));
}

}  // namespace velko::widget::progressbar
