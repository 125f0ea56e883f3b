/*
 * Draws a layout in a frame and cuts the frame to its given height. EditWidget passes keys to its
 * focus manager only while input is on. It switches tipwell's help context between normal and edit
 * on focus, entry and exit, and enters input on "e". TextWidget routes its subclasses' text
 * through the same framing and records height shortfalls.
 */
#include "widget/panel/widget.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/keybind/keybind.h"
#include "platform/style/style.h"
#include "tipwell/tipwell.h"
#include "velko/shortfall.h"

namespace widget::panel {

namespace rt = platform::runtime;

std::string Framed(platform::style::Style frame, velko::Size contentSize, int height, const std::string& text) {
  frame.Width(contentSize.Width).Height(contentSize.Height);
  std::string out = frame.Render(text);
  // A height of 0 or less means no height yet, so the full render is kept.
  if (height <= 0) return out;
  // More text than the rows given loses its last lines, never the frame's bottom edge.
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = out.find('\n', start);
    lines.push_back(std::string_view(out).substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (static_cast<int>(lines.size()) <= height) return out;
  const int bottom = frame.GetBorderBottomSize();
  std::string cut;
  bool first = true;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    if (i >= height - bottom && i < static_cast<int>(lines.size()) - bottom) continue;
    if (!first) cut += '\n';
    first = false;
    cut += lines[static_cast<std::size_t>(i)];
  }
  return cut;
}

std::string Widget::Render() {
  return Framed(style, contentSize, size.Height, layout->Render());
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(size);
  // The layout gets contentSize, the space the base resize leaves inside the frame.
  layout->Resize(contentSize);
}

velko::Size Widget::GetMinSize() const {
  // A width of 1 leaves the width to the host.
  return velko::Size{1, layout->GetMinSize().Height + style.GetVerticalFrameSize()};
}

velko::Size Widget::GetPreferredSize() const {
  return velko::Size{1, layout->GetPreferredSize().Height + style.GetVerticalFrameSize()};
}

int Widget::GetNeededWidth() const {
  const int needed = layout != nullptr ? layout->GetNeededWidth() : 0;
  // A layout that needs no width gives 0, not the frame alone.
  return needed > 0 ? style.GetHorizontalFrameSize() + needed : 0;
}

int Widget::GetPreferredContentHeight() const {
  return layout->GetPreferredContentHeight() + style.GetVerticalFrameSize();
}

EditWidget::EditWidget(tipwell::KeymapContext normal, tipwell::KeymapContext edit)
    : BaseFocusable(this), normalContext(std::move(normal)), editContext(std::move(edit)) {}

rt::Cmd EditWidget::Update(const rt::Msg& msg) {
  if (!IsInputting()) return {};
  return focusManager.Update(msg);
}

void EditWidget::OnFocus() {
  BaseFocusable::OnFocus();
  tipwell::SwitchContext(normalContext);
}

rt::Cmd EditWidget::OnEnterInput() {
  // Index 0 is the first input added to the focus manager.
  focusManager.Focus(0);
  tipwell::SwitchContext(editContext);
  return {};
}

rt::Cmd EditWidget::OnExitInput() {
  focusManager.BlurCurrent();
  tipwell::SwitchContext(normalContext);
  return {};
}

std::optional<platform::key::Binding> EditWidget::GetEnterInputKeybind() const {
  return internal::keybind::KeyE;
}

std::string TextWidget::framed(const std::string& text) {
  // When recording is on, the rows the content has are compared with the lines the text needs.
  if (velko::layout::detail::RecordShortfalls) velko::layout::detail::NoteText(*this, contentSize.Height, textLines());
  return Framed(style, contentSize, size.Height, text);
}

}  // namespace widget::panel
