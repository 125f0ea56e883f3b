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

// How the elements of a vertical layout share its rows when the window is short (the solver in solver.h).
// Elements not named here never go (the screen's frame: title, list, status and help lines). Each element says
// itself what it is (Renderable::GetKind: content or decoration, and a decoration's turn to grow back); a spacer
// (NewBlankLine) is a spacer wherever it stands.
struct GiveWay {
  // Content that may go whole, the least important first: it goes in this order when the rows cannot hold its
  // minimum, and comes back in the reverse order.
  std::vector<RenderablePtr> Order;
  // Set on a screen's own layout: what it draws in place of its elements below the size they need.
  TooSmallView TooSmall;
  // Every element that may go comes in at its minimum before any content grows (an overlay that must leave the
  // screen's main parts standing); otherwise a lesser element comes in on the rows the greater ones leave.
  bool EnterFirst = false;

  [[nodiscard]] bool Yields(const Renderable* element) const;
};

// Every element at its minimum height; the width fitted between the elements' minimum and
// preferred widths, or the full width.
class VBoxLayout : public BaseLayout {
 public:
  VBoxLayout(int margin, bool maxWidth, std::vector<RenderablePtr> elements);

  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Size GetPreferredSize() const override;
  // The elements' own, without the spacers.
  [[nodiscard]] int GetPreferredContentHeight() const override;
  // The widest its elements need.
  [[nodiscard]] int GetNeededWidth() const override;
  // Its elements', each at the width it would give them.
  [[nodiscard]] Heights HeightsAt(int width) const override;
  std::string Render() override;
  // Gives the elements the content width as well, so that what they ask for follows it.
  void Resize(Size size) override;
  void SetGiveWay(GiveWay giveWay) { this->giveWay = std::move(giveWay); }

 private:
  // The width its elements get at the layout's width w.
  [[nodiscard]] int contentWidth(int w) const;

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
  // The elements' own, without the spacers.
  [[nodiscard]] int GetPreferredContentHeight() const override;
  // The widest its elements need.
  [[nodiscard]] int GetNeededWidth() const override;
  // Its elements', each at the width it would give them.
  [[nodiscard]] Heights HeightsAt(int width) const override;
  std::string Render() override;
  // Gives the elements the content width as well, so that what they ask for follows it.
  void Resize(Size size) override;
  // The grow element, when it does not give way itself, takes what the kept ones leave.
  void SetGiveWay(GiveWay giveWay) { this->giveWay = std::move(giveWay); }

 private:
  // The width its elements get at the layout's width w.
  [[nodiscard]] int contentWidth(int w) const;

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
  // The elements' own, without the spacers.
  [[nodiscard]] int GetPreferredContentHeight() const override;
  // The widest its elements need.
  [[nodiscard]] int GetNeededWidth() const override;
  // Its elements', each at the width it would give them.
  [[nodiscard]] Heights HeightsAt(int width) const override;
  std::string Render() override;
  // Gives the elements the content width as well, so that what they ask for follows it.
  void Resize(Size size) override;
  void SetGiveWay(GiveWay giveWay) { this->giveWay = std::move(giveWay); }

  int PreferredWidth;
  int MinWidth;
  Size Margin;

 private:
  // The width its elements get at the layout's width w.
  [[nodiscard]] int contentWidth(int w) const;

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

}  // namespace velko::layout
