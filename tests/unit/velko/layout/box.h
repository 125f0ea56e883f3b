#pragma once
// A test element with given minimum and preferred sizes that fills whatever area it is given with
// one character, or shows a fixed text, and remembers how many times it was sized.
#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "velko/renderable.h"

namespace velko {
inline void PrintTo(const Size& s, std::ostream* os) {
  *os << s.Width << "x" << s.Height;
}
}  // namespace velko

namespace velko::layout::testing {

class Box : public BaseRenderable {
 public:
  Box(Size min, Size pref, char fill = '#') : fill(fill) {
    minSize = min;
    preferredSize = pref;
  }

  void Resize(Size s) override {
    BaseRenderable::Resize(s);
    ++resizes;
  }

  std::string Render() override {
    if (text) return *text;
    std::string line(static_cast<std::size_t>(std::max(size.Width, 0)), fill);
    std::string out;
    for (int row = 0; row < size.Height; ++row) out += (row > 0 ? "\n" : "") + line;
    return out;
  }

  [[nodiscard]] int GetNeededWidth() const override { return needed; }

  std::optional<std::string> text;
  int resizes = 0;
  // The columns below which it would cut what it shows.
  int needed = 0;

 private:
  char fill;
};

inline std::shared_ptr<Box> NewBox(Size min, Size pref, char fill = '#') {
  return std::make_shared<Box>(min, pref, fill);
}

// A box that always renders the given text.
inline std::shared_ptr<Box> NewText(std::string text) {
  auto b = std::make_shared<Box>(Size{1, 1}, Size{1, 1});
  b->text = std::move(text);
  return b;
}

}  // namespace velko::layout::testing
