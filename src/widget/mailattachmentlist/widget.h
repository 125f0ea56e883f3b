#pragma once
// The stacks attached to the mail being written, one framed row each. "a" asks the host for the
// attachment picker, "d" asks it to remove the selected stack; the list changes nothing itself.
#include <memory>
#include <optional>

#include "core/data/api/items.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::mailattachmentlist {

// Asks the host to show the attachment picker.
struct ShowAttachmentSelectMsg {};

// Asks the host to remove the stack at Index, counted in the whole list.
struct DeleteAttachmentMsg {
  int Index = 0;
};

platform::runtime::Cmd ShowAttachmentSelectCmd();
// The index is fixed when the command is made.
platform::runtime::Cmd DeleteAttachmentCmd(int index);

class Widget : public velko::widget::widgetlist::Widget<core::data::api::StackResponse> {
 public:
  Widget();

  // No rows.
  platform::runtime::Cmd Init() override;
  // "a" and "d" whatever the rows; every other message moves the selection.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  // The list's look, and its help while it has the focus.
  void OnFocus() override;
  // Hands the help back to the context before.
  void OnBlur() override;
  [[nodiscard]] std::optional<platform::key::Binding> GetEnterInputKeybind() const override;
  // Every row it holds (one when it holds none): an empty draft asks no rows it would leave blank. Its minimum is
  // the list's one row: the rows a draft holds never raise the editor's height, the list pages the rest.
  [[nodiscard]] velko::Size GetPreferredSize() const override;
};

std::shared_ptr<Widget> New();

// The list's help context, in the current language; New registers it, and so does a language change.
void RegisterHelpContext();

}  // namespace widget::mailattachmentlist
