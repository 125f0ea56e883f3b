/*
 * Builds the character header: the HP bar, a centred block of lines about the character and the MP
 * bar, side by side. UpdateData writes the lines and bar values and bumps a version. Resize and
 * UpdateData both call fitLines, which reuses or computes the lines that fit the current size.
 * Render picks one of two layouts of the same three parts depending on whether the header is
 * shorter than its whole height. Measures and fits are kept in small rings keyed by version and
 * size, and Refresh fetches fresh data and passes it to UpdateData.
 */
#include "widget/characterinfo/widget.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "internal/context/context.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"

namespace widget::characterinfo {

namespace st = platform::style;
namespace api = core::data::api;
namespace th = velko::theme;

CharacterInfoData ConvertCharacterInfoResponseToData(const api::CharacterInfoResponse& info, std::int64_t money,
                                                     bool unreadMail) {
  return {info.FirstName, info.LastName, info.RaceName, info.Gender, info.Power, money, unreadMail, info.Stats};
}

// An inspected character carries no power, money or mail, so they are zero and false.
CharacterInfoData ConvertCharacterInspectResponseToData(const api::CharacterInspectResponse& info) {
  return {info.FirstName, info.LastName, info.RaceName, info.Gender, 0, 0, false, info.Stats};
}

Widget::Widget()
    : info(velko::NewSimpleRenderable("")),
      barHp(characterbar::New(quaro::L("HP"), velko::GetTheme()->Color(internal::theme::ColorHP))),
      barMp(characterbar::New(quaro::L("MP"), velko::GetTheme()->Color(internal::theme::ColorMP))) {
  info->Style = st::Style().AlignHorizontal(st::Center);
  info->SizeConstraint = true;
  // Both layouts hold the same three parts; Resize sizes both, so either is ready when Render
  // picks it.
  layout = velko::layout::NewHBoxGrowLayout(1, 1, barHp, info, barMp);
  layout->Align = 0;
  shrunkLayout = velko::layout::NewHBoxGrowFullHeightLayout(1, 1, barHp, info, barMp);
  shrunkLayout->Align = 0;
}

void Widget::UpdateData(const CharacterInfoData& data) {
  const auto theme = velko::GetTheme();
  std::string text = theme->Style(th::StyleTitle).Render(quaro::Format("%s %s", {data.FirstName, data.LastName}));
  text.append("\n").append(
      quaro::Format("%s - %s", {internal::style::RaceStyle(data.RaceName).Render(data.RaceName), data.Gender}));
  text += "\n";
  // A hidden money or power line still leaves its newline, so the mail line keeps its row.
  if (ShowMoney) text += theme->Style(th::StyleText).Render(quaro::Format("%d %c", {data.Money, U'\u01E4'}));
  text += "\n";
  if (ShowPower) text += theme->Style(th::StyleName).Render(quaro::Format("%s : %d", {quaro::L("Power"), data.Power}));
  if (ShowMail) {
    text += "\n";
    text += data.UnreadMail ? theme->Style(th::StyleTitle).Render(quaro::L("You have unread mail"))
                            : theme->Style(th::StyleSecondary).Render(quaro::L("You have no unread mail"));
  }
  lines = std::move(text);
  // The bump comes before fitLines, so the fits of the old lines no longer match.
  ++version;
  fitLines();
  // Only stats coded "hp" or "mp" reach the bars; a bar with no such stat keeps its last values.
  for (const auto& stat : data.Stats) {
    characterbar::Widget* bar = stat.Code == "hp" ? barHp.get() : stat.Code == "mp" ? barMp.get() : nullptr;
    if (!bar) continue;
    bar->MaxValue = stat.MaxValue;
    bar->CurrentValue = stat.Value;
  }
}

std::string Widget::Render() {
  // Looked up at every drawing so that a language switch shows at once.
  barHp->SetTitle(quaro::L("HP"));
  barMp->SetTitle(quaro::L("MP"));
  // Short of its whole height the bars go to one row first, so the lines keep the rows.
  const bool isShrunk = shrunk();
  barHp->OneRow = isShrunk;
  barMp->OneRow = isShrunk;
  return style.Render(isShrunk ? shrunkLayout->Render() : layout->Render());
}

void Widget::Resize(velko::Size s) {
  BaseWidget::Resize(s);
  // The lines are fitted first, so the info holds the text for the new size when the layouts are
  // resized.
  fitLines();
  layout->Resize(contentSize);
  shrunkLayout->Resize(contentSize);
}

int Widget::wholeHeight(int contentWidth) const {
  return std::max(linesHeight(contentWidth), barHp->GetMinSize().Height);
}

bool Widget::shrunk() const {
  // Not shrunk while no height has been given (below one row).
  return contentSize.Height >= 1 && contentSize.Height < wholeHeight(contentSize.Width);
}

int Widget::GetNeededWidth() const {
  // Measured at the first call and again after each UpdateData.
  if (widest < 0 || widestVersion != version) {
    // The name's line: the other lines are short words of the game's own; a name can be any length.
    widest = st::Width(std::string_view(lines).substr(0, lines.find('\n')));
    widestVersion = version;
  }
  // The row of three lays out equal thirds with a blank between them (linesWidth).
  constexpr int gaps = 2;
  // Example: a 20-cell name line and a frame of 2 need 2 + 2 + 60 = 64.
  return style.GetHorizontalFrameSize() + gaps + 3 * widest;
}

int Widget::linesWidth(int contentWidth) const {
  // As the row of three lays them out: equal thirds, the middle one taking what the division leaves.
  const int w = (contentWidth - 2) / 3;
  return contentWidth - 2 - 2 * w;
}

int Widget::linesHeight(int contentWidth) const {
  const int w = linesWidth(contentWidth);
  // A height of -1 marks an empty entry; on a miss the next of the four entries in turn is
  // overwritten.
  for (const LinesMeasure& m : linesMeasures) {
    if (m.height >= 0 && m.version == version && m.width == w) return m.height;
  }
  st::Style measure = info->Style;
  // A width of 0 or less is left unset rather than forced.
  if (w > 0) measure.Width(w);
  LinesMeasure& m = linesMeasures.at(nextLinesMeasure);
  nextLinesMeasure = (nextLinesMeasure + 1) % linesMeasures.size();
  m = LinesMeasure{version, w, st::Height(measure.Render(lines))};
  return m.height;
}

void Widget::fitLines() {
  int found = -1;
  // The last matching entry wins; with none, the next slot in turn is reused.
  for (std::size_t i = 0; i < fits.size(); ++i) {
    const Fit& f = fits.at(i);
    if (f.valid && f.version == version && f.size == contentSize) {
      found = static_cast<int>(i);
    }
  }
  if (found < 0) {
    found = static_cast<int>(nextFit);
    nextFit = (nextFit + 1) % fits.size();
    // When the slot being overwritten is the one the info shows, shownFit is cleared, so the new
    // fit reaches the info.
    if (shownFit == found) shownFit = -1;
    fits.at(static_cast<std::size_t>(found)) = fitTo();
  }
  // Skips SetValue when the info already holds this fit.
  if (found == shownFit) return;
  const Fit& fit = fits.at(static_cast<std::size_t>(found));
  info->SetValue(fit.whole ? lines : fit.kept);
  shownFit = found;
}

Widget::Fit Widget::fitTo() const {
  Fit fit{version, contentSize, true, true, {}};
  const int rows = contentSize.Height;
  // The lines stay whole when not shrunk, or when only the bars lack rows and the lines fit.
  if (!shrunk() || rows >= linesHeight(contentSize.Width)) return fit;
  fit.whole = false;
  // The first lines, each cut to the column so that none wraps into the rows it has not got.
  std::size_t start = 0;
  for (int i = 0; i < rows && start <= lines.size(); ++i) {
    const std::size_t nl = lines.find('\n', start);
    // The last line has no newline, so npos as the length runs it to the end. Example: "A\nBB"
    // with 2 rows keeps "A" and "BB".
    const std::string_view line = std::string_view(lines).substr(start, nl == std::string::npos ? nl : nl - start);
    if (i > 0) fit.kept += '\n';
    fit.kept +=
        linesWidth(contentSize.Width) > 0 ? st::Truncate(line, linesWidth(contentSize.Width), "…") : std::string(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return fit;
}

velko::Size Widget::GetMinSize() const {
  // 30 wide and one row inside the frame.
  return {30, 1 + style.GetVerticalFrameSize()};
}

velko::Size Widget::GetPreferredSize() const {
  // The whole height at the current content width, plus the frame.
  return {45, wholeHeight(contentSize.Width) + style.GetVerticalFrameSize()};
}

velko::Heights Widget::HeightsAt(int width) const {
  const int frame = style.GetVerticalFrameSize();
  // The frame is taken off the width before measuring, clamped at 0.
  const int preferred = wholeHeight(std::max(width - style.GetHorizontalFrameSize(), 0)) + frame;
  return heightsOf(GetMinSize().Height, preferred);
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

bool Refresh(Widget& header, velko::widget::statusmessage::Widget& status) {
  auto info = internal::context::RefreshCharacterInfo(true);
  // On failure nothing is updated and unread mail is not asked for.
  if (!info) {
    status.SetError(info.error());
    return false;
  }
  const bool unreadMail = internal::context::RefreshHaveUnreadMail();
  header.UpdateData(ConvertCharacterInfoResponseToData(info->Info, info->Money, unreadMail));
  return true;
}

}  // namespace widget::characterinfo
