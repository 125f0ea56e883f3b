#include "velko/widget/textinput/widget.h"

#include <algorithm>

#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget::textinput {

namespace rt = platform::runtime;

Widget::Widget() : BaseFocusable(this) {
  Prompt = "";
  const auto text = GetTheme()->Style(theme::StyleText);
  TextStyle = text;
  Cur.Style = text;
  Cur.TextStyle = text;
  OnBlur();
}

rt::Cmd Widget::Init() {
  TextInput::Reset();
  return platform::widget::Blink();
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  return TextInput::Update(msg);
}

void Widget::OnFocus() {
  BaseFocusable::OnFocus();
  // Focusing alone must not start a second blink chain.
  (void)TextInput::Focus();
}

void Widget::OnBlur() {
  BaseFocusable::OnBlur();
  TextInput::Blur();
}

std::string Widget::Render() {
  noteOneRow();
  // The cursor takes a cell after the value.
  const int room = contentSize.Width - platform::style::Width(PromptStyle.Render(Prompt)) - 1;
  showedWhole = size.Height > 0 && platform::style::Width(Value()) <= room;
  return drawnStyle(style, IsFocused()).Render(View());
}

void Widget::Resize(Size s) {
  BaseWidget::Resize(Size{s.Width, fitForm(s.Height, boxedHeight())});
  int visible = contentSize.Width;
  if (Length() > 0 || Placeholder.empty()) visible -= platform::style::Width(PromptStyle.Render(Prompt)) + 1;
  // The platform reads a width of 0 as "no limit"; a box this narrow still shows one cell.
  visible = std::max(visible, 1);

  // The platform input scrolls its window only while it holds the focus.
  const bool hadFocus = Focused();
  if (!hadFocus) (void)TextInput::Focus();
  SetWidth(visible);
  if (!hadFocus) TextInput::Blur();
}

int Widget::GetNeededWidth() const {
  if (Placeholder.empty()) return 0;
  return style.GetHorizontalFrameSize() + platform::style::Width(PromptStyle.Render(Prompt)) +
         platform::style::Width(Placeholder);
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace velko::widget::textinput
