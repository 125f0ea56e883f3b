#include "velko/widget/textarea/widget.h"

#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget::textarea {

namespace rt = platform::runtime;

Widget::Widget() : BaseFocusable(this) {
  Prompt = "";
  SetWidth(10);
  OnBlur();
}

rt::Cmd Widget::Init() {
  TextArea::Reset();
  return platform::widget::Cursor::BlinkStart();
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  return TextArea::Update(msg);
}

// Both looks are the same so that focus shows only on the frame; the theme is read each time so a
// theme change reaches the text at the next focus change.
void Widget::updateStyle() {
  const auto text = GetTheme()->Style(theme::StyleText);
  for (auto* look : {&FocusedStyle, &BlurredStyle}) {
    look->Base = platform::style::Style();
    look->Text = text;
    look->CursorLine = text;
  }
  Cur.Style = text;
  Cur.TextStyle = text;
}

void Widget::OnFocus() {
  BaseFocusable::OnFocus();
  updateStyle();
  (void)TextArea::Focus();
}

void Widget::OnBlur() {
  BaseFocusable::OnBlur();
  updateStyle();
  TextArea::Blur();
}

std::string Widget::Render() {
  platform::style::Style s = style;
  s.Width(contentSize.Width).Height(contentSize.Height);
  return s.Render(View());
}

void Widget::Resize(Size s) {
  BaseWidget::Resize(s);
  // The platform scrolls its view only while it holds the focus.
  const bool hadFocus = Focused();
  if (!hadFocus) (void)TextArea::Focus();
  SetWidth(contentSize.Width);
  SetHeight(contentSize.Height);
  if (!hadFocus) TextArea::Blur();
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace velko::widget::textarea
