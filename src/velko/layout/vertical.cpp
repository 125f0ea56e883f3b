#include "velko/layout/vertical.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <typeinfo>
#include <utility>

#include "velko/layout/solver.h"
#include "velko/shortfall.h"
#include "velko/toosmall.h"

namespace velko::layout {

namespace {

// One frame of a stack: its active elements, each measured once at the width it is given, and their shares.
struct Stack {
  std::vector<RenderablePtr> elements;
  std::vector<Ask> asks;
  Shares shares;
  int width = 0;
  int neededWidth = 0;  // the widest minimum of the elements that never go
  bool noted = false;   // on detail::Drawing while its elements are drawn
};

// Describes each element to the solver as it would ask at width w, without resizing it: a height that follows the
// width (a wrapped help) is read there. The screen's frame ranks first, then what may go, least important last, then
// the grow element.
Stack describe(std::vector<RenderablePtr> elements, const GiveWay& giveWay, const Renderable* grow, int w) {
  Stack stack;
  stack.width = w;
  const auto order = static_cast<int>(giveWay.Order.size());
  for (const auto& e : elements) {
    Ask a;
    if (e->IsSpacer()) {
      a.kind = Kind::Spacer;
      const Heights h = e->HeightsAt(w);
      a.preferred = std::max(h.min, h.preferred);
      stack.asks.push_back(a);
      continue;
    }
    const Heights h = e->HeightsAt(w);
    const Size min{e->GetMinSize().Width, h.min};
    a.min = std::max(min.Height, 0);
    a.preferred = std::max(h.preferred, a.min);
    // The element that fills waits with the decoration it holds, and so does any where an element may go: its
    // fields' frames never keep that one out. Elsewhere the content part is not measured.
    if (e.get() == grow || !giveWay.Order.empty()) {
      a.content = std::clamp(h.content, a.min, a.preferred);
    }
    // An element says what it is (a header, a field's frame is decoration) and, as decoration, its turn to grow back.
    a.kind = e->GetKind() == Kind::Spacer ? Kind::Content : e->GetKind();
    a.regrow = e->GetRegrowTurn();
    const auto at = std::find(giveWay.Order.begin(), giveWay.Order.end(), e);
    if (at != giveWay.Order.end()) {
      a.optional = true;
      a.tooWide = min.Width > w;
      a.rank = 2 + order - 1 - static_cast<int>(at - giveWay.Order.begin());
    } else {
      // The element that fills takes what the others leave: it ranks after everything else.
      a.rank = e.get() == grow ? 2 + order : 0;
      a.fills = e.get() == grow;
      stack.neededWidth = std::max(stack.neededWidth, min.Width);
    }
    stack.asks.push_back(a);
  }
  stack.elements = std::move(elements);
  return stack;
}

// Resizes the elements to their shares and joins their renderings; one that went adds no line, nor, unless
// everyLine, one that got no row.
std::string draw(const Stack& stack, bool everyLine = false) {
  std::string out;
  bool first = true;
  for (std::size_t i = 0; i < stack.elements.size(); ++i) {
    const auto& e = stack.elements[i];
    const int given = stack.shares.given[i];
    if (stack.asks[i].kind == Kind::Spacer) {
      if (given < 1) continue;
      if (!first) out += '\n';
      out.append(static_cast<std::size_t>(given - 1), '\n');
      first = false;
      continue;
    }
    e->Resize(Size{stack.width, stack.shares.kept[i] ? given : 0});
    if (!stack.shares.kept[i] || (given < 1 && !everyLine)) continue;
    if (!first) out += '\n';
    out += e->Render();
    first = false;
  }
  if (stack.noted && !detail::Drawing.empty()) detail::Drawing.pop_back();
  return out;
}

// Notes, for tests, the rows a stack kept blank and its elements that went or got less than they ask for; rows
// it leaves to its host (unusedBlank off) are not its own. marginColumns: the side margin it kept.
void noteShortfall(Stack& stack, bool unusedBlank, int marginColumns) {
  if (!detail::RecordShortfalls) return;
  detail::Shortfall noted;
  int spacerRows = 0;
  int decorationExtra = 0;
  for (std::size_t i = 0; i < stack.elements.size(); ++i) {
    const Ask& a = stack.asks[i];
    const int given = stack.shares.kept[i] ? stack.shares.given[i] : 0;
    if (a.kind == Kind::Spacer) spacerRows += given;
    if (a.kind == Kind::Decoration && stack.shares.kept[i]) decorationExtra += std::max(given - a.min, 0);
  }
  noted.marginRows = stack.shares.margin;
  noted.blankRows = stack.shares.margin + spacerRows + (unusedBlank ? stack.shares.unused : 0);
  // Decoration is kept too long where content is short that its rows would serve.
  bool lateDecoration = false;
  for (std::size_t i = 0; i < stack.elements.size(); ++i) {
    const Ask& a = stack.asks[i];
    if (a.kind == Kind::Spacer) continue;
    const bool kept = stack.shares.kept[i];
    const int given = kept ? stack.shares.given[i] : 0;
    if (given >= a.preferred) continue;
    const Renderable& element = *stack.elements[i];
    noted.shortOnes.push_back({typeid(element).name(), a.min, a.preferred, given, !kept, a.kind == Kind::Decoration});
    if (a.kind != Kind::Decoration && decorationExtra > 0) {
      lateDecoration = lateDecoration || kept || a.min <= decorationExtra + noted.blankRows;
    }
  }
  for (std::size_t i = 0; lateDecoration && i < stack.elements.size(); ++i) {
    const Ask& a = stack.asks[i];
    if (a.kind != Kind::Decoration || !stack.shares.kept[i] || stack.shares.given[i] <= a.min) continue;
    const Renderable& element = *stack.elements[i];
    noted.roomy.push_back({typeid(element).name(), a.min, a.preferred, stack.shares.given[i], false, true});
  }
  noted.decorationExtra = decorationExtra;
  noted.marginColumns = std::max(marginColumns, 0);
  noted.atMinimum = noted.blankRows == 0;
  for (std::size_t i = 0; noted.atMinimum && i < stack.elements.size(); ++i) {
    const Ask& a = stack.asks[i];
    if (a.kind != Kind::Spacer && stack.shares.kept[i] && stack.shares.given[i] > a.min) noted.atMinimum = false;
  }
  // The text viewers it draws note what it keeps beside them.
  detail::Drawing.push_back({noted.blankRows, noted.marginRows, decorationExtra});
  stack.noted = true;
  if (!noted.shortOnes.empty() || noted.blankRows > 0 || decorationExtra > 0 || noted.marginColumns > 0) {
    detail::Shortfalls.push_back(std::move(noted));
  }
}

std::string tooSmall(const GiveWay& giveWay, Size area, Size needed) {
  NoteTooSmall(needed);
  return RenderCentered(area, giveWay.TooSmall(needed));
}

Size stackedSize(const std::vector<RenderablePtr>& elements, Size (Renderable::*measure)() const) {
  Size out{0, 0};
  for (const auto& e : elements) {
    const Size s = ((*e).*measure)();
    out.Width = std::max(out.Width, s.Width);
    out.Height += s.Height;
  }
  return out;
}

// The rows its elements' content asks for; spacers ask none. A stack declared decoration asks its minimum.
int stackedContentHeight(const Renderable& stack, const std::vector<RenderablePtr>& elements) {
  if (stack.GetKind() == Kind::Decoration) return stack.GetMinSize().Height;
  int out = 0;
  for (const auto& e : elements) {
    if (!e->IsSpacer()) out += std::max(e->GetPreferredContentHeight(), 0);
  }
  return out;
}

// The stack's heights at a content width w: its minimum (the elements that never go), its preferred height
// (spacers included) and its content's rows.
Heights stackedHeights(const std::vector<RenderablePtr>& elements, const GiveWay& giveWay, int w) {
  Heights out;
  for (const auto& e : elements) {
    const Heights h = e->HeightsAt(w);
    out.preferred += h.preferred;
    if (e->IsSpacer()) continue;
    out.content += std::max(h.content, 0);
    if (!giveWay.Yields(e.get())) out.min += std::max(h.min, 0);
  }
  return out;
}

// The widest width the stack's elements need to show what they hold uncut.
int neededWidth(const std::vector<RenderablePtr>& elements) {
  int out = 0;
  for (const auto& e : elements) out = std::max(out, e->GetNeededWidth());
  return out;
}

// The stack's minimum: the elements that never go, at their minimum; spacers have none.
Size stackMinSize(const std::vector<RenderablePtr>& elements, const GiveWay& giveWay) {
  Size out{0, 0};
  for (const auto& e : elements) {
    if (e->IsSpacer() || giveWay.Yields(e.get())) continue;
    const Size s = e->GetMinSize();
    out.Width = std::max(out.Width, s.Width);
    out.Height += std::max(s.Height, 0);
  }
  return out;
}

// The stack described at the narrow width (where the layout's Resize put its elements) and solved at the width
// the solver picks; the wide width is described only when the solver asks for it. The elements are then drawn at
// that width alone.
Stack solveStack(std::vector<RenderablePtr> elements, const GiveWay& giveWay, const Renderable* grow, int narrow,
                 int wide, int height, int margin, bool stretch) {
  // One made active since the layout was resized has not had the narrow width yet.
  for (const auto& e : elements) {
    if (!e->IsSpacer() && e->GetSize().Width != narrow) e->Resize(Size{narrow, e->GetSize().Height});
  }
  Stack stack = describe(std::move(elements), giveWay, grow, narrow);
  std::optional<Stack> wider;
  std::function<std::vector<Ask>()> atWide;
  if (wide > narrow) {
    atWide = [&] {
      wider = describe(stack.elements, giveWay, grow, wide);
      return wider->asks;
    };
  }
  Widened chosen = SolveWidth(stack.asks, atWide, height, margin, stretch, giveWay.EnterFirst);
  if (chosen.wide && wider) stack = std::move(*wider);
  stack.shares = std::move(chosen.shares);
  return stack;
}

// Each element at width w and its current height: what it asks for follows the width before it is drawn.
void resizeWidths(const std::vector<RenderablePtr>& elements, int w) {
  for (const auto& e : elements) {
    if (!e->IsSpacer()) e->Resize(Size{w, e->GetSize().Height});
  }
}

}  // namespace

int VBoxLayout::GetNeededWidth() const {
  return neededWidth(GetElements());
}

int VBoxFullLayout::GetNeededWidth() const {
  return neededWidth(GetElements());
}

int DefinedWidthVerticalLayout::GetNeededWidth() const {
  return neededWidth(GetElements());
}

Heights VBoxLayout::HeightsAt(int width) const {
  return stackedHeights(GetElements(), giveWay, contentWidth(width));
}

Heights VBoxFullLayout::HeightsAt(int width) const {
  return stackedHeights(GetElements(), giveWay, contentWidth(width));
}

Heights DefinedWidthVerticalLayout::HeightsAt(int width) const {
  Heights out = stackedHeights(GetElements(), giveWay, contentWidth(width));
  out.min += Margin.Height;
  out.preferred += Margin.Height;
  return out;
}

bool GiveWay::Yields(const Renderable* element) const {
  return std::any_of(Order.begin(), Order.end(), [element](const RenderablePtr& e) { return e.get() == element; });
}

VBoxLayout::VBoxLayout(int margin, bool maxWidth, std::vector<RenderablePtr> elements)
    : BaseLayout(std::move(elements)), margin(margin), maxWidth(maxWidth) {}

Size VBoxLayout::GetMinSize() const {
  return stackMinSize(GetElements(), giveWay);
}

Size VBoxLayout::GetPreferredSize() const {
  return stackedSize(GetElements(), &Renderable::GetPreferredSize);
}

int VBoxLayout::GetPreferredContentHeight() const {
  return stackedContentHeight(*this, GetElements());
}

int VBoxLayout::contentWidth(int width) const {
  int w = width - margin;
  if (!maxWidth) {
    // The margin comes off whichever outer width was chosen.
    if (const int minW = GetMinSize().Width; minW >= w) {
      w = minW - margin;
    } else if (const int prefW = GetPreferredSize().Width; prefW <= w) {
      w = prefW - margin;
    }
  }
  return w;
}

void VBoxLayout::Resize(Size s) {
  BaseLayout::Resize(s);
  resizeWidths(GetElements(), contentWidth(size.Width));
}

std::string VBoxLayout::Render() {
  // As tall as its parts: rows past the preferred heights are the host's. Short of rows, the side margin makes
  // way where the whole width leaves less cut (a caption that wraps into fewer rows there).
  Stack stack =
      solveStack(GetElements(), giveWay, nullptr, contentWidth(size.Width), size.Width, size.Height, 0, false);
  if (giveWay.TooSmall && (size.Width < stack.neededWidth || !stack.shares.Fits(size.Height))) {
    return tooSmall(giveWay, size, Size{stack.neededWidth, stack.shares.needed});
  }
  noteShortfall(stack, false, std::min(margin, size.Width - stack.width));
  return draw(stack, true);
}

VBoxFullLayout::VBoxFullLayout(Size margin, int growPosition, std::vector<RenderablePtr> elements)
    : BaseLayout(elements), margin(margin) {
  // Counted over the list as given, inactive elements included.
  if (growPosition >= 0 && growPosition < static_cast<int>(elements.size())) {
    growWidget = elements[static_cast<std::size_t>(growPosition)];
  }
}

Size VBoxFullLayout::GetMinSize() const {
  return stackMinSize(GetElements(), giveWay);
}

Size VBoxFullLayout::GetPreferredSize() const {
  return stackedSize(GetElements(), &Renderable::GetPreferredSize);
}

int VBoxFullLayout::GetPreferredContentHeight() const {
  return stackedContentHeight(*this, GetElements());
}

int VBoxFullLayout::contentWidth(int width) const {
  // The side margin makes way before the content is cut.
  const auto elements = GetElements();
  return std::min(width,
                  ContentWidth(width, margin.Width, stackMinSize(elements, giveWay).Width, neededWidth(elements)));
}

void VBoxFullLayout::Resize(Size s) {
  BaseLayout::Resize(s);
  resizeWidths(GetElements(), contentWidth(size.Width));
}

std::string VBoxFullLayout::Render() {
  Stack stack = solveStack(GetElements(), giveWay, growWidget.get(), contentWidth(size.Width), size.Width, size.Height,
                           margin.Height, false);
  // Also when inactive: it is sized with the rows the others leave.
  if (growWidget != nullptr && !growWidget->IsActive()) growWidget->Resize(Size{stack.width, stack.shares.unused});
  const Size needed{stack.neededWidth, stack.shares.needed};
  if (size.Width < needed.Width || !stack.shares.Fits(size.Height)) {
    if (giveWay.TooSmall) return tooSmall(giveWay, size, needed);
    // A screen's own layout that cannot work says so; a layout inside another is drawn as it is and its host,
    // short of rows itself, says so.
    if (screenOwn) NoteTooSmall(needed);
  }
  noteShortfall(stack, true, std::min(margin.Width, size.Width - stack.width));
  return draw(stack);
}

DefinedWidthVerticalLayout::DefinedWidthVerticalLayout(int minWidth, int preferredWidth, Size margin,
                                                       std::vector<RenderablePtr> elements)
    : BaseLayout(std::move(elements)), PreferredWidth(preferredWidth), MinWidth(minWidth), Margin(margin) {}

Size DefinedWidthVerticalLayout::GetMinSize() const {
  return Size{MinWidth, Margin.Height + stackMinSize(GetElements(), giveWay).Height};
}

Size DefinedWidthVerticalLayout::GetPreferredSize() const {
  return Size{PreferredWidth, Margin.Height + stackedSize(GetElements(), &Renderable::GetPreferredSize).Height};
}

int DefinedWidthVerticalLayout::GetPreferredContentHeight() const {
  return stackedContentHeight(*this, GetElements());
}

int DefinedWidthVerticalLayout::contentWidth(int width) const {
  const int m = Margin.Width;
  // Within the width it is designed for, the side margin makes way before the content is cut.
  int w = ContentWidth(std::min(width, PreferredWidth), m, MinWidth - m, neededWidth(GetElements()));
  w = std::max(w, MinWidth - m);
  w = std::min(w, width);
  return std::max(w, 0);
}

void DefinedWidthVerticalLayout::Resize(Size s) {
  BaseLayout::Resize(s);
  resizeWidths(GetElements(), contentWidth(size.Width));
}

std::string DefinedWidthVerticalLayout::Render() {
  const int w = contentWidth(size.Width);
  // Without the columns beside it; never narrower than the minimum.
  const int wide = std::min(std::max(std::min(size.Width, PreferredWidth), MinWidth), std::max(size.Width, w));
  Stack stack = solveStack(GetElements(), giveWay, nullptr, w, wide, size.Height, Margin.Height, true);
  if (giveWay.TooSmall && (size.Width < MinWidth || !stack.shares.Fits(size.Height))) {
    return tooSmall(giveWay, size, Size{MinWidth, stack.shares.needed});
  }
  noteShortfall(stack, true, std::min(Margin.Width, wide - stack.width));
  return draw(stack);
}

std::shared_ptr<VBoxLayout> NewVBoxLayout(int margin, std::vector<RenderablePtr> elements) {
  return std::make_shared<VBoxLayout>(margin, false, std::move(elements));
}

std::shared_ptr<VBoxLayout> NewMaxWidthVBoxLayout(int margin, std::vector<RenderablePtr> elements) {
  return std::make_shared<VBoxLayout>(margin, true, std::move(elements));
}

std::shared_ptr<VBoxFullLayout> NewMaxWidthVBoxFullLayout(Size margin, int growPosition,
                                                          std::vector<RenderablePtr> elements) {
  return std::make_shared<VBoxFullLayout>(margin, growPosition, std::move(elements));
}

std::shared_ptr<DefinedWidthVerticalLayout> NewDefinedWidthVerticalLayout(int minWidth, int preferredWidth, Size margin,
                                                                          std::vector<RenderablePtr> elements) {
  return std::make_shared<DefinedWidthVerticalLayout>(minWidth, preferredWidth, margin, std::move(elements));
}

}  // namespace velko::layout
