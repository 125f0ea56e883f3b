#pragma once
// List and scroll helpers of the screens: removal from a list and scroll arrows over scrolling views.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/style/style.h"

namespace platform::widget {
class Viewport;
}

namespace internal::helper {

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
std::string OverlayArrow(std::string_view line, int width, std::string_view arrow);

}  // namespace internal::helper
