#pragma once
// The help line under a screen: the one-line help of the current help context, or the full help
// while it is switched on. It keeps no help state: every draw reads the current context.
#include <memory>
#include <string>

#include "velko/renderable.h"

namespace widget::help {

class Widget : public velko::BaseWidget {
 public:
  // Drawn at the widget's width; before the first Resize it is not wrapped.
  std::string Render() override;
  // One row: a help that wraps shows its first keys where the rows are short. Preferred: as many lines as the
  // help takes at the current width.
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;

 private:
  // The help last measured and its height, kept while the help, the width and the window are the same.
  mutable std::string measuredText;
  mutable int measuredWidth = -1;
  mutable velko::Size measuredWindow;
  mutable int measuredHeight = 0;
};

std::shared_ptr<Widget> New();

}  // namespace widget::help
