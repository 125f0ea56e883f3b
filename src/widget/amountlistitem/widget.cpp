#include "widget/amountlistitem/widget.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "internal/helper/format.h"
#include "internal/keybind/keybind.h"
#include "platform/key/key.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::amountlistitem {

namespace kb = internal::keybind;
namespace st = platform::style;
namespace vt = velko::theme;
using platform::key::Matches;

std::int64_t Step(const platform::runtime::KeyMsg& key, std::int64_t amount, std::int64_t max) {
  if (Matches(key, kb::Left)) return std::max<std::int64_t>(0, amount - 1);
  if (Matches(key, kb::ShiftLeft)) return std::max<std::int64_t>(0, internal::helper::Prev10Inc(amount));
  if (Matches(key, kb::Right)) {
    return std::min(amount == std::numeric_limits<std::int64_t>::max() ? amount : amount + 1, max);
  }
  if (Matches(key, kb::ShiftRight)) return std::min(internal::helper::Next10Inc(amount), max);
  return amount;
}

std::string Control(std::int64_t amount) {
  const auto theme = velko::GetTheme();
  const st::Style arrows = theme->Style(vt::StyleName);
  return arrows.Render("< ") + theme->Style(vt::StyleHighlight).Render(std::to_string(amount)) + arrows.Render(" >");
}

std::string Halves(st::Style frame, velko::Size contentSize, const std::string& left, const std::string& right) {
  // Each right line (a count, the amount control) whole, the left one beside it in the room it leaves:
  // a label longer than its half neither wraps the row taller nor runs into the count.
  frame.Width(contentSize.Width).Height(contentSize.Height);
  return frame.Render(st::FitColumns(left, right, contentSize.Width));
}

int HalvesWidth(const std::string& left, const std::string& right) {
  // A line longer than any window counts as that long: a name from the server can be any length.
  constexpr std::size_t most = 1024;
  const auto lineAt = [](std::string_view text, std::size_t n) {
    for (; n > 0 && !text.empty(); --n) {
      const std::size_t nl = text.find('\n');
      text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    }
    const std::string_view line = text.substr(0, text.find('\n'));
    return st::Width(line.substr(0, most));
  };
  const auto count = [](const std::string& text) { return 1 + std::count(text.begin(), text.end(), '\n'); };
  int widest = 0;
  for (std::size_t i = 0; std::cmp_less(i, std::max(count(left), count(right))); ++i) {
    const int l = lineAt(left, i);
    const int r = lineAt(right, i);
    widest = std::max(widest, l + r + (l > 0 && r > 0 ? 1 : 0));
  }
  return widest;
}

}  // namespace widget::amountlistitem
