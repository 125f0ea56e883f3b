#include "velko/layout/vertical.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <typeinfo>

#include "platform/style/style.h"
#include "velko/layout/shortfall.h"
#include "velko/screen.h"
#include "velko/toosmall.h"

namespace velko::layout {

namespace {

// Renders the elements in order and joins them with line feeds, leaving out an element that
// renders nothing and is less than one line high.
std::string writeElements(const std::vector<RenderablePtr>& elements);

Size stackedSize(const std::vector<RenderablePtr>& elements, Size (Renderable::*measure)() const) {
  Size out{0, 0};
  for (const auto& e : elements) {
    const Size s = ((*e).*measure)();
    out.Width = std::max(out.Width, s.Width);
    out.Height += s.Height;
  }
  return out;
}

std::string joinLines(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '\n';
    out += parts[i];
  }
  return out;
}

bool isFixedHeight(const Renderable& e) {
  const int pref = e.GetPreferredSize().Height;
  return pref == 0 || pref == e.GetMinSize().Height;
}

int fixedHeight(const Renderable& e) {
  const int min = e.GetMinSize().Height;
  return min != 0 ? min : e.GetSize().Height;
}

// A zero height reported by the size query counts as the current height.
int heightOr(int reported, const Renderable& e) {
  return reported != 0 ? reported : e.GetSize().Height;
}

bool inUse(const GiveWay& giveWay) {
  return !giveWay.Order.empty() || giveWay.TooSmall;
}

// The height the elements ask for before any gives way: those that give way at their minimum, the others at
// their preferred height when they give way to nothing, else at their minimum; the grow element at its minimum.
// With growPreferred the grow element asks for its preferred height too. Decoration asks for its preferred
// height: the margin makes way before it shrinks.
int askedHeight(const std::vector<RenderablePtr>& elements, const GiveWay& giveWay, const Renderable* grow = nullptr,
                bool growPreferred = false) {
  int sum = 0;
  for (const auto& e : elements) {
    const int min = e.get() == grow ? std::max(e->GetMinSize().Height, 0) : heightOr(e->GetMinSize().Height, *e);
    const bool atMin = (!inUse(giveWay) && e.get() != grow) ||
                       ((giveWay.Yields(e.get()) || (e.get() == grow && !growPreferred)) && !giveWay.Shrinks(e.get()));
    sum += atMin ? min : std::max(min, e->GetPreferredSize().Height);
  }
  return sum;
}

// The margin's rows left once the content has what it asks for.
int marginLeft(int height, int asked, int margin) {
  return std::clamp(height - asked, 0, std::max(margin, 0));
}

std::string tooSmall(const GiveWay& giveWay, Size area, Size needed) {
  NoteTooSmall(needed);
  return RenderCentered(area, giveWay.TooSmall(needed));
}

// GiveWay::Keep, with the grow element of a full-height layout counted at its minimum (it takes what is left),
// below the home size at its preferred height: what gives way there makes way for a list's three rows.
// Decoration is counted at its minimum; with KeepDecorationWhole, whole unless the main content would then go.
std::vector<RenderablePtr> keepElements(const GiveWay& giveWay, const std::vector<RenderablePtr>& elements, int w,
                                        int h, const Renderable* grow) {
  const bool shortWindow = BelowHomeSize();
  auto keep = [&](bool decorationAtMin) {
    std::vector<RenderablePtr> kept;
    for (const auto& e : elements) {
      if (!giveWay.Yields(e.get()) || e->GetMinSize().Width <= w) kept.push_back(e);
    }
    // Those that stay are counted at their preferred height: they are served first. A spacer makes way as soon
    // as any element would be below its preferred height (no row stays blank while something is cut); the
    // others only when the grow element would be below its minimum.
    auto height = [&giveWay, &kept, grow, decorationAtMin, shortWindow](bool spacerGoing) {
      int sum = 0;
      for (const auto& e : kept) {
        const int min = heightOr(e->GetMinSize().Height, *e);
        const bool shrinks = giveWay.Shrinks(e.get());
        const bool atMin =
            !spacerGoing && (shrinks ? decorationAtMin : giveWay.Yields(e.get()) || (e.get() == grow && !shortWindow));
        sum += atMin ? min : std::max(min, e->GetPreferredSize().Height);
      }
      return sum;
    };
    auto spacer = [](const RenderablePtr& e) { return IsBlankLine(e.get()); };
    std::vector<RenderablePtr> gone;
    for (const auto& going : giveWay.Order) {
      if (height(spacer(going)) <= h) {
        if (spacer(going)) continue;
        break;
      }
      if (std::erase(kept, going) > 0) gone.push_back(going);
    }
    // One that went for lack of room comes back, the most important first, when the rows the later ones freed
    // hold it: no element stays hidden while its rows are blank. A spacer comes back only after all the others
    // did: it would keep blank the rows of one that stays hidden.
    auto isKept = [&kept](const RenderablePtr& e) { return std::find(kept.begin(), kept.end(), e) != kept.end(); };
    for (const bool spacers : {false, true}) {
      if (spacers &&
          std::any_of(gone.begin(), gone.end(), [&](const RenderablePtr& e) { return !spacer(e) && !isKept(e); })) {
        break;
      }
      for (auto back = gone.rbegin(); back != gone.rend(); ++back) {
        if (spacer(*back) != spacers) continue;
        std::vector<RenderablePtr> tried;
        for (const auto& e : elements) {
          if (e == *back || isKept(e)) tried.push_back(e);
        }
        std::swap(kept, tried);
        if (height(spacer(*back)) > h) std::swap(kept, tried);
      }
    }
    return kept;
  };
  if (giveWay.Shrink.empty() || !giveWay.KeepDecorationWhole) return keep(true);
  const Renderable* content = nullptr;
  for (const auto& e : giveWay.Order) {
    if (!giveWay.Shrinks(e.get()) && !IsBlankLine(e.get())) content = e.get();
  }
  std::vector<RenderablePtr> whole = keep(false);
  const bool contentStays =
      std::any_of(whole.begin(), whole.end(), [content](const RenderablePtr& e) { return e.get() == content; });
  return content == nullptr || contentStays ? whole : keep(true);
}

// Notes, for tests, the rows a layout kept blank and its elements that were hidden or drawn shorter than they ask
// for. Only the heights the layout decides count: a hidden element, and one whose height it handed out
// (the grow element, or every element of a flexible layout).
// A layout that leaves rows of its area to its host (spareRows) kept its spacers' rows from no element.
void noteShortfall(const std::vector<RenderablePtr>& all, const std::vector<RenderablePtr>& kept, int marginRows,
                   bool allSized, const Renderable* grow, const GiveWay& giveWay = {}, int spareRows = 0) {
  if (!detail::RecordShortfalls) return;
  detail::Shortfall noted;
  // How late an element gives way: its place in the order, last of all for one that never does.
  auto rank = [&giveWay](const Renderable* e) {
    const auto at =
        std::find_if(giveWay.Order.begin(), giveWay.Order.end(), [e](const RenderablePtr& o) { return o.get() == e; });
    return at - giveWay.Order.begin();
  };
  std::vector<std::ptrdiff_t> roomyRanks;
  int spacerRows = 0;
  for (const auto& e : all) {
    const bool isKept = std::find(kept.begin(), kept.end(), e) != kept.end();
    if (IsBlankLine(e.get())) {
      if (isKept) spacerRows += std::max(heightOr(e->GetMinSize().Height, *e), 0);
      continue;
    }
    if (!e->IsActive()) continue;
    const int min = e->GetMinSize().Height;
    const int preferred = e->GetPreferredSize().Height;
    const int given = isKept ? e->GetSize().Height : 0;
    const bool sized = allSized || e.get() == grow;
    const Renderable& element = *e;
    if (isKept && sized && min < preferred && given > min && given >= preferred) {
      noted.roomy.push_back({typeid(element).name(), min, preferred, given, false});
      // Decoration shrinks before any content, whatever its place in the order.
      roomyRanks.push_back(giveWay.Shrinks(e.get()) ? -1 : rank(e.get()));
    }
    if ((isKept && !sized) || given >= std::max(min, preferred) || (!isKept && std::max(min, preferred) <= 0)) {
      continue;
    }
    noted.shortOnes.push_back({typeid(element).name(), min, preferred, given, !isKept});
  }
  noted.blankRows = std::max(marginRows, 0) + std::max(spacerRows - std::max(spareRows, 0), 0);
  // Something keeps more than its minimum too long only while content is short that those rows would serve:
  // decoration short while the content has its rows is the order of giving way, and an element hidden that
  // would not fit even with every other one at its minimum went for lack of room, not for a late one.
  int slack = noted.blankRows;
  for (const auto& e : kept) {
    if (!IsBlankLine(e.get()) && (allSized || e.get() == grow)) {
      slack += std::max(e->GetSize().Height - heightOr(e->GetMinSize().Height, *e), 0);
    }
  }
  // Content short that gives way before the roomy one is the order of giving way as well.
  auto contentShortFrom = [&](std::ptrdiff_t from) {
    return std::any_of(all.begin(), all.end(), [&](const RenderablePtr& e) {
      if (giveWay.Shrinks(e.get()) || IsBlankLine(e.get()) || !e->IsActive() || rank(e.get()) < from) return false;
      const bool isKept = std::find(kept.begin(), kept.end(), e) != kept.end();
      const int wanted = std::max(e->GetMinSize().Height, e->GetPreferredSize().Height);
      if (isKept) return (allSized || e.get() == grow) && e->GetSize().Height < wanted;
      return wanted > 0 && heightOr(e->GetMinSize().Height, *e) <= slack;
    });
  };
  std::vector<detail::Shortfall::Element> late;
  for (std::size_t i = 0; i < noted.roomy.size() && !noted.shortOnes.empty(); ++i) {
    if (contentShortFrom(roomyRanks[i])) late.push_back(noted.roomy[i]);
  }
  noted.roomy = std::move(late);
  if (!noted.shortOnes.empty() || noted.blankRows > 0) detail::Shortfalls.push_back(std::move(noted));
}

}  // namespace

bool GiveWay::Yields(const Renderable* element) const {
  return std::any_of(Order.begin(), Order.end(), [element](const RenderablePtr& e) { return e.get() == element; });
}

bool GiveWay::Shrinks(const Renderable* element) const {
  return std::any_of(Shrink.begin(), Shrink.end(), [element](const RenderablePtr& e) { return e.get() == element; });
}

std::vector<RenderablePtr> GiveWay::Keep(const std::vector<RenderablePtr>& elements, int w, int h) const {
  return keepElements(*this, elements, w, h, nullptr);
}

Size GiveWay::Needed(const std::vector<RenderablePtr>& elements) const {
  Size needed{0, 0};
  for (const auto& e : elements) {
    if (Yields(e.get())) continue;
    needed.Width = std::max(needed.Width, e->GetMinSize().Width);
    needed.Height += heightOr(e->GetMinSize().Height, *e);
  }
  return needed;
}

VBoxLayout::VBoxLayout(int margin, bool maxWidth, std::vector<RenderablePtr> elements)
    : BaseLayout(std::move(elements)), margin(margin), maxWidth(maxWidth) {}

Size VBoxLayout::GetMinSize() const {
  return stackedSize(GetElements(), &Renderable::GetMinSize);
}

Size VBoxLayout::GetPreferredSize() const {
  return stackedSize(GetElements(), &Renderable::GetPreferredSize);
}

std::string VBoxLayout::Render() {
  int w = size.Width - margin;
  if (!maxWidth) {
    // The margin comes off whichever outer width was chosen.
    if (const int minW = GetMinSize().Width; minW >= w) {
      w = minW - margin;
    } else if (const int prefW = GetPreferredSize().Width; prefW <= w) {
      w = prefW - margin;
    }
  }
  std::vector<RenderablePtr> elements = GetElements();
  // Rows past the minimums go to the elements in order, each up to its preferred height: a header given the
  // room shows its bars whole rather than leave the rows blank under it.
  int extra = size.Height - stackedSize(elements, &Renderable::GetMinSize).Height;
  for (const auto& e : elements) {
    const int min = e->GetMinSize().Height;
    const int more = std::clamp(e->GetPreferredSize().Height - min, 0, std::max(extra, 0));
    e->Resize(Size{w, min + more});
    extra -= more;
  }
  if (inUse(giveWay)) {
    if (const Size needed = giveWay.Needed(elements);
        giveWay.TooSmall && (size.Width < needed.Width || size.Height < needed.Height)) {
      return tooSmall(giveWay, size, needed);
    }
    const std::vector<RenderablePtr> all = elements;
    elements = giveWay.Keep(elements, size.Width, size.Height);
    noteShortfall(all, elements, 0, false, nullptr, {},
                  size.Height - stackedSize(elements, &Renderable::GetSize).Height);
  } else {
    noteShortfall(elements, elements, 0, false, nullptr, {},
                  size.Height - stackedSize(elements, &Renderable::GetSize).Height);
  }
  std::vector<std::string> parts;
  for (const auto& e : elements) parts.push_back(e->Render());
  return joinLines(parts);
}

VBoxFullLayout::VBoxFullLayout(Size margin, int growPosition, std::vector<RenderablePtr> elements)
    : BaseLayout(elements), margin(margin) {
  // Counted over the list as given, inactive elements included.
  if (growPosition >= 0 && growPosition < static_cast<int>(elements.size())) {
    growWidget = elements[static_cast<std::size_t>(growPosition)];
  }
}

Size VBoxFullLayout::GetMinSize() const {
  return stackedSize(GetElements(), &Renderable::GetMinSize);
}

Size VBoxFullLayout::GetPreferredSize() const {
  return stackedSize(GetElements(), &Renderable::GetPreferredSize);
}

std::string VBoxFullLayout::Render() {
  // The side margin makes way before the content goes below its minimum width.
  int contentWidth = 0;
  for (const auto& e : GetElements()) {
    if (!giveWay.Yields(e.get())) contentWidth = std::max(contentWidth, e->GetMinSize().Width);
  }
  int w = std::max(size.Width - margin.Width, std::min(size.Width, contentWidth));
  auto measureAt = [this](int width) {
    for (const auto& e : GetElements()) {
      if (e == growWidget) continue;
      // A height that follows the width (a wrapped help) is measured at the new width.
      e->Resize(Size{width, e->GetSize().Height});
      e->Resize(Size{width, e->GetMinSize().Height});
    }
  };
  measureAt(w);
  // The side margin makes way as well where a line that wraps (a long key help in a narrow window) would
  // otherwise leave the screen too short to work, and wraps into fewer rows without it.
  // A screen's own layout without an order of giving way works while its grow element has its minimum.
  const bool screenOwn =
      !inUse(giveWay) && velko::TooSmallView && size == WindowSize && growWidget != nullptr && growWidget->IsActive();
  auto neededHeight = [&] {
    return inUse(giveWay) ? giveWay.Needed(GetElements()).Height
                          : askedHeight(GetElements(), giveWay, growWidget.get());
  };
  if ((giveWay.TooSmall || screenOwn) && w < size.Width) {
    if (const int needed = neededHeight(); needed > size.Height) {
      measureAt(size.Width);
      if (neededHeight() < needed) {
        w = size.Width;
      } else {
        measureAt(w);
      }
    }
  }
  std::vector<RenderablePtr> elements = GetElements();
  // The rows around the content make way before any element shrinks below its minimum or gives way.
  const int asked = askedHeight(elements, giveWay, growWidget.get());
  // The margin makes way before the grow element goes below its preferred height as well: no margin row stays
  // blank while the list or panel that takes what is left could show more.
  const int marginHeight =
      marginLeft(size.Height, askedHeight(elements, giveWay, growWidget.get(), true), margin.Height);
  // A screen's own layout whose grow element cannot have its minimum cannot work: it says so rather than
  // draw a grow element cut inside. Its elements are still drawn, so those as tall as their last drawing
  // measure this window next time.
  const bool cannotWork = screenOwn && asked > size.Height;
  bool growGone = false;
  if (inUse(giveWay)) {
    if (const Size needed = giveWay.Needed(elements);
        giveWay.TooSmall && (size.Width < needed.Width || size.Height < needed.Height)) {
      return tooSmall(giveWay, size, needed);
    }
    const std::vector<RenderablePtr> kept =
        keepElements(giveWay, elements, w, size.Height - marginHeight, growWidget.get());
    for (const auto& e : elements) {
      if (std::find(kept.begin(), kept.end(), e) != kept.end()) continue;
      e->Resize(Size{w, 0});
      growGone = growGone || e == growWidget;
    }
    elements = kept;
  }
  if (growWidget != nullptr && !growGone) {
    int h = size.Height - marginHeight;
    for (const auto& e : elements) {
      if (e == growWidget) continue;
      const int current = e->GetSize().Height;
      h -= current != 0 ? current : e->GetMinSize().Height;
    }
    // Decoration stays at its minimum until the grow element has its preferred height; the rows past that
    // would stay blank at the foot of the list, so the decoration takes them, up to its own preferred height.
    int spare = h - std::max(growWidget->GetPreferredSize().Height, growWidget->GetMinSize().Height);
    for (const auto& e : elements) {
      if (!giveWay.Shrinks(e.get()) || spare <= 0) continue;
      const int min = e->GetMinSize().Height;
      const int extra = std::clamp(e->GetPreferredSize().Height - min, 0, spare);
      e->Resize(Size{w, min + extra});
      spare -= extra;
      h -= extra;
    }
    // Also when inactive, and unclamped: a window too short for the others leaves it zero or less.
    growWidget->Resize(Size{w, h});
  }
  std::string out = writeElements(elements);
  if (!cannotWork) {
    noteShortfall(GetElements(), elements, marginHeight, false, growGone ? nullptr : growWidget.get());
    return out;
  }
  NoteTooSmall(Size{size.Width, asked});
  return RenderTooSmall(size, Size{size.Width, asked});
}

DefinedWidthVerticalLayout::DefinedWidthVerticalLayout(int minWidth, int preferredWidth, Size margin,
                                                       std::vector<RenderablePtr> elements)
    : BaseLayout(std::move(elements)), PreferredWidth(preferredWidth), MinWidth(minWidth), Margin(margin) {}

Size DefinedWidthVerticalLayout::GetMinSize() const {
  int h = Margin.Height;
  for (const auto& e : GetElements()) h += heightOr(e->GetMinSize().Height, *e);
  return Size{MinWidth, h};
}

Size DefinedWidthVerticalLayout::GetPreferredSize() const {
  int h = Margin.Height;
  for (const auto& e : GetElements()) h += heightOr(e->GetPreferredSize().Height, *e);
  return Size{PreferredWidth, h};
}

std::string DefinedWidthVerticalLayout::Render() {
  const int m = Margin.Width;
  int w = std::min(size.Width - m, PreferredWidth - m);
  w = std::max(w, MinWidth - m);
  w = std::min(w, size.Width);
  w = std::max(w, 0);
  // Without the columns beside it; never narrower than the minimum, where the too-small view measures.
  const int wide = std::max(std::min(size.Width, PreferredWidth), MinWidth);
  const std::vector<RenderablePtr> elements = GetElements();
  // Heights that follow the width (wrapped help, messages) are measured at this frame's width.
  auto measureAt = [&elements](int width) {
    for (const auto& e : elements) e->Resize(Size{width, e->GetSize().Height});
  };
  measureAt(std::max(w, MinWidth - m));
  int asked = askedHeight(elements, giveWay);
  // The columns beside the content make way when it asks for more rows than there are and wraps into fewer
  // without them.
  if (asked > size.Height && wide > w && wide <= size.Width) {
    const int needed = giveWay.Needed(elements).Height;
    measureAt(wide);
    if (const int wideAsked = askedHeight(elements, giveWay);
        wideAsked < asked || giveWay.Needed(elements).Height < needed) {
      w = wide;
      asked = wideAsked;
    } else {
      measureAt(std::max(w, MinWidth - m));
    }
  }
  if (giveWay.TooSmall && (size.Width < MinWidth || size.Height < giveWay.Needed(elements).Height)) {
    // The size named is measured without the side columns: they make way at that size as well.
    measureAt(MinWidth);
    return tooSmall(giveWay, size, Size{MinWidth, giveWay.Needed(elements).Height});
  }
  // The rows around the content make way before any element shrinks below its minimum or gives way, and before
  // any goes below its preferred height: no margin row stays blank while something is cut.
  int roomy = 0;
  for (const auto& e : elements) roomy += std::max(heightOr(e->GetMinSize().Height, *e), e->GetPreferredSize().Height);
  const int h = std::max(size.Height - marginLeft(size.Height, std::max(asked, roomy), Margin.Height), 0);
  if (!inUse(giveWay)) {
    detail::ResizeFlexibleElements(w, h, elements);
    noteShortfall(elements, elements, size.Height - h, true, nullptr);
    return writeElements(elements);
  }
  const std::vector<RenderablePtr> kept = giveWay.Keep(elements, w, h);
  for (const auto& e : elements) {
    if (std::find(kept.begin(), kept.end(), e) == kept.end()) e->Resize(Size{w, 0});
  }
  detail::ResizeFlexibleElements(w, h, kept, giveWay);
  noteShortfall(elements, kept, size.Height - h, true, nullptr, giveWay);
  return writeElements(kept);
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

void detail::ResizeFlexibleElements(int w, int h, const std::vector<RenderablePtr>& elements, const GiveWay& yielding) {
  struct Flexible {
    Renderable* element;
    int min;
    int pref;
    bool yields;
  };
  std::vector<Flexible> flexible;
  std::vector<Renderable*> decoration;
  for (const auto& e : elements) {
    if (isFixedHeight(*e)) {
      const int fh = fixedHeight(*e);
      e->Resize(Size{w, fh});
      h -= fh;
    } else if (yielding.Shrinks(e.get())) {
      decoration.push_back(e.get());
      h -= e->GetMinSize().Height;
    } else {
      flexible.push_back(
          Flexible{e.get(), e->GetMinSize().Height, e->GetPreferredSize().Height, yielding.Yields(e.get())});
    }
  }
  // Decoration stays at its minimum until the others have their preferred heights (those of the order their
  // minimum, when they only fill what is left); then it grows first, whole or not at all: a part of its rows
  // shows little more than its minimum and is worth more to the content.
  // Once every other element has its preferred height, decoration takes what is left, whole or not: those rows
  // would otherwise stay blank.
  int spare = h;
  int beyondPreferred = h;
  for (const auto& f : flexible) {
    spare -= f.yields && yielding.ShrinkBeforeOrderGrows ? f.min : std::max(f.pref, f.min);
    beyondPreferred -= std::max(f.pref, f.min);
  }
  for (Renderable* d : decoration) {
    const int min = d->GetMinSize().Height;
    const int whole = std::max(d->GetPreferredSize().Height - min, 0);
    const int extra = whole <= spare ? whole : std::clamp(beyondPreferred, 0, whole);
    d->Resize(Size{w, min + extra});
    spare -= extra;
    beyondPreferred -= extra;
    h -= extra;
  }
  if (flexible.empty()) return;

  const int room = std::max(h, 0);
  int sumMin = 0;
  int sumPref = 0;
  int yieldingPref = 0;
  std::size_t yieldingCount = 0;
  for (const auto& f : flexible) {
    sumMin += f.min;
    sumPref += f.pref;
    if (f.yields) {
      yieldingPref += f.pref;
      ++yieldingCount;
    }
  }
  // With room for every minimum the surplus goes by preferred height; without, the room itself
  // goes by minimum height.
  const bool roomForMinimums = room >= sumMin;

  if (roomForMinimums && yieldingCount > 0 && yieldingCount < flexible.size()) {
    int left = room - sumMin;
    for (const auto& f : flexible) {
      if (f.yields) continue;
      const int extra = std::min(std::max(f.pref - f.min, 0), left);
      f.element->Resize(Size{w, f.min + extra});
      left -= extra;
    }
    const int pool = left;
    std::size_t seen = 0;
    for (const auto& f : flexible) {
      if (!f.yields) continue;
      int extra = 0;
      if (++seen == yieldingCount) {
        extra = left;
      } else if (yieldingPref != 0) {
        extra = static_cast<int>(std::lround(static_cast<double>(pool) * f.pref / yieldingPref));
      }
      f.element->Resize(Size{w, f.min + extra});
      left -= extra;
    }
    return;
  }

  // Short of every preferred height, the rows above the minimums go by what each still lacks; past them, the
  // surplus goes by preferred height: none passes its preferred height while another is below its own.
  int lacking = 0;
  for (const auto& f : flexible) lacking += std::max(f.pref - f.min, 0);
  const bool shortOfPreferred = roomForMinimums && room < sumMin + lacking;
  const int pool = !roomForMinimums ? room : shortOfPreferred ? room - sumMin : room - sumMin - lacking;
  const int total = shortOfPreferred ? lacking : roomForMinimums ? sumPref : sumMin;

  int left = room;
  for (std::size_t i = 0; i < flexible.size(); ++i) {
    const Flexible& f = flexible[i];
    const int base = !roomForMinimums ? 0 : shortOfPreferred ? f.min : std::max(f.min, f.pref);
    const int weight = shortOfPreferred ? std::max(f.pref - f.min, 0) : roomForMinimums ? f.pref : f.min;
    int height = base;
    if (i + 1 == flexible.size()) {
      height = std::max(base, left);
    } else if (total != 0) {
      height = base + static_cast<int>(std::lround(static_cast<double>(pool) * weight / total));
    }
    f.element->Resize(Size{w, height});
    left -= height;
  }
}

namespace {

std::string writeElements(const std::vector<RenderablePtr>& elements) {
  std::vector<std::string> parts;
  for (const auto& e : elements) {
    std::string r = e->Render();
    if (r.empty() && e->GetSize().Height < 1) continue;
    parts.push_back(std::move(r));
  }
  return joinLines(parts);
}

}  // namespace

}  // namespace velko::layout
