/*
 * Fetches the character's active script and draws it as a framed panel: a heading, then the name
 * and description in a left column and the author or visibility in a right one. UpdateData
 * replaces the data and bumps a version. view draws the panel once and keeps that drawing until
 * the version, size, style, language, theme or colour profile changes, so Render and
 * GetPreferredSize share one drawing per frame. HeightsAt measures other widths afresh without
 * touching the kept drawing.
 */
#include "widget/characteractivescript/widget.h"

#include <algorithm>

#include "core/request/request.h"
#include "internal/helper/list.h"
#include "internal/helper/request.h"
#include "internal/theme/theme.h"
#include "platform/style/lines.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::characteractivescript {

namespace api = core::data::api;
namespace theme = velko::theme;
using platform::style::Style;

namespace {

Style themeStyle(theme::StyleID id) {
  return velko::GetTheme()->Style(id);
}

}  // namespace

Widget::Widget() = default;

void Widget::UpdateData() {
  // A failed fetch clears only the ID and leaves the other fields as they were; content reads the
  // empty ID as no active script.
  auto script = internal::helper::FetchSuccess(core::request::ScriptGetActive());
  if (script) {
    data = std::move(*script);
  } else {
    data.ID.clear();
  }
  // Bumped on failure too, so a panel that just lost its script is drawn again.
  ++version;
}

const std::string& Widget::view() const {
  std::shared_ptr<const void> currentTheme = velko::GetTheme();
  const platform::style::Profile profile = platform::style::ColorProfile();
  std::string language = quaro::GetCurrentLanguage();
  // Every input of the drawing must match; the returned reference stays valid only until a later
  // call draws again.
  if (drawn.valid && drawn.version == version && drawn.size == size && drawn.theme == currentTheme &&
      drawn.profile == profile && drawn.language == language && drawn.style == style) {
    return drawn.text;
  }
  // The keys are recorded first; whole and text are filled in below.
  drawn = Drawn{version, size, style, std::move(language), std::move(currentTheme), profile, {}, 0, true};
  const std::string whole = content(contentSize.Width);
  // The whole panel's rows at the full width, frame included, are kept for GetPreferredSize even
  // when the drawing below is cut.
  drawn.whole = platform::style::Height(whole) + style.GetVerticalFrameSize();
  Style frame = style;
  frame.Width(contentSize.Width);
  const int rows = contentSize.Height;
  // With no height yet (rows below 1), or room for every line, the panel is drawn whole: for
  // example, 6 content rows and a 4-line content show all 4 lines.
  if (rows < 1 || platform::style::Height(whole) <= rows) {
    drawn.text = frame.Render(whole);
    return drawn.text;
  }
  // Short of rows, the description's last lines go and the last line left says there is more; the columns leave
  // their last cell to the mark.
  const std::string cut = platform::style::FirstLines(content(std::max(contentSize.Width - 1, 1)), rows);
  drawn.text = frame.Render(
      internal::helper::OverlayScrollArrows(cut, contentSize.Width, false, true, themeStyle(theme::StyleSecondary)));
  return drawn.text;
}

std::string Widget::content(int columnsWidth) const {
  // The heading always spans the full content width, while the columns use columnsWidth, which
  // view narrows by one when the panel is cut.
  const int width = contentSize.Width;
  // The heading shows whether or not a script is active, like every panel's.
  const std::string heading =
      themeStyle(internal::theme::StyleSubtitleRule).Width(width).Render(quaro::L("Active script"));
  if (data.ID.empty()) {
    return platform::style::JoinVertical(
        platform::style::Left,
        {heading, themeStyle(theme::StyleSecondary).Render(quaro::L("No active script selected"))});
  }
  const std::string left = themeStyle(theme::StyleTitle).Render(data.Name) + "\n" +
                           themeStyle(theme::StyleSecondary).Render(data.Description);
  std::string owner;
  // A script the player cannot edit names its author, and an empty author name reads as a deleted
  // user; an editable one shows whether it is private or public.
  if (!data.IsEditable) {
    owner = quaro::Lf("Author : %s", {data.AuthorName.empty() ? quaro::L("deleted user") : data.AuthorName});
  } else {
    owner = quaro::L(data.IsPrivate ? "Private" : "Public");
  }
  // DivideSizeFull splits the width between the two columns; the right one is aligned right, so
  // the owner sits at the panel's edge.
  const auto [leftWidth, rightWidth] = velko::DivideSizeFull(columnsWidth);
  Style leftBlock;
  leftBlock.Width(leftWidth).Align(platform::style::Left);
  Style rightBlock;
  rightBlock.Width(rightWidth).Align(platform::style::Right);
  const std::string columns = platform::style::JoinHorizontal(
      platform::style::Top,
      {leftBlock.Render(left), rightBlock.Render(themeStyle(theme::StyleSecondary).Render(owner))});
  return platform::style::JoinVertical(platform::style::Left, {heading, columns});
}

std::string Widget::Render() {
  return view();
}

velko::Size Widget::GetMinSize() const {
  // The frame, the heading and the script's name (or that none is active): a long description never raises it.
  const int heading = platform::style::Height(themeStyle(internal::theme::StyleSubtitleRule).Render(" "));
  return velko::Size{30, style.GetVerticalFrameSize() + heading + 1};
}

velko::Size Widget::GetPreferredSize() const {
  (void)view();
  return velko::Size{45, std::max(drawn.whole, GetMinSize().Height)};
}

velko::Heights Widget::HeightsAt(int width) const {
  // At its current width the base answer stands; any other width is measured by drawing the
  // content there, apart from the kept drawing.
  if (width == size.Width) return Renderable::HeightsAt(width);
  const int min = GetMinSize().Height;
  const int whole = platform::style::Height(content(std::max(width - style.GetHorizontalFrameSize(), 0))) +
                    style.GetVerticalFrameSize();
  // The whole height is never reported below the minimum.
  return heightsOf(min, std::max(whole, min));
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::characteractivescript
