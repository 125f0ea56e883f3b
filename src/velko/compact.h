#pragma once
// Boxed fields (inputs, selectors, check boxes) that draw as one row in a window too short for their boxes:
// the top and bottom lines are decoration, and make way before anything the form holds is cut or hidden.
#include <functional>
#include <vector>

#include "platform/style/style.h"
#include "velko/renderable.h"

namespace velko {

class Compactable {
 public:
  virtual ~Compactable() = default;
  // One row high: the side lines stay, so the focus still shows.
  virtual void SetCompact(bool c) { compact = c; }
  [[nodiscard]] bool IsCompact() const { return compact; }

 protected:
  // The style as drawn: without its top and bottom lines while one row high.
  [[nodiscard]] platform::style::Style drawnStyle(platform::style::Style s) const {
    if (compact) s.BorderTop(false).BorderBottom(false);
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
