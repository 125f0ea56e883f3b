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

// The bound of what can ever be on screen, wrapped or cut at the width of the window (or of a box
// larger than it): rows below the window are never drawn. One row more than the window keeps a text
// that overflows it measuring as overflowing. None while no window size is known.
Size shownBoundOf(Size box) {
  if (WindowSize.Width < 1 || WindowSize.Height < 1) return {};
  return {std::max(WindowSize.Width, box.Width), std::max(WindowSize.Height, box.Height) + 1};
}

Size measure(std::string_view text, const platform::style::Style& style) {
  const std::string rendered = style.Render(text);
  return Size{platform::style::Width(rendered), platform::style::Height(rendered)};
}

}  // namespace

std::string_view SimpleRenderable::shown(Size box) const {
  const Size bound = shownBoundOf(box);
  if (bound.Width < 1) return value;
  if (bound != shownBound) {
    shownBound = bound;
    shownCut = platform::style::CutToShown(value, bound.Width, bound.Height, shownText);
    if (!shownCut) std::string().swap(shownText);
  }
  return shownCut ? std::string_view(shownText) : std::string_view(value);
}

std::string SimpleRenderable::Render() {
  const std::string_view text = shown(size);
  if (!SizeConstraint) return Style.Render(text);
  platform::style::Style s = Style;
  s.Width(size.Width - Style.GetHorizontalFrameSize()).Height(size.Height - Style.GetVerticalFrameSize());
  return s.Render(text);
}

Size SimpleRenderable::measuredSize() const {
  const Size bound = shownBoundOf({});
  // Given a width, a constrained text is as high as it draws: wrapped at it. Its width stays what it asks for.
  const int width = SizeConstraint ? size.Width - Style.GetHorizontalFrameSize() : 0;
  if (!measured || bound != measuredBound || !(Style == measuredStyle) || width != measuredWidth) {
    measured = measure(shown({}), Style);
    if (width > 0) {
      platform::style::Style wrapped = Style;
      wrapped.Width(width);
      measured->Height = measure(shown({}), wrapped).Height;
    }
    measuredBound = bound;
    measuredStyle = Style;
    measuredWidth = width;
  }
  return *measured;
}

Size SimpleRenderable::GetMinSize() const {
  if (minSize != Size{1, 1}) return minSize;
  return measuredSize();
}

Size SimpleRenderable::GetPreferredSize() const {
  if (preferredSize != Size{1, 1}) return preferredSize;
  return measuredSize();
}

Heights SimpleRenderable::HeightsAt(int width) const {
  if (!SizeConstraint || width == size.Width) return Renderable::HeightsAt(width);
  platform::style::Style wrapped = Style;
  if (const int inner = width - Style.GetHorizontalFrameSize(); inner > 0) wrapped.Width(inner);
  const int height = measure(shown({}), wrapped).Height;
  return heightsOf(minSize != Size{1, 1} ? minSize.Height : height,
                   preferredSize != Size{1, 1} ? preferredSize.Height : height);
}

Size GetRenderSize(std::string_view text, const platform::style::Style& style) {
  const Size bound = shownBoundOf({});
  std::string cut;
  if (bound.Width >= 1 && platform::style::CutToShown(text, bound.Width, bound.Height, cut)) return measure(cut, style);
  return measure(text, style);
}

ShrinkingText::ShrinkingText(std::string whole, std::string shortForm)
    : whole(std::move(whole)),
      shortForm(std::move(shortForm)),
      wholeSize(GetRenderSize(this->whole, platform::style::Style())),
      shortSize(GetRenderSize(this->shortForm, platform::style::Style())) {}

Size RuledText::GetMinSize() const {
  Size s = SimpleRenderable::GetMinSize();
  s.Height = std::max(s.Height - Style.GetBorderBottomSize(), 1);
  return s;
}

Heights RuledText::HeightsAt(int width) const {
  const Heights h = SimpleRenderable::HeightsAt(width);
  // At its own width the minimum read is already the caption alone; at another the rule comes off it.
  if (!SizeConstraint || width == size.Width) return h;
  return heightsOf(std::max(h.min - Style.GetBorderBottomSize(), 1), h.preferred);
}

std::string RuledText::Render() {
  const int rule = Style.GetBorderBottomSize();
  if (rule == 0 || size.Height >= SimpleRenderable::GetMinSize().Height) return SimpleRenderable::Render();
  // Drawn at the height with its rule, so the caption keeps its rows, and the rule's line left off.
  const Size given = size;
  size.Height += rule;
  std::string out = SimpleRenderable::Render();
  size = given;
  for (int i = 0; i < rule; ++i) {
    const std::size_t cut = out.rfind('\n');
    out.resize(cut == std::string::npos ? 0 : cut);
  }
  return out;
}

std::string ShrinkingText::Render() {
  return size.Height >= wholeSize.Height ? whole : shortForm;
}

}  // namespace velko
