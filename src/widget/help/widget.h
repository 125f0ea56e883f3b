#pragma once
// The help line under a screen: the one-line help of the current help context, or the full help
// while it is switched on. It keeps no help state: every draw reads the current context.
#include <array>
#include <cstddef>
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
  [[nodiscard]] velko::Heights HeightsAt(int width) const override;
  // The full help is a menu the player opened: it takes its rows before what the screen showed without it, and
  // its content is every key in the fewest rows that show them.
  [[nodiscard]] velko::layout::Kind GetKind() const override;
  [[nodiscard]] int GetPreferredContentHeight() const override;

 private:
  // The lines the help takes at a width; the last two widths measured are kept while the help is the same.
  [[nodiscard]] int linesAt(int width) const;
  // Of those lines, the ones its content asks for.
  [[nodiscard]] int contentAt(int width, int lines) const;
  struct Measured {
    std::string text;
    int width = -1;
    int height = 0;
  };
  mutable std::array<Measured, 2> measured;
  mutable std::size_t nextMeasured = 0;
};

std::shared_ptr<Widget> New();

}  // namespace widget::help
