#include "widget/mailcontentreader/widget.h"

#include <algorithm>
#include <utility>

#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::mailcontentreader {

namespace st = platform::style;
namespace vt = velko::theme;

Widget::Widget() {
  SetStyle(velko::GetTheme()->Style(vt::StyleBlurred));
}

void Widget::UpdateData(const core::data::api::MailBasicResponse* mail) {
  if (mail == nullptr) {
    from.clear();
    subject.clear();
    read = true;
    viewport.SetContent("");
    return;
  }
  from = mail->SenderName;
  subject = mail->Subject;
  read = mail->IsRead;
  viewport.SetContent(mail->Content);
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(size);
  viewport.Width = contentSize.Width;
  viewport.Height = std::max(contentSize.Height - headerHeight, 0);
}

std::string Widget::Render() {
  const auto theme = velko::GetTheme();
  const int w = contentSize.Width;
  const st::Style label = theme->Style(vt::StyleTitle);
  // A width of 0 would mean "no width" to the style.
  auto fixed = [](int width) {
    st::Style s;
    if (width > 0) s.Width(width);
    return s;
  };
  const std::string sender = label.Render(quaro::L("From")) + " : " + from;
  const std::string mark = read ? std::string{} : theme->Style(vt::StyleName).Render("\u2022");
  const std::string senderLine =
      st::JoinHorizontal(st::Top, {fixed(w - 2).AlignHorizontal(st::Left).Render(sender),
                                   st::Style().Width(1).AlignHorizontal(st::Right).Render(mark)});
  st::Style subjectStyle = theme->Style(internal::theme::StyleSubtitleRule);
  if (w > 0) subjectStyle.Width(w);
  const std::string subjectLine = subjectStyle.Render(label.Render(quaro::L("Subject")) + " : " + subject);
  return framed(senderLine + "\n" + subjectLine + "\n" + viewport.View());
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::mailcontentreader
