#include "widget/mailcontentreader/widget.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "internal/helper/format.h"
#include "internal/helper/list.h"
#include "internal/keybind/keybind.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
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
    text.clear();
    (void)fit();
    wrap();
    return;
  }
  from = mail->SenderName;
  subject = mail->Subject;
  read = mail->IsRead;
  // The same mail fetched again keeps its place; another one starts at its top.
  text = mail->Content;
  (void)fit();
  wrap();
}

void Widget::wrap() {
  if (viewport.Width < 1) {
    viewport.SetContent(text);
    return;
  }
  internal::helper::SetScrollableContent(viewport, viewport.Width, [this](int width) {
    return internal::helper::WrapKeepingAmounts(text, std::max(width, 1));
  });
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(size);
  if (fit()) wrap();
}

bool Widget::fit() {
  const int width = contentSize.Width;
  // A long sender or subject wraps: the text gets the rows the header really leaves, so its last lines
  // can be scrolled to and the scroll arrows stay inside the box.
  const int height = width < 1 ? 0 : std::max(contentSize.Height - st::Height(header(width)), 0);
  if (width == viewport.Width && height == viewport.Height) return false;
  viewport.Width = width;
  viewport.Height = height;
  return true;
}

platform::runtime::Cmd Widget::Update(const platform::runtime::Msg& msg) {
  const auto* key = platform::runtime::As<platform::runtime::KeyMsg>(msg);
  if (key == nullptr) return {};
  if (platform::key::Matches(*key, internal::keybind::Up)) viewport.ScrollUp(1);
  if (platform::key::Matches(*key, internal::keybind::Down)) viewport.ScrollDown(1);
  return {};
}

std::string Widget::header(int w) const {
  const auto theme = velko::GetTheme();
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
  return senderLine + "\n" + subjectLine;
}

int Widget::textLines() const {
  return st::Height(header(contentSize.Width)) + viewport.TotalLineCount();
}

std::string Widget::Render() {
  const auto theme = velko::GetTheme();
  const std::string head = header(contentSize.Width);
  if (viewport.Width >= 1 && viewport.Height >= 1) {
    const std::string view = internal::helper::OverlayScrollArrows(
        viewport.View(), viewport.Width, !viewport.AtTop(), !viewport.AtBottom(), theme->Style(vt::StyleSecondary));
    return framed(head + "\n" + view);
  }
  // No row is left to the text (a long sender or subject takes them): the last header row on show says that
  // more follows.
  std::vector<std::string> lines = internal::helper::SplitLines(head);
  bool more = !text.empty();
  if (contentSize.Height >= 1 && std::cmp_less(contentSize.Height, lines.size())) {
    lines.resize(static_cast<std::size_t>(contentSize.Height));
    more = true;
  }
  std::string shown;
  for (const auto& line : lines) shown += (shown.empty() ? "" : "\n") + line;
  if (more && contentSize.Width >= 1 && contentSize.Height >= 1) {
    shown =
        internal::helper::OverlayScrollArrows(shown, contentSize.Width, false, true, theme->Style(vt::StyleSecondary));
  }
  return framed(shown);
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::mailcontentreader
