#pragma once
// Layouts that stack their elements top to bottom. Every size is worked out again in Render: the
// parent resizes a layout, then renders it, and the layout resizes and renders its elements.
#include <concepts>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "velko/renderable.h"

namespace velko::layout {

// Every element at its minimum height; the width fitted between the elements' minimum and
// preferred widths, or the full width.
class VBoxLayout : public BaseLayout {
 public:
  VBoxLayout(int margin, bool maxWidth, std::vector<RenderablePtr> elements);

  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Size GetPreferredSize() const override;
  std::string Render() override;

 private:
  int margin;
  bool maxWidth;
};

// Every element at its minimum height but the grow element, which takes the height left over.
class VBoxFullLayout : public BaseLayout {
 public:
  // A grow position outside the list leaves the layout without a grow element.
  VBoxFullLayout(Size margin, int growPosition, std::vector<RenderablePtr> elements);

  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Size GetPreferredSize() const override;
  std::string Render() override;

 private:
  Size margin;
  RenderablePtr growWidget;
};

// A content width kept between MinWidth and PreferredWidth (margins included); heights handed out
// by the flexible distribution.
class DefinedWidthVerticalLayout : public BaseLayout {
 public:
  DefinedWidthVerticalLayout(int minWidth, int preferredWidth, Size margin, std::vector<RenderablePtr> elements);

  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Size GetPreferredSize() const override;
  std::string Render() override;

  int PreferredWidth;
  int MinWidth;
  Size Margin;
};

std::shared_ptr<VBoxLayout> NewVBoxLayout(int margin, std::vector<RenderablePtr> elements);
std::shared_ptr<VBoxLayout> NewMaxWidthVBoxLayout(int margin, std::vector<RenderablePtr> elements);
std::shared_ptr<VBoxFullLayout> NewMaxWidthVBoxFullLayout(Size margin, int growPosition,
                                                          std::vector<RenderablePtr> elements);
// Minimum width first.
std::shared_ptr<DefinedWidthVerticalLayout> NewDefinedWidthVerticalLayout(int minWidth, int preferredWidth, Size margin,
                                                                          std::vector<RenderablePtr> elements);

template <std::convertible_to<RenderablePtr>... E>
std::shared_ptr<VBoxLayout> NewVBoxLayout(int margin, E... elements) {
  return NewVBoxLayout(margin, std::vector<RenderablePtr>{RenderablePtr(std::move(elements))...});
}

template <std::convertible_to<RenderablePtr>... E>
std::shared_ptr<VBoxLayout> NewMaxWidthVBoxLayout(int margin, E... elements) {
  return NewMaxWidthVBoxLayout(margin, std::vector<RenderablePtr>{RenderablePtr(std::move(elements))...});
}

template <std::convertible_to<RenderablePtr>... E>
std::shared_ptr<VBoxFullLayout> NewMaxWidthVBoxFullLayout(Size margin, int growPosition, E... elements) {
  return NewMaxWidthVBoxFullLayout(margin, growPosition,
                                   std::vector<RenderablePtr>{RenderablePtr(std::move(elements))...});
}

template <std::convertible_to<RenderablePtr>... E>
std::shared_ptr<DefinedWidthVerticalLayout> NewDefinedWidthVerticalLayout(int minWidth, int preferredWidth, Size margin,
                                                                          E... elements) {
  return NewDefinedWidthVerticalLayout(minWidth, preferredWidth, margin,
                                       std::vector<RenderablePtr>{RenderablePtr(std::move(elements))...});
}

// Gives out height h at width w: fixed-height elements first, then the flexible ones by weight,
// the last flexible element taking what rounding and the weights left over.
void resizeFlexibleElements(int w, int h, const std::vector<RenderablePtr>& elements);

// Renders the elements in order and joins them with line feeds, leaving out an element that
// renders nothing and is less than one line high.
std::string writeElements(const std::vector<RenderablePtr>& elements);

}  // namespace velko::layout
