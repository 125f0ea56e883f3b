/*
 * Fits rendered text into scrolling viewports: content is rendered for the full width and again
 * one column narrower when it overflows, and the arrows are then drawn into that freed last
 * column.
 */
#include "internal/helper/list.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/widget/viewport.h"

namespace internal::helper {

void SetScrollableContent(platform::widget::Viewport& viewport, int width,
                          const std::function<std::string(int)>& render) {
  viewport.SetContent(render(width));
  if (viewport.TotalLineCount() > viewport.Height) viewport.SetContent(render(std::max(width - 1, 0)));
}

std::string OverlayArrow(std::string_view line, int width, std::string_view arrow) {
  const int room = std::max(width - 1, 0);
  std::string out = platform::style::Truncate(line, room, "");
  const int w = platform::style::Width(out);
  // Example: width 10 and a line of 4 cells is padded to 9 cells, so the arrow lands in column 10.
  if (w < room) out.append(static_cast<std::size_t>(room - w), ' ');
  out += arrow;
  return out;
}

std::string OverlayScrollArrows(std::string_view text, int width, bool up, bool down,
                                const platform::style::Style& style) {
  if (width <= 0 || (!up && !down)) return std::string(text);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    lines.emplace_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  // On a one-line text both arrows hit the same line; the second overlay cuts it back to width - 1
  // cells, so "↓" replaces "↑".
  if (up) lines.front() = OverlayArrow(lines.front(), width, style.Render("↑"));
  if (down) lines.back() = OverlayArrow(lines.back(), width, style.Render("↓"));
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace internal::helper
