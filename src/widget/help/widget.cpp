#include "widget/help/widget.h"

#include "platform/style/lines.h"
#include "platform/style/style.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace widget::help {

std::string Widget::Render() {
  // Short of the rows its keys wrap into, it shows the first keys; the full help shows the essential ones first.
  if (tipwell::ShowAll) {
    const auto keymap = tipwell::GetCurrentContextKeymap();
    if (keymap != nullptr) return tipwell::ViewAllIn(*keymap, size.Width, size.Height);
  }
  return platform::style::FirstLines(tipwell::View(size.Width), size.Height);
}

velko::Size Widget::GetMinSize() const {
  return velko::Size{1, 1};
}

velko::Size Widget::GetPreferredSize() const {
  // The help comes from the library's kept drawing; measuring it is what costs.
  std::string text = tipwell::View(size.Width);
  if (size.Width != measuredWidth || velko::WindowSize != measuredWindow || text != measuredText) {
    measuredHeight = velko::GetRenderSize(text, platform::style::Style()).Height;
    measuredText = std::move(text);
    measuredWidth = size.Width;
    measuredWindow = velko::WindowSize;
  }
  return velko::Size{1, measuredHeight};
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::help
