#pragma once
// Layouts that put their elements side by side.
#include <concepts>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "velko/renderable.h"

namespace velko::layout {

// Equal widths, with the compensator (a position among the active elements) taking the cells the
// equal split leaves over.
class HBoxGrowLayout : public BaseLayout {
 public:
  // A negative gap counts as 0.
  HBoxGrowLayout(int gap, int compensatorIndex, bool fullHeight, std::vector<RenderablePtr> elements);

  // (number of active elements x the largest width, the largest height); an element that reports
  // 0 x 0 counts with its current size.
  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Size GetPreferredSize() const override;
  [[nodiscard]] int GetNeededWidth() const override;
  // Decoration where every element is (a row of boxed fields), else content.
  [[nodiscard]] Kind GetKind() const override;
  // The tallest element's.
  [[nodiscard]] int GetPreferredContentHeight() const override;
  // The tallest element's, each at the width it would get.
  [[nodiscard]] Heights HeightsAt(int width) const override;
  std::string Render() override;
  // Gives the elements their widths as well, so that what they ask for follows this width.
  void Resize(Size size) override;

  // Vertical position of shorter elements in the row: 0 top, 0.5 middle, 1 bottom.
  double Align = 0.5;

 private:
  // The width of each of n active elements at the layout's width w.
  [[nodiscard]] std::vector<int> widths(int n, int w) const;

  int gap;
  int compensatorIndex;
  bool fullHeight;
};

// One entry of a fixed-ratio row.
struct FixedRatioRenderable {
  double ratio = 0;
  RenderablePtr element;
  // The width given at the last Render; scratch only.
  int tempWidth = 0;
};

// Fixed fractions of the width, the compensator entry taking the cells rounding leaves over. The
// entries live outside the base element list: they are sized and drawn whatever their own flags.
class HBoxFixedRatio : public BaseLayout {
 public:
  // A negative gap counts as 0; a compensator outside the entries gets no extra cells.
  HBoxFixedRatio(int margin, int gap, int compensatorIndex, std::vector<FixedRatioRenderable> elements);

  [[nodiscard]] Size GetMinSize() const override;
  [[nodiscard]] Size GetPreferredSize() const override;
  // The tallest entry's.
  [[nodiscard]] int GetPreferredContentHeight() const override;
  // The tallest entry's, each at the width it would get beside the margin.
  [[nodiscard]] Heights HeightsAt(int width) const override;
  // With the margin: the margin makes way for it.
  [[nodiscard]] int GetNeededWidth() const override;
  std::string Render() override;
  // Gives the elements their widths as well, so that what they ask for follows this width.
  void Resize(Size size) override;

 private:
  // The width of each entry at the layout's width beside a side margin of at most m columns.
  void shareWidth(int m);
  // The same at width w, without keeping them.
  [[nodiscard]] std::vector<int> sharedWidths(int w, int m) const;
  // The rows the entries ask for past the layout's height at their widths (each is resized to its width).
  [[nodiscard]] int lacking();
  // The width, without the margin, at which every entry has the width it needs.
  [[nodiscard]] int neededInner() const;

  std::vector<FixedRatioRenderable> elements;
  int margin;
  int gap;
  int compensatorIndex;
};

std::shared_ptr<HBoxGrowLayout> NewHBoxGrowLayout(int gap, int compensatorIndex, std::vector<RenderablePtr> elements);
std::shared_ptr<HBoxGrowLayout> NewHBoxGrowFullHeightLayout(int gap, int compensatorIndex,
                                                            std::vector<RenderablePtr> elements);
// Ratios that do not add up to 1 (within 1e-9) end the program through the fatal log.
std::shared_ptr<HBoxFixedRatio> NewHBoxFixedRatioLayout(int margin, int gap, int compensatorIndex,
                                                        std::vector<FixedRatioRenderable> elements);

template <std::convertible_to<RenderablePtr>... E>
std::shared_ptr<HBoxGrowLayout> NewHBoxGrowLayout(int gap, int compensatorIndex, E... elements) {
  return NewHBoxGrowLayout(gap, compensatorIndex, std::vector<RenderablePtr>{RenderablePtr(std::move(elements))...});
}

template <std::convertible_to<RenderablePtr>... E>
std::shared_ptr<HBoxGrowLayout> NewHBoxGrowFullHeightLayout(int gap, int compensatorIndex, E... elements) {
  return NewHBoxGrowFullHeightLayout(gap, compensatorIndex,
                                     std::vector<RenderablePtr>{RenderablePtr(std::move(elements))...});
}

}  // namespace velko::layout
