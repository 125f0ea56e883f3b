/*
 * Draws one fight-history row. On the left is fightlistitem's paged column of opponents; on the
 * right are the total power, the repeat count and the resolution date, and
 * fightlistitem::SideBySide joins the two sides. Apart from the record, the only state is the
 * opponent pager. TotalPower is recomputed whenever a record is set, and Update only passes keys
 * on to the pager.
 */
#include "widget/fighthistorylistitem/widget.h"

#include <utility>

#include <fmt/format.h>

#include "internal/config/config.h"
#include "internal/keybind/keybind.h"
#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"
#include "widget/fightlistitem/widget.h"

namespace widget::fighthistorylistitem {

namespace rt = platform::runtime;
namespace st = platform::style;
namespace theme = velko::theme;

Widget::Widget(Data d)
    : BaseItem(std::move(d)),
      paginator(velko::widget::itempager::New(OpponentsPerPage, internal::keybind::Left, internal::keybind::Right)) {
  recalcTotalPower();
  paginator->SetItemCount(static_cast<int>(data.Composition.Actors.size()));
}

void Widget::recalcTotalPower() {
  // An Amount of 1 or less counts as a single fight: power 120 fought 3 times gives 360, and
  // fought 0 times gives 120.
  data.TotalPower = fightlistitem::TotalPower(data.Composition.Actors, data.Amount > 1 ? data.Amount : 1);
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  // Returns the pager's command as it is, unlike the offered-fight row, which discards it.
  return paginator->Update(msg);
}

void Widget::UpdateData(Data d) {
  BaseItem::UpdateData(std::move(d));
  recalcTotalPower();
  paginator->SetItemCount(static_cast<int>(data.Composition.Actors.size()));
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 7});
}

std::string Widget::Render() {
  const auto th = velko::GetTheme();
  std::string right = th->Style(theme::StyleName).Render(fmt::format("{}", data.TotalPower)) + "\n";
  // With an Amount of 1 or less this line stays empty, so the date still lands on the same row.
  if (data.Amount > 1) right += th->Style(theme::StyleTitle).Render(fmt::format("x{}", data.Amount));
  const int width = contentSize.Width;
  const st::Style dateStyle = th->Style(theme::StyleHighlight).Bold();
  const std::string when = internal::config::FormatDateTime(data.ResolvedTimestamp.Seconds);
  // A date and time wider than the row go on two lines rather than lose their digits to "…".
  const std::size_t gap = when.find(' ');
  // Both branches end on the fifth line, level with the pager line: either the whole date after
  // three newlines, or the part before the first space after two newlines and the rest on the line
  // below.
  if (st::Width(when) > width && gap != std::string::npos) {
    right += "\n\n" + dateStyle.Render(when.substr(0, gap)) + "\n" + dateStyle.Render(when.substr(gap + 1));
  } else {
    right += "\n\n\n" + dateStyle.Render(when);
  }

  st::Style frame = style;
  // The height comes from contentSize, which Resize fixed at 7.
  frame.Width(width).Height(contentSize.Height);
  return frame.Render(
      fightlistitem::SideBySide(fightlistitem::OpponentsColumn(data.Composition.Actors, *paginator), right, width));
}

std::string Widget::FilterValue() const {
  std::string out;
  // The names are joined with no separator.
  for (const auto& actor : data.Composition.Actors) out += actor.Name;
  return out;
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::fighthistorylistitem
