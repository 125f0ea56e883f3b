#include "velko/layout/vertical.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velko::layout {

namespace {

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

}  // namespace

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
  std::vector<std::string> parts;
  for (const auto& e : GetElements()) {
    e->Resize(Size{w, e->GetMinSize().Height});
    parts.push_back(e->Render());
  }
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
  const int w = size.Width - margin.Width;
  for (const auto& e : GetElements()) {
    if (e != growWidget) e->Resize(Size{w, e->GetMinSize().Height});
  }
  if (growWidget != nullptr) {
    int h = size.Height - margin.Height;
    for (const auto& e : GetElements()) {
      if (e == growWidget) continue;
      const int current = e->GetSize().Height;
      h -= current != 0 ? current : e->GetMinSize().Height;
    }
    // Also when inactive, and unclamped: a window too short for the others leaves it zero or less.
    growWidget->Resize(Size{w, h});
  }
  return writeElements(GetElements());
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
  const int h = std::max(size.Height - Margin.Height, 0);
  resizeFlexibleElements(w, h, GetElements());
  return writeElements(GetElements());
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

void resizeFlexibleElements(int w, int h, const std::vector<RenderablePtr>& elements) {
  struct Flexible {
    Renderable* element;
    int min;
    int pref;
  };
  std::vector<Flexible> flexible;
  for (const auto& e : elements) {
    if (isFixedHeight(*e)) {
      const int fh = fixedHeight(*e);
      e->Resize(Size{w, fh});
      h -= fh;
    } else {
      flexible.push_back(Flexible{e.get(), e->GetMinSize().Height, e->GetPreferredSize().Height});
    }
  }
  if (flexible.empty()) return;

  const int room = std::max(h, 0);
  int sumMin = 0;
  int sumPref = 0;
  for (const auto& f : flexible) {
    sumMin += f.min;
    sumPref += f.pref;
  }
  // With room for every minimum the surplus goes by preferred height; without, the room itself
  // goes by minimum height.
  const bool roomForMinimums = room >= sumMin;
  const int pool = roomForMinimums ? room - sumMin : room;
  const int total = roomForMinimums ? sumPref : sumMin;

  int left = room;
  for (std::size_t i = 0; i < flexible.size(); ++i) {
    const Flexible& f = flexible[i];
    const int base = roomForMinimums ? f.min : 0;
    const int weight = roomForMinimums ? f.pref : f.min;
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

std::string writeElements(const std::vector<RenderablePtr>& elements) {
  std::vector<std::string> parts;
  for (const auto& e : elements) {
    std::string r = e->Render();
    if (r.empty() && e->GetSize().Height < 1) continue;
    parts.push_back(std::move(r));
  }
  return joinLines(parts);
}

}  // namespace velko::layout
