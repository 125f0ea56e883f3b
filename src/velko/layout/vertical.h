#pragma once
// Layouts that stack their elements top to bottom. Every size is worked out again in Render: the
// parent resizes a layout, then renders it, and the layout resizes and renders its elements.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "velko/renderable.h"

namespace velko::layout {

// What a layout draws in place of its elements when its area is below the size they need to work.
using TooSmallView = std::function<std::string(Size needed)>;

// The elements of a short window that make way for the rest, in the order they go: each vanishes for a
// frame in which the others do not get their preferred heights (or is wider than the area), and a
// flexible one grows beyond its minimum only after the others have their preferred heights. A spacer
// in the order stays only while every element has its preferred height. Below the minimum size of the
// elements that stay, the layout draws the too-small view.
struct GiveWay {
  std::vector<RenderablePtr> Order;
  TooSmallView TooSmall;
  // Decoration (a header, a bar): held at its minimum height until the other elements have their preferred
  // heights (in a layout without a grow element), and counted at its minimum when an element of
  // the order would vanish.
  std::vector<RenderablePtr> Shrink;
  // The decoration grows once the elements of the order have their minimum: for an order of panels that
  // fill what is left rather than ask for a whole text.
  bool ShrinkBeforeOrderGrows = false;
  // The decoration is counted whole when the elements to keep are chosen, and at its minimum only where the main
  // content (the last element of the order that is not decoration) would go: the lesser elements of the order do
  // not come back on the rows it gives up. Off, it is counted at its minimum and more of the order stays.
  bool KeepDecorationWhole = false;

  [[nodiscard]] bool Yields(const Renderable* element) const;
  [[nodiscard]] bool Shrinks(const Renderable* element) const;
  // The elements kept at width w and height h, in their order.
  [[nodiscard]] std::vector<RenderablePtr> Keep(const std::vector<RenderablePtr>& elements, int w, int h) const;
  // Width: the widest minimum; height: the minimum heights of the elements that never give way.
  [[nodiscard]] Size Needed(const std::vector<RenderablePtr>& elements) const;
};

// Every element at its minimum height; the width fitted between the elements' minimum and
// preferred widths, or the full width.
class VBoxLayout : public BaseLayout {
 public:
  VBoxLayout(int margin, bool maxWidth, std::vector<RenderablePtr> elements);

  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Size GetPreferredSize() const override;
  std::string Render() override;
  void SetGiveWay(GiveWay giveWay) { this->giveWay = std::move(giveWay); }

 private:
  int margin;
  bool maxWidth;
  GiveWay giveWay;
};

// Every element at its minimum height but the grow element, which takes the height left over.
class VBoxFullLayout : public BaseLayout {
 public:
  // A grow position outside the list leaves the layout without a grow element.
  VBoxFullLayout(Size margin, int growPosition, std::vector<RenderablePtr> elements);

  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Size GetPreferredSize() const override;
  std::string Render() override;
  // The grow element, when it does not give way itself, takes what the kept ones leave.
  void SetGiveWay(GiveWay giveWay) { this->giveWay = std::move(giveWay); }

 private:
  Size margin;
  RenderablePtr growWidget;
  GiveWay giveWay;
};

// A content width kept between MinWidth and PreferredWidth (margins included); heights handed out
// by the flexible distribution.
class DefinedWidthVerticalLayout : public BaseLayout {
 public:
  DefinedWidthVerticalLayout(int minWidth, int preferredWidth, Size margin, std::vector<RenderablePtr> elements);

  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Size GetPreferredSize() const override;
  std::string Render() override;
  void SetGiveWay(GiveWay giveWay) { this->giveWay = std::move(giveWay); }

  int PreferredWidth;
  int MinWidth;
  Size Margin;

 private:
  GiveWay giveWay;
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

namespace detail {

// Gives out height h at width w: fixed-height elements first, then the flexible ones by weight,
// the last flexible element taking what rounding and the weights left over. With room for every
// minimum, flexible elements that yield grow only after the others have reached their preferred height.
void ResizeFlexibleElements(int w, int h, const std::vector<RenderablePtr>& elements, const GiveWay& yielding = {});

}  // namespace detail

}  // namespace velko::layout
