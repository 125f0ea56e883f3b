/*
 * Lays elements out side by side in two ways. HBoxGrowLayout splits the width evenly between its
 * active elements, and HBoxFixedRatio gives each entry a fixed fraction of the width inside a side
 * margin. Both measure their row with the helpers in the unnamed namespace, which take the widest
 * and the tallest of the elements, and both hand the cells lost to rounding to one compensator
 * column. Resize only passes new widths down, while Render also sets each element's height and
 * joins the rendered blocks with gap spaces between them.
 */
#include "velko/layout/horizontal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/log/log.h"
#include "platform/style/style.h"
#include "velko/layout/solver.h"
#include "velko/shortfall.h"

namespace velko::layout {

namespace {

// Each column counts as wide as the widest element, and gaps are not added: minimum widths 10 and
// 6 give 2 x 10 = 20. An element measuring 0 x 0 stands in with its current size.
Size rowSize(const std::vector<const Renderable*>& elements, Size (Renderable::*measure)() const) {
  int widest = 0;
  int tallest = 0;
  for (const Renderable* e : elements) {
    Size s = (e->*measure)();
    if (s == Size{0, 0}) s = e->GetSize();
    widest = std::max(widest, s.Width);
    tallest = std::max(tallest, s.Height);
  }
  return Size{static_cast<int>(elements.size()) * widest, tallest};
}

int tallestContent(const std::vector<const Renderable*>& elements) {
  int out = 0;
  for (const Renderable* e : elements) out = std::max(out, e->GetPreferredContentHeight());
  return out;
}

std::vector<const Renderable*> pointers(const std::vector<RenderablePtr>& elements) {
  std::vector<const Renderable*> out;
  for (const auto& e : elements) out.push_back(e.get());
  return out;
}

std::vector<const Renderable*> pointers(const std::vector<FixedRatioRenderable>& elements) {
  std::vector<const Renderable*> out;
  for (const auto& e : elements) out.push_back(e.element.get());
  return out;
}

// The tallest of the elements' heights, each at its width; an element that reports 0 x 0 counts with its current
// height, as in rowSize.
Heights rowHeights(const std::vector<const Renderable*>& elements, const std::vector<int>& widths, bool decoration) {
  Heights out;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Renderable* e = elements[i];
    Heights h = e->HeightsAt(widths[i]);
    if (e->GetMinSize() == Size{0, 0}) h.min = e->GetSize().Height;
    if (e->GetPreferredSize() == Size{0, 0}) h.preferred = e->GetSize().Height;
    out.min = std::max(out.min, h.min);
    out.preferred = std::max(out.preferred, h.preferred);
    out.content = std::max(out.content, h.content);
  }
  // A row of decoration counts only its minimum height as content.
  if (decoration) out.content = out.min;
  return out;
}

}  // namespace

// A negative gap is treated as 0.
HBoxGrowLayout::HBoxGrowLayout(int gap, int compensatorIndex, bool fullHeight, std::vector<RenderablePtr> elements)
    : BaseLayout(std::move(elements)),
      gap(std::max(gap, 0)),
      compensatorIndex(compensatorIndex),
      fullHeight(fullHeight) {}

Size HBoxGrowLayout::GetMinSize() const {
  return rowSize(pointers(GetElements()), &Renderable::GetMinSize);
}

Size HBoxGrowLayout::GetPreferredSize() const {
  return rowSize(pointers(GetElements()), &Renderable::GetPreferredSize);
}

std::string HBoxGrowLayout::Render() {
  const auto active = GetElements();
  const int n = static_cast<int>(active.size());
  if (n == 0) return "";

  int h = size.Height;
  if (!fullHeight) {
    const int minH = GetMinSize().Height;
    // Without fullHeight the row is as tall as it prefers, capped at the area, but never below its
    // minimum, even where that overflows: area 10, min 3, preferred 5 gives 5; area 2, min 3 gives
    // 3.
    h = minH >= size.Height ? minH : std::min(size.Height, GetPreferredSize().Height);
  }
  const std::vector<int> width = widths(n, size.Width);

  std::vector<std::string> blocks;
  for (int i = 0; i < n; ++i) {
    if (i > 0 && gap > 0) blocks.emplace_back(static_cast<std::size_t>(gap), ' ');
    const auto& e = active[static_cast<std::size_t>(i)];
    // Each element takes its share of the width and the row's height just before it renders.
    e->Resize(Size{width[static_cast<std::size_t>(i)], h});
    blocks.push_back(e->Render());
  }
  return platform::style::JoinHorizontal(Align, blocks);
}

int HBoxGrowLayout::GetPreferredContentHeight() const {
  // A decoration row reports its minimum height as content, as rowHeights does.
  return GetKind() == Kind::Decoration ? GetMinSize().Height : tallestContent(pointers(GetElements()));
}

Heights HBoxGrowLayout::HeightsAt(int width) const {
  const auto active = GetElements();
  if (active.empty()) return {};
  return rowHeights(pointers(active), widths(static_cast<int>(active.size()), width), GetKind() == Kind::Decoration);
}

Kind HBoxGrowLayout::GetKind() const {
  // Asked for every frame: the elements are read in place.
  bool any = false;
  // The row is decoration only when every active element is decoration. A row with no active
  // element counts as content.
  for (const auto& e : elements) {
    if (!e->IsActive()) continue;
    if (e->GetKind() != Kind::Decoration) return Kind::Content;
    any = true;
  }
  return any ? Kind::Decoration : Kind::Content;
}

int HBoxGrowLayout::GetNeededWidth() const {
  // Equal widths: every element as wide as the one that needs the most.
  const auto active = GetElements();
  int widest = 0;
  for (const auto& e : active) widest = std::max(widest, e->GetNeededWidth());
  // 0 means no element needs a width, so the gaps are not asked for either.
  if (widest == 0) return 0;
  const int n = static_cast<int>(active.size());
  // Example: widest 8, 3 elements, gap 2 gives 3 * 8 + 2 * 2 = 28.
  return n * widest + gap * (n - 1);
}

std::vector<int> HBoxGrowLayout::widths(int n, int width) const {
  // Example: width 21, gap 1, n 3 gives w = (21 - 2) / 3 = 6, and the compensator gets 6 + 21 -
  // (18 + 2) = 7. With compensatorIndex outside 0..n-1, every column gets w.
  const int w = (width - gap * (n - 1)) / n;
  const int compensatorWidth = w + width - (n * w + gap * (n - 1));
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(i == compensatorIndex ? compensatorWidth : w);
  return out;
}

void HBoxGrowLayout::Resize(Size s) {
  BaseLayout::Resize(s);
  const auto active = GetElements();
  if (active.empty()) return;
  const std::vector<int> width = widths(static_cast<int>(active.size()), size.Width);
  // Heights are kept here. Render sets them.
  for (std::size_t i = 0; i < active.size(); ++i) active[i]->Resize(Size{width[i], active[i]->GetSize().Height});
}

HBoxFixedRatio::HBoxFixedRatio(int margin, int gap, int compensatorIndex, std::vector<FixedRatioRenderable> elements)
    : elements(std::move(elements)), margin(margin), gap(std::max(gap, 0)), compensatorIndex(compensatorIndex) {
  // Null entries are dropped so that every entry's element can be dereferenced.
  std::erase_if(this->elements, [](const FixedRatioRenderable& e) { return e.element == nullptr; });
}

Size HBoxFixedRatio::GetMinSize() const {
  return rowSize(pointers(elements), &Renderable::GetMinSize);
}

Size HBoxFixedRatio::GetPreferredSize() const {
  return rowSize(pointers(elements), &Renderable::GetPreferredSize);
}

int HBoxFixedRatio::GetPreferredContentHeight() const {
  return tallestContent(pointers(elements));
}

int HBoxFixedRatio::GetNeededWidth() const {
  return margin + neededInner();
}

int HBoxFixedRatio::neededInner() const {
  // The narrowest row in which every entry has the width it needs at its ratio.
  const int n = static_cast<int>(elements.size());
  int avail = 0;
  for (const auto& e : elements) {
    const int w = e.element->GetNeededWidth();
    // An entry with no ratio or no needed width sets no bound.
    if (e.ratio > 0 && w > 0) avail = std::max(avail, static_cast<int>(std::ceil(w / e.ratio)));
  }
  if (avail == 0) return 0;
  // Rounding a share down may leave an entry a cell short.
  for (int step = 0; step < 4; ++step) {
    bool isShort = false;
    for (const auto& e : elements) {
      // At most four extra cells are tried before giving up.
      isShort = isShort || static_cast<int>(std::floor(avail * e.ratio)) < e.element->GetNeededWidth();
    }
    if (!isShort) break;
    ++avail;
  }
  // Example: needed 10 at ratio 0.5 and 6 at 0.25 give 20 and 24, so avail is 24, where floor(12)
  // and floor(6) cover both. With gap 1 the result is 24 + 1 = 25.
  return avail + gap * std::max(n - 1, 0);
}

std::string HBoxFixedRatio::Render() {
  const int n = static_cast<int>(elements.size());
  if (n == 0) return "";

  shareWidth(margin);
  // The side margin makes way where an entry is short of rows with it and less short without it.
  if (const int lacks = lacking(); margin > 0 && lacks > 0) {
    shareWidth(0);
    // The margin comes back unless dropping it lowers the shortage: 3 rows short with the margin
    // and 3 without keeps the margin. Each lacking call also resizes the entries.
    if (lacking() >= lacks) shareWidth(margin);
  }

  std::vector<std::string> blocks;
  // Shortfalls noted from here on come from this row's columns.
  const std::size_t notedBefore = detail::Shortfalls.size();
  for (int i = 0; i < n; ++i) {
    if (i > 0 && gap > 0) blocks.emplace_back(static_cast<std::size_t>(gap), ' ');
    auto& e = elements[static_cast<std::size_t>(i)];
    e.element->Resize(Size{e.tempWidth, size.Height});
    blocks.push_back(e.element->Render());
  }
  // For tests: the row is at least as tall as its tallest column needs, and its columns stand side by side: the
  // rows their decoration holds above its minimum could give the stack around the row no more than the row has
  // above its own minimum.
  if (detail::RecordShortfalls && notedBefore < detail::Shortfalls.size()) {
    // The largest of the columns' extras is kept on the first noted entry and the others are
    // zeroed, capped by the row's height above its minimum: extras 2 and 3 at height 10 and
    // minimum 9 leave 1.
    int most = 0;
    for (std::size_t i = notedBefore; i < detail::Shortfalls.size(); ++i) {
      most = std::max(most, detail::Shortfalls[i].decorationExtra);
      detail::Shortfalls[i].decorationExtra = 0;
    }
    detail::Shortfalls[notedBefore].decorationExtra = std::min(most, std::max(size.Height - GetMinSize().Height, 0));
  }
  return platform::style::JoinHorizontal(platform::style::Top, blocks);
}

int HBoxFixedRatio::lacking() {
  // Sums the rows each entry lacks at its current tempWidth and the row's height: height 10 with
  // preferred heights 12 and 9 gives 2. A height below 1 counts as nothing lacking.
  if (size.Height < 1) return 0;
  int rows = 0;
  for (auto& e : elements) {
    e.element->Resize(Size{e.tempWidth, size.Height});
    rows += std::max(e.element->GetPreferredSize().Height - size.Height, 0);
  }
  return rows;
}

std::vector<int> HBoxFixedRatio::sharedWidths(int w, int m) const {
  const int n = static_cast<int>(elements.size());
  // The margin makes way before an entry is cut.
  int avail = ContentWidth(w, m, 0, neededInner());
  // The gaps are taken out before the width is shared.
  if (gap > 0) avail -= gap * (n - 1);
  int sum = 0;
  std::vector<int> out;
  for (const auto& e : elements) {
    // Shares are rounded down: avail 25 at ratios 0.5 and 0.5 gives 12 and 12, and the compensator
    // takes the missing 1. With compensatorIndex out of range, that cell goes to no entry.
    out.push_back(static_cast<int>(std::floor(avail * e.ratio)));
    sum += out.back();
  }
  if (compensatorIndex >= 0 && compensatorIndex < n) out[static_cast<std::size_t>(compensatorIndex)] += avail - sum;
  return out;
}

void HBoxFixedRatio::shareWidth(int m) {
  const std::vector<int> widths = sharedWidths(size.Width, m);
  for (std::size_t i = 0; i < elements.size(); ++i) elements[i].tempWidth = widths[i];
}

Heights HBoxFixedRatio::HeightsAt(int width) const {
  if (elements.empty()) return {};
  // Measured with the margin kept; the margin Render may drop still counts here.
  return rowHeights(pointers(elements), sharedWidths(width, margin), false);
}

void HBoxFixedRatio::Resize(Size s) {
  BaseLayout::Resize(s);
  if (elements.empty()) return;
  shareWidth(margin);
  // Only the widths change; each entry keeps its height until Render.
  for (auto& e : elements) e.element->Resize(Size{e.tempWidth, e.element->GetSize().Height});
}

std::shared_ptr<HBoxGrowLayout> NewHBoxGrowLayout(int gap, int compensatorIndex, std::vector<RenderablePtr> elements) {
  return std::make_shared<HBoxGrowLayout>(gap, compensatorIndex, false, std::move(elements));
}

std::shared_ptr<HBoxGrowLayout> NewHBoxGrowFullHeightLayout(int gap, int compensatorIndex,
                                                            std::vector<RenderablePtr> elements) {
  return std::make_shared<HBoxGrowLayout>(gap, compensatorIndex, true, std::move(elements));
}

std::shared_ptr<HBoxFixedRatio> NewHBoxFixedRatioLayout(int margin, int gap, int compensatorIndex,
                                                        std::vector<FixedRatioRenderable> elements) {
  // Null entries are summed here, before the constructor drops them. The negated comparison below
  // also treats a NaN total as fatal.
  double total = 0;
  for (const auto& e : elements) total += e.ratio;
  // Summing in a different order may miss 1.0 by a rounding step; that is no fault of the caller.
  if (!(std::fabs(total - 1.0) <= 1e-9))
    platform::log::Fatal("HBoxFixedRatioLayout : Total elements ratio not equals 1.");
  return std::make_shared<HBoxFixedRatio>(margin, gap, compensatorIndex, std::move(elements));
}

}  // namespace velko::layout
