#include "widget/help/widget.h"

#include <algorithm>

#include "platform/style/style.h"
#include "tipwell/tipwell.h"

namespace widget::help {

std::string Widget::Render() {
  // Short of the rows its keys wrap into, it shows the first keys; the full help keeps its order while every key
  // fits, else shows the essential ones first.
  return tipwell::ViewIn(size.Width, size.Height);
}

velko::Size Widget::GetMinSize() const {
  return velko::Size{1, 1};
}

velko::Size Widget::GetPreferredSize() const {
  return velko::Size{1, linesAt(size.Width)};
}

velko::Heights Widget::HeightsAt(int width) const {
  const int lines = linesAt(width);
  return {1, lines, contentAt(width, lines)};
}

velko::layout::Kind Widget::GetKind() const {
  return tipwell::ShowAll ? velko::layout::Kind::Menu : velko::layout::Kind::Content;
}

int Widget::GetPreferredContentHeight() const {
  return contentAt(size.Width, linesAt(size.Width));
}

int Widget::contentAt(int width, int lines) const {
  const auto keymap = tipwell::GetCurrentContextKeymap();
  if (!tipwell::ShowAll || keymap == nullptr) return lines;
  return std::clamp(tipwell::FullHelpRows(*keymap, width), 1, std::max(lines, 1));
}

int Widget::linesAt(int width) const {
  // The help comes from the library's kept drawing; measuring it is what costs.
  std::string text = tipwell::View(width);
  for (const Measured& m : measured) {
    if (m.width == width && m.text == text) return m.height;
  }
  Measured& m = measured.at(nextMeasured);
  nextMeasured = (nextMeasured + 1) % measured.size();
  m = Measured{std::move(text), width, 0};
  m.height = platform::style::Height(platform::style::Style().Render(m.text));
  return m.height;
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::help
