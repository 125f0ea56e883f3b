#pragma once
// Writes and sends a mail: receiver, subject and text on the left; money, a payment asked on delivery
// and attached stacks on the right, or the attachment picker while an item is being chosen. "enter"
// sends, "esc" asks before the draft is lost.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace widget::maildetaileditor {
class Widget;
}
namespace widget::mailattachmentselect {
class Widget;
}

namespace screen::maileditor {

inline const velko::ScreenID& ScreenID = internal::route::MailEditor;
inline const velko::DialogID& QuitConfirmDialogID = internal::route::dialog::QuitConfirm;

velko::ScreenPtr New();

namespace detail {

// What tests read of a mail editor: its detail panel and attachment picker as they stand.
const widget::maildetaileditor::Widget& DetailEditor(const velko::Screen& screen);
const widget::mailattachmentselect::Widget& AttachmentSelect(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::maileditor
