#pragma once
// Alternative panels on top of each other: the last active one is shown. Owners switch panels by
// their active flags.
#include <concepts>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "velko/renderable.h"

namespace velko::layout {

class PileLayout : public BaseLayout {
 public:
  explicit PileLayout(std::vector<RenderablePtr> elements);

  // Those of the first active element; 0 x 0 when none is active.
  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Size GetPreferredSize() const override;
  [[nodiscard]] int GetPreferredContentHeight() const override;
  // What the panel shown needs.
  [[nodiscard]] int GetNeededWidth() const override;
  [[nodiscard]] Heights HeightsAt(int width) const override;
  // Its elements have its whole area: they are the screen's when it is.
  void SetScreenOwn(bool own) override;
  std::string Render() override;
  // Every active panel takes the size, so that what it asks for follows the width it will be drawn at (a panel
  // switched in is measured at this frame's width, not at the last it was drawn at, or never).
  void Resize(Size size) override;
};

std::shared_ptr<PileLayout> NewPileLayout(std::vector<RenderablePtr> elements);

template <std::convertible_to<RenderablePtr>... E>
std::shared_ptr<PileLayout> NewPileLayout(E... elements) {
  return NewPileLayout(std::vector<RenderablePtr>{RenderablePtr(std::move(elements))...});
}

}  // namespace velko::layout
