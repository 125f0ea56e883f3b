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

namespace {

// A message from outside can be any length: it is measured as far as any screen could show it, in cells and rows of
// a bound of its own. What is cut still measures as larger than the bound.
constexpr int ShownBound = 1000;

Size measureShown(std::string_view text, const platform::style::Style& style, int width) {
  std::string cut;
  const std::string_view shown =
      platform::style::CutToShown(text, width > 0 ? width : ShownBound, ShownBound, cut) ? std::string_view(cut) : text;
  const std::string drawn = style.Render(shown);
  return Size{platform::style::Width(drawn), platform::style::Height(drawn)};
}

}  // namespace

Size Widget::measure(int width) const {
  const Size whole = measureShown(message, messageStyle, 0);
  if (width < 1 || message.empty()) {
    return Size{std::max(whole.Width, minSize.Width), std::max(whole.Height, minSize.Height)};
  }
  platform::style::Style s = messageStyle;
  s.Width(width);
  return Size{std::max(whole.Width, minSize.Width), std::max(measureShown(message, s, width).Height, minSize.Height)};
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
