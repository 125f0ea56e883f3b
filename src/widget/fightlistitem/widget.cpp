#include "widget/fightlistitem/widget.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "internal/helper/format.h"
#include "internal/keybind/keybind.h"
#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::fightlistitem {

namespace rt = platform::runtime;
namespace st = platform::style;
namespace theme = velko::theme;
namespace api = core::data::api;

namespace {

std::int64_t saturated(std::int64_t a, std::int64_t b, bool multiply) {
  std::int64_t out = 0;
  const bool overflow = multiply ? __builtin_mul_overflow(a, b, &out) : __builtin_add_overflow(a, b, &out);
  if (!overflow) return out;
  const bool negative = multiply ? (a < 0) != (b < 0) : b < 0;
  return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

}  // namespace

std::int64_t TotalPower(const std::vector<api::FightActorResponse>& actors, std::int64_t amount) {
  std::int64_t sum = 0;
  for (const auto& actor : actors) sum = saturated(sum, actor.Power, false);
  return saturated(sum, amount, true);
}

std::string OpponentsColumn(const std::vector<api::FightActorResponse>& actors,
                            velko::widget::itempager::Widget& pager) {
  std::vector<std::string> lines;
  const auto [first, end] = pager.PageBounds();
  for (int i = first; i < end && i < static_cast<int>(actors.size()); ++i) {
    const auto& actor = actors[static_cast<std::size_t>(i)];
    lines.push_back(fmt::format("{} ({})", actor.Name, actor.Power));
  }
  lines.resize(OpponentsPerPage);
  std::string column;
  for (const auto& line : lines) column += line + "\n";
  return column + pager.Render();
}

std::string SideBySide(const std::string& left, const std::string& right, int width) {
  const auto [leftWidth, rightWidth] = velko::DivideSizeFull(width);
  // Every line is cut to its half: a wrapped date or name would make the row taller than the list
  // reckons with.
  st::Style leftBlock;
  leftBlock.Width(leftWidth).Align(st::Left);
  st::Style rightBlock;
  rightBlock.Width(rightWidth).Align(st::Right);
  return st::JoinHorizontal(st::Top, {leftBlock.Render(st::Truncate(left, leftWidth, "…")),
                                      rightBlock.Render(st::Truncate(right, rightWidth, "…"))});
}

Widget::Widget(Data d)
    : BaseFocusable(this),
      amountSelector(numericalselector::New(MinAmount, MaxAmount, 1)),
      paginator(
          velko::widget::itempager::New(OpponentsPerPage, internal::keybind::PageUp, internal::keybind::PageDown)),
      data(std::move(d)) {
  adoptAmount();
  paginator->SetItemCount(static_cast<int>(data.Actors.size()));
  SetStyle(blurredStyle);
}

// The selector starts at the record's amount (a row rebuilt from its data keeps its amount); a
// composition that cannot be chained is fought once.
void Widget::adoptAmount() {
  amountSelector->SetActive(data.Simple);
  amountSelector->SetValue(data.Simple ? std::clamp(data.Amount, MinAmount, MaxAmount) : 1);
  data.Amount = amountSelector->GetValue();
  recalcTotalPower();
  recalcTotalTime();
}

void Widget::recalcTotalPower() {
  data.TotalPower = TotalPower(data.Actors, data.Amount);
}

void Widget::recalcTotalTime() {
  data.TotalTime = static_cast<double>(data.Amount) * data.Duration.Duration;
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  if (amountSelector->IsActive()) (void)amountSelector->Update(msg);
  (void)paginator->Update(msg);
  data.Amount = amountSelector->GetValue();
  recalcTotalPower();
  recalcTotalTime();
  return {};
}

void Widget::UpdateData(Data d) {
  data = std::move(d);
  adoptAmount();
  paginator->SetItemCount(static_cast<int>(data.Actors.size()));
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 7});
}

std::string Widget::Render() {
  const auto th = velko::GetTheme();
  std::string right = th->Style(theme::StyleName).Render(fmt::format("{}", data.TotalPower));
  right += "\n" + th->Style(theme::StyleHighlight).Bold().Render(internal::helper::HoursDecFormat(data.TotalTime));
  right += "\n\n\n";
  if (amountSelector->IsActive()) right += amountSelector->Render();

  const int width = contentSize.Width;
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
