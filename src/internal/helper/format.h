#pragma once
// Small shared routines of the screens: durations, ten-step moves, typed-number and e-mail checks,
// text clean-up, removal from a list and scroll arrows over scrolling views.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/style/style.h"

namespace platform::widget {
class Viewport;
}

namespace internal::helper {

// "2h", "45m" or "1h 30m", counting whole minutes; anything under a minute shows as one minute.
std::string HoursDecFormat(double hours);

// The next and previous step of ten (13 -> 20 / 10, 10 -> 20 / 0); saturates at the ends of the range.
std::int64_t Next10Inc(std::int64_t v);
std::int64_t Prev10Inc(std::int64_t v);

// Validation functions of text inputs: no value when the text passes, else the translated error.
// Only the ASCII digits, or nothing.
std::optional<std::string> NumericalValidate(const std::string& text);
// The same with one optional leading "-".
std::optional<std::string> SignedNumericalValidate(const std::string& text);

// Exactly one address in RFC 5322 syntax: "user@example.org", or with a display name,
// "Jane Doe <user@example.org>"; comments and folding white space are allowed where the RFC has them.
bool EmailIsValid(std::string_view text);

// Drops empty lines (blank ones stay); keeps at most max lines when max > 0.
std::string RemoveEmptyLines(std::string_view text, int max);

// The list without the element at index: the last element takes its place, so order is not kept. An
// index out of range leaves the list as it is.
template <typename T>
std::vector<T> SliceRemove(std::vector<T> list, std::ptrdiff_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return list;
  const auto i = static_cast<std::size_t>(index);
  if (i + 1 != list.size()) list[i] = std::move(list.back());
  list.pop_back();
  return list;
}

// Fills the viewport with render(width); when that overflows the viewport's height, renders again
// one column narrower so the last column stays free for the scroll arrows.
void SetScrollableContent(platform::widget::Viewport& viewport, int width,
                          const std::function<std::string(int)>& render);

// Draws "↑" into the last column of the first line and "↓" into that of the last line, each in style.
std::string OverlayScrollArrows(std::string_view text, int width, bool up, bool down,
                                const platform::style::Style& style);

// One line cut (escape sequences intact, no tail) or padded to width - 1 cells, then the arrow.
std::string overlayArrow(std::string_view line, int width, std::string_view arrow);

}  // namespace internal::helper
