/*
 * Provides one offered-fight row, plus the helpers the fight-history row reuses: TotalPower,
 * OpponentsColumn and SideBySide. The row keeps its record and an amount selector in step.
 * adoptAmount pushes the record's amount into the selector whenever a record arrives, and Update
 * reads the selector's value back after each message. Both recompute TotalPower and TotalTime from
 * that amount. The selector is active only for Simple compositions; otherwise the amount stays at
 * 1 and the selector is neither updated nor drawn.
 */
#include "widget/fightlistitem/widget.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "internal/helper/format.h"
#include "internal/helper/number.h"
#include "internal/keybind/keybind.h"
#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::fightlistitem {

namespace rt = platform::runtime;
namespace st = platform::style;
namespace theme = velko::theme;
namespace api = core::data::api;

std::int64_t TotalPower(const std::vector<api::FightActorResponse>& actors, std::int64_t amount) {
  std::int64_t sum = 0;
  // Adds and then multiplies with saturation: powers 50 and 70 with an amount of 3 give 360.
  for (const auto& actor : actors) sum = internal::helper::SaturatedAdd(sum, actor.Power);
  return internal::helper::SaturatedMul(sum, amount);
}

std::vector<std::vector<st::Piece>> OpponentsColumn(const std::vector<api::FightActorResponse>& actors,
                                                    velko::widget::itempager::Widget& pager) {
  std::vector<std::vector<st::Piece>> lines;
  const auto [first, end] = pager.PageBounds();
  // Also bounded by actors.size(), so a page range larger than the list cannot index past its end.
  for (int i = first; i < end && i < static_cast<int>(actors.size()); ++i) {
    const auto& actor = actors[static_cast<std::size_t>(i)];
    lines.push_back({{.text = actor.Name, .cut = true}, {.text = fmt::format(" ({})", actor.Power)}});
  }
  // Exactly four opponent lines, padded with empty ones, so the pager always lands on the fifth
  // line.
  lines.resize(OpponentsPerPage);
  // The pager's dots give way to what stands beside them (a date, the amount); the keys still page.
  lines.push_back({{.text = pager.Render(), .drop = 1}});
  return lines;
}

std::string SideBySide(const std::vector<std::vector<st::Piece>>& left, const std::string& right, int width) {
  std::vector<std::string> rightLines;
  std::size_t start = 0;
  // Splits right at each newline, keeping empty lines: "a\n\nb" gives "a", "" and "b", and a
  // trailing newline gives an empty last line.
  for (;;) {
    const std::size_t nl = right.find('\n', start);
    rightLines.push_back(right.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  // The right line (a power, a time, a date, the amount) is shown whole; the names give way.
  std::string out;
  // Runs to the longer side; the missing lines of the shorter side are empty.
  for (std::size_t i = 0; i < std::max(left.size(), rightLines.size()); ++i) {
    std::vector<st::Piece> line = i < left.size() ? left[i] : std::vector<st::Piece>{};
    line.push_back({.text = i < rightLines.size() ? rightLines[i] : std::string{}, .right = true});
    if (i > 0) out += '\n';
    out += st::FitLine(line, width);
  }
  return out;
}

Widget::Widget(Data d)
    : BaseItem(std::move(d)),
      amountSelector(numericalselector::New(MinAmount, MaxAmount, 1)),
      paginator(
          velko::widget::itempager::New(OpponentsPerPage, internal::keybind::PageUp, internal::keybind::PageDown)) {
  adoptAmount();
  paginator->SetItemCount(static_cast<int>(data.Actors.size()));
}

// The selector starts at the record's amount (a row rebuilt from its data keeps its amount); a
// composition that cannot be chained is fought once.
void Widget::adoptAmount() {
  amountSelector->SetActive(data.Simple);
  // A Simple record's amount of 250 becomes 100 and 0 becomes 1; a record that is not Simple gets
  // 1.
  amountSelector->SetValue(data.Simple ? std::clamp(data.Amount, MinAmount, MaxAmount) : 1);
  // Reads the value back, so the record holds whatever the selector accepted.
  data.Amount = amountSelector->GetValue();
  recalcTotalPower();
  recalcTotalTime();
}

void Widget::recalcTotalPower() {
  data.TotalPower = TotalPower(data.Actors, data.Amount);
}

void Widget::recalcTotalTime() {
  // Three fights of 0.5 hours give 1.5.
  data.TotalTime = static_cast<double>(data.Amount) * data.Duration.Duration;
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  // An inactive selector gets no keys, so a composition that is not Simple stays at 1.
  if (amountSelector->IsActive()) (void)amountSelector->Update(msg);
  (void)paginator->Update(msg);
  data.Amount = amountSelector->GetValue();
  recalcTotalPower();
  recalcTotalTime();
  return {};
}

void Widget::UpdateData(Data d) {
  BaseItem::UpdateData(std::move(d));
  adoptAmount();
  paginator->SetItemCount(static_cast<int>(data.Actors.size()));
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 7});
}

std::string Widget::Render() {
  const auto th = velko::GetTheme();
  std::string right = th->Style(theme::StyleName).Render(fmt::format("{}", data.TotalPower));
  right.append("\n").append(
      th->Style(theme::StyleHighlight).Bold().Render(internal::helper::HoursDecFormat(data.TotalTime)));
  // The three newlines put the selector on the fifth line, beside the pager line; that line stays
  // empty when the composition is not Simple.
  right += "\n\n\n";
  if (amountSelector->IsActive()) right += amountSelector->Render();

  const int width = contentSize.Width;
  // Sizes a copy, so the widget's own style is left unchanged.
  st::Style frame = style;
  frame.Width(width).Height(contentSize.Height);
  return frame.Render(SideBySide(OpponentsColumn(data.Actors, *paginator), right, width));
}

std::string Widget::FilterValue() const {
  std::string out;
  for (const auto& actor : data.Actors) out += actor.Name;
  return out;
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::fightlistitem
