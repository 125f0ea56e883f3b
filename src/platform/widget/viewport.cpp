/*
 * Holds lines of text behind a shared pointer and shows the window of them that starts at YOffset.
 * SetContent splits a string into lines and hands them to SetLines, which moves the offset only
 * when it now lies past the bottom. Every scroll call goes through SetYOffset, which clamps to
 * 0..MaxYOffset. Update maps keys to those scroll calls, and View renders the window padded to the
 * inner size and framed by Style.
 */
#include "platform/widget/viewport.h"

#include <algorithm>
#include <utility>

namespace platform::widget {

ViewportKeyMap DefaultViewportKeyMap() {
  return {
      .PageDown = {.Keys = {"pgdown", "f", " "}, .HelpText = {"f/pgdn", "page down"}},
      .PageUp = {.Keys = {"pgup", "b"}, .HelpText = {"b/pgup", "page up"}},
      .HalfPageUp = {.Keys = {"ctrl+u", "u"}, .HelpText = {"u", "½ page up"}},
      .HalfPageDown = {.Keys = {"ctrl+d", "d"}, .HelpText = {"d", "½ page down"}},
      .Up = {.Keys = {"up", "k"}, .HelpText = {"↑/k", "up"}},
      .Down = {.Keys = {"down", "j"}, .HelpText = {"↓/j", "down"}},
  };
}

int Viewport::innerWidth() const {
  // The frame comes out of the outer size; a frame wider than Width leaves 0 rather than a
  // negative width.
  return std::max(0, Width - Style.GetHorizontalFrameSize());
}

int Viewport::innerHeight() const {
  return std::max(0, Height - Style.GetVerticalFrameSize());
}

// Splits on '\n' and drops one trailing '\r' per line, so "a\r\nb\n" gives "a", "b" and a last
// empty line; an empty string gives one empty line.
void Viewport::SetContent(std::string_view content) {
  auto lines = std::make_shared<std::vector<std::string>>();
  std::size_t start = 0;
  while (true) {
    auto nl = content.find('\n', start);
    auto line = content.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines->emplace_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  SetLines(std::move(lines));
}

void Viewport::SetLines(std::shared_ptr<const std::vector<std::string>> lines) {
  lines_ = std::move(lines);
  if (YOffset > MaxYOffset()) GotoBottom();
}

int Viewport::MaxYOffset() const {
  return std::max(0, TotalLineCount() - innerHeight());
}

int Viewport::VisibleLineCount() const {
  int off = std::clamp(YOffset, 0, MaxYOffset());
  return std::clamp(TotalLineCount() - off, 0, innerHeight());
}

void Viewport::SetYOffset(int n) {
  YOffset = std::clamp(n, 0, MaxYOffset());
}

double Viewport::ScrollPercent() const {
  int max = MaxYOffset();
  // Content that fits entirely counts as scrolled to the end.
  if (max == 0) return 1.0;
  return std::clamp(static_cast<double>(YOffset) / max, 0.0, 1.0);
}

void Viewport::ScrollUp(int n) {
  if (n > 0) SetYOffset(YOffset - std::min(n, YOffset));
}

void Viewport::ScrollDown(int n) {
  // The step is capped at MaxYOffset before it is added, and SetYOffset clamps the sum.
  if (n > 0) SetYOffset(YOffset + std::min(n, MaxYOffset()));
}

void Viewport::HalfPageUp() {
  ScrollUp(innerHeight() / 2);
}

void Viewport::HalfPageDown() {
  ScrollDown(innerHeight() / 2);
}

void Viewport::PageUp() {
  ScrollUp(innerHeight());
}

void Viewport::PageDown() {
  ScrollDown(innerHeight());
}

void Viewport::GotoTop() {
  YOffset = 0;
}

void Viewport::GotoBottom() {
  YOffset = MaxYOffset();
}

// Checks run in this order and the first matching binding wins, so a key bound both to page down
// and to down only pages down; messages that are not keys are ignored.
runtime::Cmd Viewport::Update(const runtime::Msg& msg) {
  const auto* k = runtime::As<runtime::KeyMsg>(msg);
  if (k == nullptr) return {};
  if (key::Matches(*k, KeyMap.PageDown)) {
    PageDown();
  } else if (key::Matches(*k, KeyMap.PageUp)) {
    PageUp();
  } else if (key::Matches(*k, KeyMap.HalfPageDown)) {
    HalfPageDown();
  } else if (key::Matches(*k, KeyMap.HalfPageUp)) {
    HalfPageUp();
  } else if (key::Matches(*k, KeyMap.Down)) {
    ScrollDown(1);
  } else if (key::Matches(*k, KeyMap.Up)) {
    ScrollUp(1);
  }
  return {};
}

std::string Viewport::View() const {
  if (Width < 1 || Height < 1) return "";
  int w = innerWidth();
  int h = innerHeight();
  // Clamped here as well because YOffset is a public field and may have been set past the bottom
  // directly.
  int off = std::clamp(YOffset, 0, MaxYOffset());
  std::string body;
  for (int row = 0; row < h; ++row) {
    if (row > 0) body += '\n';
    int i = off + row;
    std::string line = i < TotalLineCount() ? style::Truncate((*lines_)[static_cast<std::size_t>(i)], w) : "";
    int pad = w - style::Width(line);
    body += line;
    if (pad > 0) body.append(static_cast<std::size_t>(pad), ' ');
  }
  auto s = Style;
  // The style gets the inner size plus its padding, and MaxWidth/MaxHeight keep the framed result
  // within the outer size.
  return s.Width(w + s.GetHorizontalPadding())
      .Height(h + s.GetVerticalPadding())
      .MaxWidth(Width)
      .MaxHeight(Height)
      .Render(body);
}

}  // namespace platform::widget
