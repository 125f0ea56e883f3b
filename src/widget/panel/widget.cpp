#include "widget/panel/widget.h"

#include <utility>

#include "internal/keybind/keybind.h"
#include "platform/style/style.h"
#include "tipwell/tipwell.h"

namespace widget::panel {

namespace rt = platform::runtime;

std::string Widget::Render() {
  platform::style::Style s = style;
  s.Width(contentSize.Width).Height(contentSize.Height);
  if (size.Height > 0) s.MaxHeight(size.Height);
  return s.Render(layout->Render());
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

}  // namespace widget::panel
