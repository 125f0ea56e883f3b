#pragma once
// One element given the whole area and centred in it: the root of nearly every screen and dialog.
#include <memory>
#include <string>

#include "velko/renderable.h"

namespace velko::layout {

class CenterLayout : public BaseLayout {
 public:
  explicit CenterLayout(RenderablePtr element);

  // Those of the element; 0 x 0 while it is inactive.
  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Size GetPreferredSize() const override;
  [[nodiscard]] Heights HeightsAt(int width) const override;
  // Its elements have its whole area: they are the screen's when it is.
  void SetScreenOwn(bool own) override;
  std::string Render() override;
  // The element takes the area, so that what it asks for follows the width it will be drawn at.
  void Resize(Size size) override;
};

std::shared_ptr<CenterLayout> NewCenterLayout(RenderablePtr element);

}  // namespace velko::layout
