#include "velko/widget/statusmessage/widget.h"

#include <algorithm>
#include <utility>

#include "velko/screen.h"
#include "velko/shortfall.h"
#include "velko/theme/theme.h"

namespace velko::widget::statusmessage {

platform::runtime::Cmd Widget::Init() {
  Reset();
  return {};
}

void Widget::SetMessage(std::string m, MessageType kind) {
  message = std::move(m);
  messageType = kind;
  updateStyle();
  measured.reset();
}

void Widget::SetError(std::string_view errorText) {
  SetMessage(std::string(errorText), MessageError);
}

void Widget::Reset() {
  SetMessage("", MessageNone);
}

std::string Widget::Render() {
  std::string text;
  if (!message.empty()) {
    platform::style::Style s = messageStyle;
    s.Width(contentSize.Width);
    // A message wraps in the rows it gets and is cut there with "…": it never makes the screen taller.
    text = s.Render(contentSize.Height > 0 && contentSize.Width > 0
                        ? platform::style::FitRows(message, contentSize.Width, contentSize.Height)
                        : message);
  }
  // It keeps the rows it was given, so what stands below it stays put when a message comes or goes.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (lines < contentSize.Height) text.append(static_cast<std::size_t>(contentSize.Height - lines), '\n');
  if (layout::detail::RecordShortfalls) {
    layout::detail::StatusBlankRows += message.empty() ? std::max(contentSize.Height, 1) : 0;
    if (!message.empty()) layout::detail::StatusShown.push_back(message);
    if (!message.empty() && contentSize.Width > 0) {
      platform::style::Style whole = messageStyle;
      whole.Width(contentSize.Width);
      layout::detail::NoteText(*this, contentSize.Height, GetRenderSize(message, whole).Height);
    }
  }
  return text;
}

Size Widget::GetMinSize() const {
  return minSize;
}

Size Widget::GetPreferredSize() const {
  if (!measured || measuredWidth != contentSize.Width || measuredMin != minSize) {
    measured = measure(contentSize.Width);
    measuredWidth = contentSize.Width;
    measuredMin = minSize;
  }
  return *measured;
}

Heights Widget::HeightsAt(int width) const {
  const int inner = std::max(width - style.GetHorizontalFrameSize(), 0);
  const int preferred = (inner == contentSize.Width ? GetPreferredSize() : measure(inner)).Height;
  return heightsOf(GetMinSize().Height, preferred);
}

Size Widget::measure(int width) const {
  const Size whole{platform::style::Width(messageStyle.Render(message)), platform::style::Height(message)};
  if (width < 1 || message.empty()) {
    return Size{std::max(whole.Width, minSize.Width), std::max(whole.Height, minSize.Height)};
  }
  // Wrapped as Render wraps it at this width: the rows asked are the rows it draws.
  platform::style::Style s = messageStyle;
  s.Width(width);
  const int rows = platform::style::Height(s.Render(platform::style::FitRows(message, width, 0)));
  return Size{std::max(whole.Width, minSize.Width), std::max(rows, minSize.Height)};
}

void Widget::updateStyle() {
  theme::StyleID id = 0;
  switch (messageType) {
    case MessageError:
      id = theme::StyleStatusError;
      break;
    case MessageSuccess:
      id = theme::StyleStatusSuccess;
      break;
    case MessageWarning:
      id = theme::StyleStatusWarning;
      break;
    case MessageInfo:
      id = theme::StyleStatusInfo;
      break;
    case MessageNone:
      id = theme::StyleStatusNeutral;
      break;
    default:
      return;
  }
  messageStyle = GetTheme()->Style(id);
}

std::shared_ptr<Widget> New() {
  auto w = std::make_shared<Widget>();
  // The line draws no frame, so it keeps every cell of its width: a centred message sits in the middle.
  w->SetStyle(platform::style::Style());
  return w;
}

}  // namespace velko::widget::statusmessage
