#include "widget/scriptinfoinput/widget.h"

#include <algorithm>

#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/vertical.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::scriptinfoinput {

Widget::Widget()
    : BaseFocusable(this),
      title(velko::NewSimpleRenderable("")),
      name(velko::widget::textinput::New()),
      description(velko::widget::textarea::New()),
      private_(velko::widget::checkbox::New("")) {
  title->Style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  translateTexts();
  description->ShowLineNumbers = false;
  description->SetMinSize(velko::Size{10, 5});
  focusManager.Add(name.get());
  focusManager.Add(description.get());
  focusManager.Add(private_.get());
  layout = velko::layout::NewMaxWidthVBoxLayout(0, title, name, description, private_);
  SetStyle(blurredStyle);
}

void Widget::translateTexts() {
  titleText = quaro::L("Script information");
  title->SetValue(titleText);
  privateLabel = quaro::L("Private");
  private_->SetLabel(privateLabel);
  name->Placeholder = quaro::L("Script name");
  description->Placeholder = quaro::L("Script description");
}

platform::runtime::Cmd Widget::Init() {
  // The editor outlives a change of language and starts every visit here.
  translateTexts();
  name->SetValue("");
  description->SetValue("");
  private_->SetChecked(true);
  data = Data{"", "", true};
  return {};
}

void Widget::SetData(const core::data::api::ScriptBody& body) {
  data = Data{body.Name, body.Description, body.IsPrivate};
  updateWidget();
}

void Widget::updateData() {
  data.Name = name->Value();
  data.Description = description->Value();
  data.Private = private_->IsChecked();
}

void Widget::updateWidget() {
  name->SetValue(data.Name);
  // A name longer than its box shows its start, as any text one has not begun to edit.
  if (!name->Focused()) name->CursorStart();
  description->SetValue(data.Description);
  private_->SetChecked(data.Private);
}

platform::runtime::Cmd Widget::Update(const platform::runtime::Msg& msg) {
  auto cmd = focusManager.Update(msg);
  updateData();
  return cmd;
}

std::string Widget::Render() {
  // A title wider than the pane ends in "…" instead of breaking inside a word.
  title->SetValue(contentSize.Width > 0 ? platform::style::Truncate(titleText, contentSize.Width, "\u2026")
                                        : titleText);
  std::string body = layout->Render();
  // A narrow pane may wrap the box's label or the description beyond the minimum height it reported:
  // the fields below are cut to the pane's share, so the frame and the lines under the pane stay in place.
  if (contentSize.Height > 0 && contentSize.Width > 0)
    body = platform::style::Style().Width(contentSize.Width).MaxHeight(contentSize.Height).Render(body);
  platform::style::Style s = style;
  s.Width(contentSize.Width).Height(contentSize.Height);
  return s.Render(body);
}

int Widget::GetNeededWidth() const {
  // The private box is three cells and a blank wide before its label.
  constexpr int boxWidth = 4;
  return style.GetHorizontalFrameSize() +
         std::max(platform::style::Width(titleText), boxWidth + platform::style::Width(privateLabel));
}

void Widget::OnFocus() {
  BaseFocusable::OnFocus();
  tipwell::SoftSwitchContext(internal::route::help::ScriptEditorWidgetNormalMode);
}

void Widget::OnBlur() {
  BaseFocusable::OnBlur();
}

platform::runtime::Cmd Widget::OnEnterInput() {
  tipwell::SwitchContext(internal::route::help::BasicEditMode);
  focusManager.FocusFirst();
  // Editing goes on at the end of the name; outside editing the box shows its start.
  name->CursorEnd();
  return {};
}

platform::runtime::Cmd Widget::OnExitInput() {
  tipwell::SwitchContext(internal::route::help::ScriptEditorWidgetNormalMode);
  focusManager.BlurCurrent();
  name->CursorStart();
  return {};
}

std::optional<platform::key::Binding> Widget::GetFocusKeybind() const {
  return internal::keybind::Num1;
}

std::optional<platform::key::Binding> Widget::GetEnterInputKeybind() const {
  return internal::keybind::KeyE;
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::scriptinfoinput
