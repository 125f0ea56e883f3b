#include "velko/widget/label/widget.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/style/style.h"

#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget::label {

namespace {

// The text as a label shows it in the box: wrapped at blanks, a word wider than the box cut with "…".
std::string Fit(const std::string& text, Size box) {
  namespace st = platform::style;
  if (box.Width < 1) return text;
  // Wrapped at blanks: a word wider than the box stays whole on its line and is cut there.
  std::vector<std::string> lines;
  const std::string wrapped = st::WordWrap(text, box.Width);
  for (std::size_t start = 0;;) {
    const std::size_t end = wrapped.find('\n', start);
    lines.push_back(wrapped.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (st::Width(line) > box.Width) line = st::Truncate(line, box.Width, "…");
    out += (i > 0 ? "\n" : "") + line;
  }
  return out;
}

}  // namespace

Widget::Widget(std::string value) : value(std::move(value)) {
  style = GetTheme()->Style(theme::StylePlain);
}

void Widget::SetValue(std::string v) {
  value = std::move(v);
}

std::string Widget::Render() {
  platform::style::Style s = style;
  s.Width(contentSize.Width).Height(contentSize.Height);
  return s.Render(Fit(value, contentSize));
}

std::shared_ptr<Widget> New(std::string value) {
  return std::make_shared<Widget>(std::move(value));
}

}  // namespace velko::widget::label
