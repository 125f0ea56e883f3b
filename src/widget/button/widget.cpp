#include "widget/button/widget.h"

#include <algorithm>
#include <utility>

#include "internal/keybind/keybind.h"
#include "platform/key/key.h"
#include "platform/style/style.h"

namespace widget::button {

namespace rt = platform::runtime;

Widget::Widget(std::string label) : velko::BaseFocusable(this), label(std::move(label)) {
  // No callback can be set yet, so this only gives the blurred look.
  OnBlur();
}

void Widget::SetLabel(std::string l) {
  label = std::move(l);
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  namespace kb = internal::keybind;
  const auto* key = rt::As<rt::KeyMsg>(msg);
  if (key == nullptr) return {};
  bool click = false;
  if (platform::key::Matches(*key, kb::Space)) {
    click = ClickWithSpace;
  } else if (platform::key::Matches(*key, kb::Submit) && IsFocused()) {
    click = ClickWithEnter;
  }
  if (click && IsFocused() && OnClickedCallback) return OnClickedCallback();
  return {};
}

std::string Widget::Render() {
  noteOneRow();
  namespace st = platform::style;
  if (oneRow) {
    st::Style edge;
    edge.Foreground(style.GetBorderForeground());
    const int inner = std::max(size.Width - 2, 0);
    // A name longer than the row ends in "…"; the row is padded to the width the frame had.
    st::Style body;
    body.Width(inner).Bold(IsFocused());
    return edge.Render("[") + body.Render(st::Truncate(label, inner, "…")) + edge.Render("]");
  }
  // One row inside the frame: a label wider than it ends in "…" rather than wrap below the box.
  const std::string shown = contentSize.Width > 0 ? st::Truncate(label, contentSize.Width, "…") : label;
  st::Style s = style;
  s.Width(contentSize.Width).Height(contentSize.Height);
  return s.Render(shown);
}

int Widget::GetNeededWidth() const {
  constexpr int brackets = 2;
  return std::max(style.GetHorizontalFrameSize(), brackets) + platform::style::Width(label);
}

void Widget::Resize(velko::Size s) {
  const int boxed = GetPreferredSize().Height;
  BaseWidget::Resize(velko::Size{s.Width, fitForm(s.Height, boxed) == 1 ? 1 : s.Height});
}

velko::Size Widget::GetMinSize() const {
  return velko::Size{minSize.Width, 1};
}

velko::Size Widget::GetPreferredSize() const {
  return velko::Size{preferredSize.Width, std::max(preferredSize.Height, 1 + style.GetVerticalFrameSize())};
}

void Widget::OnFocus() {
  SetStyle(focusedStyle);
  if (OnFocusCallback) OnFocusCallback();
}

void Widget::OnBlur() {
  SetStyle(blurredStyle);
  if (OnBlurCallback) OnBlurCallback();
}

std::shared_ptr<Widget> New(std::string label) {
  return std::make_shared<Widget>(std::move(label));
}

}  // namespace widget::button
