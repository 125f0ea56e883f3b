#include "velko/renderable.h"

#include <algorithm>
#include <optional>

#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko {

namespace {

// The theme's two frames, built once for each theme and colour profile: every row of a long list
// starts with them, and building them from the theme's colours costs more than copying.
const platform::style::Style& frameStyle(theme::StyleID id) {
  struct Frames {
    std::shared_ptr<theme::Theme> theme;
    platform::style::Profile profile;
    platform::style::Style focused, blurred;
  };
  thread_local std::optional<Frames> cached;
  std::shared_ptr<theme::Theme> current = GetTheme();
  const platform::style::Profile profile = platform::style::ColorProfile();
  if (!cached || cached->theme != current || cached->profile != profile) {
    cached = Frames{current, profile, current->Style(theme::StyleFocused), current->Style(theme::StyleBlurred)};
  }
  return id == theme::StyleFocused ? cached->focused : cached->blurred;
}

}  // namespace

BaseLayout::BaseLayout(std::vector<RenderablePtr> elements) : elements(std::move(elements)) {
  std::erase(this->elements, nullptr);
}

std::vector<RenderablePtr> BaseLayout::GetElements() const {
  std::vector<RenderablePtr> out;
  std::ranges::copy_if(elements, std::back_inserter(out), [](const RenderablePtr& e) { return e->IsActive(); });
  return out;
}

void BaseLayout::SetActive(bool a) {
  for (const auto& e : elements) e->SetActive(a);
  active = a;
}

BaseWidget::BaseWidget() : style(frameStyle(theme::StyleBlurred)) {}

void BaseWidget::Resize(Size s) {
  size = s;
  contentSize =
      Size{std::max(s.Width - style.GetHorizontalFrameSize(), 0), std::max(s.Height - style.GetVerticalFrameSize(), 0)};
}

BaseFocusable::BaseFocusable(Widget* widget)
    : widget(widget), focusedStyle(frameStyle(theme::StyleFocused)), blurredStyle(frameStyle(theme::StyleBlurred)) {}

platform::key::Binding BaseFocusable::GetExitInputKeybind() const {
  return platform::key::Binding{{"esc"}, {}, true};
}

void BaseFocusable::OnFocus() {
  if (widget != nullptr) widget->SetStyle(focusedStyle);
}

void BaseFocusable::OnBlur() {
  if (widget != nullptr) widget->SetStyle(blurredStyle);
}

namespace {

// The part of a text that can ever be on screen, wrapped or cut at the width of the window (or of a
// box wider than it): rows below the window are never drawn. One row more than the window keeps a text
// that overflows it measuring as overflowing. A text from outside can be any length, and everything
// past this would be wrapped, measured and joined at every frame for nothing.
std::string_view shownPart(std::string_view text, Size box, std::string& cut) {
  if (WindowSize.Width < 1 || WindowSize.Height < 1) return text;
  const int width = std::max(WindowSize.Width, box.Width);
  const int rows = std::max(WindowSize.Height, box.Height) + 1;
  if (!platform::style::CutToShown(text, width, rows, cut)) return text;
  return cut;
}

}  // namespace

std::string SimpleRenderable::Render() {
  std::string cut;
  const std::string_view text = shownPart(value, size, cut);
  if (!SizeConstraint) return Style.Render(text);
  platform::style::Style s = Style;
  s.Width(size.Width - Style.GetHorizontalFrameSize()).Height(size.Height - Style.GetVerticalFrameSize());
  return s.Render(text);
}

Size SimpleRenderable::GetMinSize() const {
  if (minSize != Size{1, 1}) return minSize;
  return GetRenderSize(value, Style);
}

Size SimpleRenderable::GetPreferredSize() const {
  if (preferredSize != Size{1, 1}) return preferredSize;
  return GetRenderSize(value, Style);
}

Size GetRenderSize(std::string_view text, const platform::style::Style& style) {
  std::string cut;
  const std::string rendered = style.Render(shownPart(text, {}, cut));
  return Size{platform::style::Width(rendered), platform::style::Height(rendered)};
}

}  // namespace velko
