#include "widget/help/widget.h"

#include "platform/style/lines.h"
#include "platform/style/style.h"
#include "tipwell/tipwell.h"

namespace widget::help {

std::string Widget::Render() {
  // Short of the rows its keys wrap into, it shows the first keys.
  return platform::style::FirstLines(tipwell::View(size.Width), size.Height);
}

velko::Size Widget::GetMinSize() const {
  return velko::Size{1, 1};
}

velko::Size Widget::GetPreferredSize() const {
  return velko::Size{1, velko::GetRenderSize(tipwell::View(size.Width), platform::style::Style()).Height};
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::help
