#include "widget/mailwriter/widget.h"

#include <utility>

#include "internal/keybind/keybind.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"

namespace widget::mailwriter {

namespace rt = platform::runtime;

namespace {
inline constexpr const char* NormalContext = "mailWidgetNormalMode";
}  // namespace

Widget::Widget()
    : BaseFocusable(this),
      tiReceiver(velko::widget::textinput::New()),
      tiSubject(velko::widget::textinput::New()),
      taContent(velko::widget::textarea::New()) {
  setTexts();
  taContent->ShowLineNumbers = false;
  taContent->SetMinSize(velko::Size{10, 3});
  focusManager.Add(tiReceiver.get());
  focusManager.Add(tiSubject.get());
  focusManager.Add(taContent.get());
  layout = velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{0, 0}, 2, tiReceiver, tiSubject, taContent);
  SetStyle(blurredStyle);
}

// Again on every new draft, so a language chosen since shows.
void Widget::setTexts() {
  tiReceiver->Placeholder = quaro::L("Receiver name");
  tiSubject->Placeholder = quaro::L("Subject");
  taContent->Placeholder = quaro::L("Mail content");
}

rt::Cmd Widget::Init() {
  setTexts();
  rt::Cmd receiver = tiReceiver->Init();
  rt::Cmd subject = tiSubject->Init();
  rt::Cmd content = taContent->Init();
  focusManager.BlurCurrent();
  return rt::Batch({std::move(receiver), std::move(subject), std::move(content)});
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  if (!IsInputting()) return {};
  return focusManager.Update(msg);
}

std::string Widget::Render() {
  platform::style::Style s = style;
  s.Width(contentSize.Width).Height(contentSize.Height);
  // Cut to the panel's share, so in a small window the status and help lines below stay on screen.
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

void Widget::OnFocus() {
  BaseFocusable::OnFocus();
  tipwell::SwitchContext(NormalContext);
}

rt::Cmd Widget::OnEnterInput() {
  focusManager.Focus(0);
  tipwell::SwitchContext("basicEditMode");
  return {};
}

rt::Cmd Widget::OnExitInput() {
  focusManager.BlurCurrent();
  tipwell::SwitchContext(NormalContext);
  return {};
}

std::optional<platform::key::Binding> Widget::GetEnterInputKeybind() const {
  return internal::keybind::KeyE;
}

core::data::api::MailSendBody Widget::GetMailBody() const {
  return core::data::api::MailSendBody{
      .Receiver = tiReceiver->Value(), .Subject = tiSubject->Value(), .Content = taContent->Value()};
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::mailwriter
