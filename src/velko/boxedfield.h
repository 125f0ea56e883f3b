#pragma once
// Boxed fields (inputs, selectors, check boxes, buttons): the frame is decoration with a one-row form. The field
// declares both forms as its minimum and preferred height, and the layout that shares the rows chooses by the
// rows it gives: fewer than the box takes draw the field in one row, without any frame line.
#include <typeinfo>
#include <utility>

#include "platform/style/style.h"
#include "velko/layoutkind.h"
#include "velko/shortfall.h"

namespace velko {

class BoxedField {
 public:
  virtual ~BoxedField() = default;
  // Whether it draws in one row, without its frame.
  [[nodiscard]] bool IsOneRow() const { return oneRow; }

 protected:
  static constexpr layout::Kind FieldKind = layout::Kind::Decoration;

  // Picks the form for the rows given: the whole box where they hold it, else one row. Returns the rows drawn.
  int fitForm(int given, int boxed) {
    oneRow = given < boxed;
    return oneRow ? 1 : boxed;
  }
  // The style as drawn. In one row the frame's lines go, the sides left blank so the content keeps its columns;
  // focused, the content takes the frame's colour and is bold, so the focus still shows.
  [[nodiscard]] platform::style::Style drawnStyle(platform::style::Style s, bool focused) const {
    if (!oneRow) return s;
    s.BorderStyle(platform::style::HiddenBorder(), false, s.GetBorderRight(), false, s.GetBorderLeft());
    if (focused) s.Foreground(s.GetBorderForeground()).Bold();
    return s;
  }

  // For tests: a field drawn in one row is noted with what the layouts gave up, as a field inside a list or a
  // row of fields is no element of the stack that notes its rows. Called as it draws.
  void noteOneRow() const {
    if (!oneRow || !layout::detail::RecordShortfalls) return;
    layout::detail::Shortfall noted;
    noted.shortOnes.push_back({typeid(*this).name(), 1, 3, 1, false, true, true});
    layout::detail::Shortfalls.push_back(std::move(noted));
  }

  bool oneRow = false;
};

}  // namespace velko
