/*
 * Implements the panel that the summaries share, while subclasses supply content(), lineCount()
 * and contentWidth(). The viewport is filled again from content() on every Render and on any
 * resize that changes the size. Render draws the themed subtitle rule with the localized title
 * above the viewport and overlays scroll arrows, whose style follows focus. Sizes come from the
 * subclass's line count and width, plus the frame and the rule's height.
 */
#include "widget/summarypanel/panel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "internal/helper/list.h"
#include "internal/keybind/keybind.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::summarypanel {

namespace style = platform::style;
namespace theme = velko::theme;

namespace {

platform::style::Style themeStyle(theme::StyleID id) {
  return velko::GetTheme()->Style(id);
}

}  // namespace

Panel::Panel(std::string t) : BaseFocusable(this), title(std::move(t)) {
  // Without this the arrow style would stay empty until the first focus change, since only OnFocus
  // and OnBlur set it.
  OnBlur();
}

void Panel::GotoTop() {
  viewport.GotoTop();
}

platform::runtime::Cmd Panel::Update(const platform::runtime::Msg& msg) {
  const auto* key = platform::runtime::As<platform::runtime::KeyMsg>(msg);
  if (key == nullptr) return {};
  if (platform::key::Matches(*key, internal::keybind::Up)) {
    viewport.ScrollUp(1);
  } else if (platform::key::Matches(*key, internal::keybind::Down)) {
    viewport.ScrollDown(1);
  }
  return {};
}

void Panel::OnFocus() {
  BaseFocusable::OnFocus();
  arrowStyle = themeStyle(theme::StyleText);
}

void Panel::OnBlur() {
  BaseFocusable::OnBlur();
  arrowStyle = themeStyle(theme::StyleSecondary);
}

void Panel::Resize(velko::Size s) {
  const velko::Size previous = size;
  BaseWidget::Resize(s);
  viewport.Width = contentSize.Width;
  // The rule's drawn height comes off the content height, clamped at 0, so a panel shorter than
  // its title gets an empty viewport instead of a negative height.
  viewport.Height =
      std::max(contentSize.Height - style::Height(themeStyle(internal::theme::StyleSubtitleRule).Render(" ")), 0);
  // Rewraps only when the size really changed; Render refreshes in any case.
  if (previous != s) refresh();
}

velko::Size Panel::GetPreferredSize() const {
  const int rule = style::Height(themeStyle(internal::theme::StyleSubtitleRule).Render(" "));
  const int held = style.GetVerticalFrameSize() + rule + std::max(lineCount(), 1);
  return velko::Size{30, std::max(held, GetMinSize().Height)};
}

int Panel::GetNeededWidth() const {
  return style.GetHorizontalFrameSize() + std::max(style::Width(quaro::L(title)), contentWidth());
}

void Panel::refresh() {
  internal::helper::SetScrollableContent(viewport, contentSize.Width, content());
}

std::string Panel::renderViewport() const {
  const std::string view = viewport.View();
  if (viewport.Width < 1 || viewport.Height < 1) return view;
  // The offset at which the last line is on screen; e.g. 12 lines in a 5-row viewport without a
  // frame give 7, so the down arrow shows while YOffset is below 7.
  const int bottom = std::max(viewport.TotalLineCount() - viewport.Height + viewport.Style.GetVerticalFrameSize(), 0);
  return internal::helper::OverlayScrollArrows(view, viewport.Width, viewport.YOffset > 0, viewport.YOffset < bottom,
                                               arrowStyle);
}

std::string Panel::Render() {
  refresh();
  style::Style titleStyle = themeStyle(internal::theme::StyleSubtitleRule);
  titleStyle.Width(contentSize.Width);
  style::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  // A title wider than the panel ends in "…": wrapped, it would push the panel a row past its height.
  std::string heading = quaro::L(title);
  if (contentSize.Width > 0) heading = style::Truncate(heading, contentSize.Width, "…");
  return frame.Render(style::JoinVertical(style::Left, {titleStyle.Render(heading), renderViewport()}));
}

}  // namespace widget::summarypanel
