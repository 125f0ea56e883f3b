#pragma once
// Turns successive views into the bytes that bring the screen from one to the next.
#include <string>
#include <string_view>
#include <vector>

namespace platform::runtime {

// A view cut to the terminal: lines wider than Width are cut, lines below Height dropped.
struct Frame {
  std::vector<std::string> Lines;
  std::vector<std::string> Raw;  // the same lines before cutting
  int Width = 0;
  int Height = 0;
};

// Cuts view to width x height. With last given, lines that did not change are taken from it
// instead of being measured again.
Frame MakeFrame(std::string_view view, int width, int height, const Frame* last = nullptr);

// The bytes that turn a screen showing last into next, inside one synchronized update: only
// changed lines are rewritten; without last, or at another size, everything is repainted. Empty
// when nothing changed.
std::string RenderDiff(const Frame* last, const Frame& next);

}  // namespace platform::runtime
