/*
 * Renders a picker row's right column, the remaining Count in the secondary style above the amount
 * control, and builds one row per record the list gets.
 */
#include "widget/mailattachmentselectlistitem/widget.h"

#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::mailattachmentselectlistitem {

std::string Widget::rightText() const {
  return velko::GetTheme()->Style(velko::theme::StyleSecondary).Render(std::to_string(data.Count)) + "\n" +
         amountlistitem::Control(data.Amount);
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::mailattachmentselectlistitem
