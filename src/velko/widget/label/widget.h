#pragma once
// A text shown in exactly the area the layout gives it: wrapped to the width, padded to the height, and cut with
// "…" where it has more lines than the area has rows. It does not measure its text; hosts size it through its
// minimum and preferred sizes.
#include <memory>
#include <string>

#include "velko/renderable.h"

namespace velko::widget::label {

class Widget : public BaseWidget {
 public:
  explicit Widget(std::string value);

  // The tail (a count) ends the text and is never cut: where the rows run out, the text before it is.
  void SetValue(std::string value, std::string tail = {});
  std::string Render() override;
  // Its text on one line where its host gives it one row (its preferred height), which cuts it; 0 where it wraps.
  [[nodiscard]] int GetNeededWidth() const override;

 private:
  std::string value;
  std::string tail;
};

std::shared_ptr<Widget> New(std::string value);

}  // namespace velko::widget::label
