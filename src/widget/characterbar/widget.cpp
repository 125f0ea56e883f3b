/*
 * Draws a titled bar for a value against a maximum. Fraction turns the pair into whole percents,
 * Resize gives the bar and the centred title the full width, and Render fills that share of the
 * cells in the bar's colour and the rest in grey, with one bar row for each row below the title.
 */
#include "widget/characterbar/widget.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::characterbar {

namespace st = platform::style;

Widget::Widget(std::string title, st::Color color) : title(std::move(title)), color(std::move(color)) {
  TitleStyle = velko::GetTheme()->Style(velko::theme::StyleTitle).AlignHorizontal(st::Center);
}

double Widget::Fraction() const {
  if (MaxValue <= 0) return 0;
  // A current value so large that the percent product would overflow fills the bar anyway.
  std::int64_t product = 0;
  // Past about 9.2e16 the value times 100 overflows; a positive value then fills the bar and a
  // negative one empties it.
  if (__builtin_mul_overflow(CurrentValue, std::int64_t{100}, &product)) return CurrentValue > 0 ? 1.0 : 0.0;
  // Example: 37 of 120 gives 3700 / 120 = 30, so 0.30.
  const std::int64_t percent = product / MaxValue;  // whole percent: the bar moves in steps of one
  return static_cast<double>(percent) / 100.0;
}

void Widget::Resize(velko::Size s) {
  BaseRenderable::Resize(s);
  barWidth = s.Width;
  TitleStyle.Width(s.Width);
}

std::string Widget::Render() {
  std::string head = title.empty() ? quaro::Format("(%d/%d)", {CurrentValue, MaxValue})
                                   : quaro::Format("%s (%d/%d)", {title, CurrentValue, MaxValue});
  std::string out = TitleStyle.Render(head);
  const int w = std::max(0, barWidth);
  // Clamped because a value above the maximum gives more than 1. Example: width 20 at 0.30 fills 6
  // cells and leaves 14 empty.
  const auto filled = static_cast<int>(std::clamp<double>(std::round(w * Fraction()), 0.0, w));
  std::string full, empty;
  for (int i = 0; i < filled; ++i) full += "█";
  for (int i = filled; i < w; ++i) empty += "░";
  const std::string bar = st::Style().Foreground(color).Render(full) + st::Style().Foreground("#606060").Render(empty);
  // The title takes the first row; each further row repeats the bar, and OneRow caps them at one
  // bar row.
  const int rows = OneRow ? std::min(size.Height, 2) : size.Height;
  for (int i = 1; i < rows; ++i) out += "\n" + bar;
  return out;
}

std::shared_ptr<Widget> New(std::string title, st::Color color) {
  return std::make_shared<Widget>(std::move(title), std::move(color));
}

}  // namespace widget::characterbar
