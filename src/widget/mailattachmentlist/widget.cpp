/*
 * Shows the stacks attached to a draft and turns two keys into requests to the host. "a" yields a
 * ShowAttachmentSelectMsg. "d" yields a DeleteAttachmentMsg carrying the selected row's index in
 * the whole list. Every other message goes to the generic list. Focus and blur swap the help bar
 * to this list's keymap and back, so they must come in pairs.
 */
#include "widget/mailattachmentlist/widget.h"

#include <algorithm>
#include <vector>

#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/style/style.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "widget/mailattachmentlistitem/widget.h"

namespace widget::mailattachmentlist {

namespace rt = platform::runtime;
namespace kb = internal::keybind;

// The help context that OnFocus switches to and RegisterHelpContext fills.
inline const tipwell::KeymapContext& ContextName = internal::route::help::MailDetailEditorAttachmentList;

rt::Cmd ShowAttachmentSelectCmd() {
  return [] { return rt::Msg(ShowAttachmentSelectMsg{}); };
}

rt::Cmd DeleteAttachmentCmd(int index) {
  return [index] { return rt::Msg(DeleteAttachmentMsg{index}); };
}

// A fresh keymap is built on each call, so its labels follow the current language, and it replaces
// what is registered under ContextName.
void RegisterHelpContext() {
  auto keymap = tipwell::NewKeymap();
  keymap->Style = internal::style::HelpStyle;
  keymap->NewKeyBinding(kb::Up, true);
  keymap->NewKeyBinding(kb::Down, true);
  keymap->NewKeyBinding(kb::KeyD, true);
  keymap->SetHelpDesc(kb::KeyD, quaro::L("delete"));
  keymap->NewKeyBinding(kb::KeyA, true);
  keymap->SetHelpDesc(kb::KeyA, quaro::L("add"));
  keymap->NewKeyBinding(kb::Back, true);
  keymap->SetHelpDesc(kb::Back, quaro::L("stop editing"));
  tipwell::RegisterContext(ContextName, keymap);
}

Widget::Widget()
    : velko::widget::widgetlist::Widget<core::data::api::StackResponse>(mailattachmentlistitem::Constructor) {
  RegisterHelpContext();
  SetFilterable(false);
  SetMinSize(velko::Size{1, 3});
}

rt::Cmd Widget::Init() {
  SetItems({});
  return {};
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    if (platform::key::Matches(*key, kb::KeyA)) return ShowAttachmentSelectCmd();
    // The index is read now, so the message names the row selected when the key was pressed.
    if (platform::key::Matches(*key, kb::KeyD)) return DeleteAttachmentCmd(GetGlobalIndex());
  }
  return velko::widget::widgetlist::Widget<core::data::api::StackResponse>::Update(msg);
}

void Widget::OnFocus() {
  BaseList::OnFocus();
  tipwell::SwitchContext(ContextName);
}

void Widget::OnBlur() {
  BaseList::OnBlur();
  // Relies on each blur following a focus that switched to ContextName.
  tipwell::SwitchToPreviousContext();
}

velko::Size Widget::GetPreferredSize() const {
  const velko::Size min = GetMinSize();
  // At least one row is counted. With rows 3 lines high and a frame of 2, no stacks give 1*3+2 = 5
  // and four stacks give 4*3+2 = 14.
  const int h = std::max(Length(), 1) * maxItemHeight + style.GetVerticalFrameSize();
  return {std::max(min.Width, 1), std::max(min.Height, h)};
}

std::optional<platform::key::Binding> Widget::GetEnterInputKeybind() const {
  return kb::KeyE;
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::mailattachmentlist
