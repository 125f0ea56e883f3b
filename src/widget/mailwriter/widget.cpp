/*
 * Builds the mail editor's left column. Three inputs are stacked by a vertical layout and added to
 * the focus manager in the order receiver, subject, content. Tab follows that order, and editing
 * starts on the receiver. Init restarts the inputs, and GetMailBody reads their values.
 */
#include "widget/mailwriter/widget.h"

#include <utility>

#include "internal/route/route.h"
#include "quaro/quaro.h"
#include "velko/layout/vertical.h"

namespace widget::mailwriter {

namespace rt = platform::runtime;

namespace {
inline const tipwell::KeymapContext& NormalContext = internal::route::help::MailWidgetNormalMode;
}  // namespace

Widget::Widget()
    : EditWidget(NormalContext, internal::route::help::BasicEditMode),
      tiReceiver(velko::widget::textinput::New()),
      tiSubject(velko::widget::textinput::New()),
      taContent(velko::widget::textarea::New()) {
  // Placeholders are set in the constructor and again in Init.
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
  // No input keeps the focus after Init; the first one gets it only when editing is entered.
  focusManager.BlurCurrent();
  // The three cursor-blink commands run together.
  return rt::Batch({std::move(receiver), std::move(subject), std::move(content)});
}

core::data::api::MailSendBody Widget::GetMailBody() const {
  return core::data::api::MailSendBody{
      .Receiver = tiReceiver->Value(), .Subject = tiSubject->Value(), .Content = taContent->Value()};
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::mailwriter
