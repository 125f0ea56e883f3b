#pragma once
// Boxed fields (inputs, selectors, check boxes) that draw as one row in a window too short for their boxes:
// the top and bottom lines are decoration, and make way before anything the form holds is cut or hidden.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/style/style.h"
#include "velko/renderable.h"

namespace velko {

class Compactable {
 public:
  virtual ~Compactable() = default;
  // One row high: the box becomes brackets in its side lines' colour, so the focus still shows.
  virtual void SetCompact(bool c) { compact = c; }
  [[nodiscard]] bool IsCompact() const { return compact; }

 protected:
  // The style as drawn: while one row high, "[" and "]" where the sides were and no top or bottom line. Side
  // lines alone would read as a box whose top and bottom were cut.
  [[nodiscard]] platform::style::Style drawnStyle(platform::style::Style s) const {
    if (!compact) return s;
    platform::style::Border brackets = s.GetBorder();
    // Built, not assigned from literals: GCC 12 at -O3 takes the literal copy for an overlapping one.
    brackets.Left = std::string(1, '[');
    brackets.Right = std::string(1, ']');
    s.BorderStyle(std::move(brackets), false, s.GetBorderRight(), false, s.GetBorderLeft());
    return s;
  }
  [[nodiscard]] int boxHeight(int content) const { return compact ? content : content + 2; }

  bool compact = false;
};

// Fits a form's boxed fields to the rows it has. With its spacers left out, the form asks `asked()` rows;
// while that is more than `height`, one more field draws as one row, the last first, where that wins a row.
// The spacers stay out while any field is one row, since they make way first; otherwise they are the form's
// layout's to keep.
void FitFields(int height, const std::vector<Compactable*>& fields, const std::vector<RenderablePtr>& spacers,
               const std::function<int()>& asked);

}  // namespace velko
