/*
 * Presents several panels in the same area, where only the last active one is shown. Sizes,
 * content height and heights come from the first active element, and needed width comes from the
 * last. Resize and Render both go over every active element, and each one gets the layout's full
 * size.
 */
#include "velko/layout/pile.h"

namespace velko::layout {

PileLayout::PileLayout(std::vector<RenderablePtr> elements) : BaseLayout(std::move(elements)) {}

Size PileLayout::GetMinSize() const {
  const auto active = GetElements();
  return active.empty() ? Size{0, 0} : active.front()->GetMinSize();
}

Size PileLayout::GetPreferredSize() const {
  const auto active = GetElements();
  return active.empty() ? Size{0, 0} : active.front()->GetPreferredSize();
}

void PileLayout::Resize(Size s) {
  BaseLayout::Resize(s);
  for (const auto& e : GetElements()) {
    if (e->GetSize() != s) e->Resize(s);
  }
}

int PileLayout::GetNeededWidth() const {
  const auto active = GetElements();
  // The last active element is the one whose rendering Render returns, so its needed width is that
  // of the panel shown.
  return active.empty() ? 0 : active.back()->GetNeededWidth();
}

int PileLayout::GetPreferredContentHeight() const {
  const auto active = GetElements();
  return active.empty() ? 0 : active.front()->GetPreferredContentHeight();
}

Heights PileLayout::HeightsAt(int width) const {
  const auto active = GetElements();
  return active.empty() ? Heights{} : active.front()->HeightsAt(width);
}

void PileLayout::SetScreenOwn(bool own) {
  BaseLayout::SetScreenOwn(own);
  // This goes over every element, inactive ones included, so a panel switched in later already
  // carries the flag.
  for (const auto& e : elements) {
    if (auto* layout = dynamic_cast<Layout*>(e.get())) layout->SetScreenOwn(own);
  }
}

std::string PileLayout::Render() {
  // Every active panel is sized and rendered, as they would be on screen; the last one wins.
  std::string out;
  for (const auto& e : GetElements()) {
    // Unlike Resize, this resizes even when the size already matches.
    e->Resize(size);
    out = e->Render();
  }
  return out;
}

std::shared_ptr<PileLayout> NewPileLayout(std::vector<RenderablePtr> elements) {
  return std::make_shared<PileLayout>(std::move(elements));
}

}  // namespace velko::layout
