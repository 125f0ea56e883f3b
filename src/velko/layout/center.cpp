/*
 * Wraps one element, hands it the layout's whole area and reports the element's sizes as its own.
 * Resize and Render both pass the full size down, and Render centres whatever the element draws.
 */
#include "velko/layout/center.h"

#include <utility>

#include "platform/style/style.h"

namespace velko::layout {

CenterLayout::CenterLayout(RenderablePtr element) : BaseLayout({std::move(element)}) {}

Size CenterLayout::GetMinSize() const {
  const auto active = GetElements();
  // The front of the active elements is the wrapped element, and only while it is active.
  return active.empty() ? Size{0, 0} : active.front()->GetMinSize();
}

Size CenterLayout::GetPreferredSize() const {
  const auto active = GetElements();
  return active.empty() ? Size{0, 0} : active.front()->GetPreferredSize();
}

void CenterLayout::Resize(Size s) {
  BaseLayout::Resize(s);
  const auto active = GetElements();
  // Only a changed size is passed on, so an unchanged area does not resize the element again.
  if (!active.empty() && active.front()->GetSize() != s) active.front()->Resize(s);
}

Heights CenterLayout::HeightsAt(int width) const {
  const auto active = GetElements();
  if (active.empty()) return {};
  // Its content is all it asks for: it holds no decoration of its own.
  Heights out = active.front()->HeightsAt(width);
  out.content = out.preferred;
  return out;
}

void CenterLayout::SetScreenOwn(bool own) {
  BaseLayout::SetScreenOwn(own);
  // Walks every element, active or not, so an element made active later already carries the flag.
  for (const auto& e : elements) {
    if (auto* layout = dynamic_cast<Layout*>(e.get())) layout->SetScreenOwn(own);
  }
}

std::string CenterLayout::Render() {
  const auto active = GetElements();
  if (active.empty()) return "";
  // Only an element that renders smaller than the area shows as centred.
  active.front()->Resize(size);
  // Place pads the rendered block to size.Width x size.Height, centred both ways.
  return platform::style::Place(size.Width, size.Height, platform::style::Center, platform::style::Center,
                                active.front()->Render());
}

std::shared_ptr<CenterLayout> NewCenterLayout(RenderablePtr element) {
  return std::make_shared<CenterLayout>(std::move(element));
}

}  // namespace velko::layout
