#include "widget/mailboxlistitem/widget.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "internal/config/config.h"
#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::mailboxlistitem {

namespace api = core::data::api;
namespace st = platform::style;
namespace vt = velko::theme;

namespace {

// A text longer than any window counts as that long: a name from the server can be any length.
int measured(const std::string& text) {
  constexpr std::size_t most = 1024;
  return platform::style::Width(std::string_view(text).substr(0, most));
}

}  // namespace

std::string DeliveryDate(const api::MailBasicResponse& mail) {
  return internal::config::FormatDateTime(mail.DeliveredAt.Seconds);
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 5});
}

std::string Widget::Render() {
  const auto theme = velko::GetTheme();
  const int w = contentSize.Width;
  // Three lines, as the row is sized: a long sender or subject ends in "…" rather than wrap below the frame.
  auto line = [w](const std::string& text) { return w - 2 > 0 ? st::Truncate(text, w - 2, "…") : text; };
  const std::string text = theme->Style(vt::StyleText).Render(DeliveryDate(data)) + "\n" +
                           theme->Style(vt::StyleTitle).Render(line(data.SenderName)) + "\n" +
                           theme->Style(vt::StyleSecondary).Render(line(data.Subject));
  const std::string mark = data.IsRead ? std::string{} : theme->Style(vt::StyleName).Render("\u2022");
  // A width of 0 would mean "no width" to the style; so narrow a row keeps its text unwrapped.
  st::Style textStyle;
  if (w - 2 > 0) textStyle.Width(w - 2);
  textStyle.AlignHorizontal(st::Left);
  const std::string block = st::JoinHorizontal(
      st::Top, {textStyle.Render(text), st::Style().Width(1).AlignHorizontal(st::Right).Render(mark)});
  st::Style s = style;
  s.Width(w).Height(contentSize.Height);
  return s.Render(block);
}

std::string Widget::FilterValue() const {
  return DeliveryDate(data) + " " + data.SenderName + " " + data.Subject + " " + data.Content;
}

int Widget::GetNeededWidth() const {
  constexpr int mark = 2;
  const int widest = std::max({measured(DeliveryDate(data)), measured(data.SenderName), measured(data.Subject)});
  return style.GetHorizontalFrameSize() + mark + widest;
}

std::unique_ptr<velko::widget::widgetlist::ListItem<api::MailBasicResponse>> Constructor(
    const api::MailBasicResponse& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::mailboxlistitem
