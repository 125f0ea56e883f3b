#include "widget/panel/widget.h"

#include <algorithm>
#include <utility>

#include "internal/keybind/keybind.h"
#include "platform/style/style.h"
#include "tipwell/tipwell.h"

namespace widget::panel {

namespace rt = platform::runtime;

std::string Framed(platform::style::Style frame, velko::Size contentSize, int height, const std::string& text) {
  frame.Width(contentSize.Width).Height(contentSize.Height);
  if (height > 0) frame.MaxHeight(height);
  return frame.Render(text);
}

std::string Widget::Render() {
  return Framed(style, contentSize, size.Height, layout->Render());
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(size);
  layout->Resize(contentSize);
}

velko::Size Widget::GetMinSize() const {
  return velko::Size{1, layout->GetMinSize().Height + style.GetVerticalFrameSize()};
}

velko::Size Widget::GetPreferredSize() const {
  return velko::Size{1, layout->GetPreferredSize().Height + style.GetVerticalFrameSize()};
}

EditWidget::EditWidget(std::string normal, std::string edit)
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
  std::string out = Framed(style, contentSize, size.Height, text);
  renderedLines = static_cast<int>(std::count(out.begin(), out.end(), '\n')) + 1;
  return out;
}

}  // namespace widget::panel
