#include "widget/help/widget.h"

#include "platform/style/style.h"
#include "tipwell/tipwell.h"

namespace widget::help {

std::string Widget::Render() {
  return tipwell::View(size.Width);
}

velko::Size Widget::GetMinSize() const {
  return velko::Size{1, velko::GetRenderSize(tipwell::View(size.Width), platform::style::Style()).Height};
}

velko::Size Widget::GetPreferredSize() const {
  return GetMinSize();
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::help
