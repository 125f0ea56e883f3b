/*
 * Renders one activity row in a list and lets the left and right keys move a chosen index among
 * the durations the activity offers. Update writes Data::DurationIndex, and ChosenDuration and the
 * duration line read it back through clampedIndex, so a stored index out of range never reaches a
 * vector subscript. Render puts the name and description on the left and the skill, an optional
 * cost and the duration on the right.
 */
#include "widget/activitylistitem/widget.h"

#include <algorithm>
#include <utility>

#include "internal/helper/format.h"
#include "internal/keybind/keybind.h"
#include "platform/key/key.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"
#include "widget/listitemcolumns/widget.h"

namespace widget::activitylistitem {

namespace api = core::data::api;
namespace rt = platform::runtime;
namespace st = platform::style;
namespace theme = velko::theme;

namespace {

st::Style themeStyle(theme::StyleID id) {
  return velko::GetTheme()->Style(id);
}

std::int64_t durationCount(const Data& data) {
  return static_cast<std::int64_t>(data.Duration.Durations.size());
}

// The index brought into 0 .. count-1 (0 when there is nothing to choose from).
std::int64_t clampedIndex(const Data& data) {
  // With 3 durations an index of 5 becomes 2 and -1 becomes 0; with none the upper bound is
  // max(-1, 0) = 0, so the result is 0.
  return std::clamp<std::int64_t>(data.DurationIndex, 0, std::max<std::int64_t>(durationCount(data) - 1, 0));
}

std::string durationLine(const Data& data) {
  const auto& durations = data.Duration.Durations;
  if (durations.empty()) return "";
  // A single duration is shown without arrows, since there is nothing to move to.
  if (durations.size() == 1) {
    return themeStyle(theme::StyleText).Render(internal::helper::HoursDecFormat(durations.front().Duration));
  }
  const auto arrow = themeStyle(theme::StyleName);
  // Here there are at least two durations, and the clamped index keeps the subscript in range.
  const double hours = durations[static_cast<std::size_t>(clampedIndex(data))].Duration;
  return arrow.Render("< ") + themeStyle(theme::StyleText).Bold().Render(internal::helper::HoursDecFormat(hours)) +
         arrow.Render(" >");
}

}  // namespace

std::optional<api::DurationResponse> ChosenDuration(const Data& data) {
  const auto& durations = data.Duration.Durations;
  if (durations.empty()) return std::nullopt;
  if (durations.size() == 1) return durations.front();
  return durations[static_cast<std::size_t>(clampedIndex(data))];
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  namespace kb = internal::keybind;
  const auto* key = rt::As<rt::KeyMsg>(msg);
  if (key == nullptr) return {};
  if (platform::key::Matches(*key, kb::Left)) {
    // The step starts from the clamped value, not the raw one: with 3 durations and a stored index
    // of 7, Right gives 2 + 1 = 3, and the clamp below brings that back to 2.
    data.DurationIndex = clampedIndex(data) - 1;
  } else if (platform::key::Matches(*key, kb::Right)) {
    data.DurationIndex = clampedIndex(data) + 1;
  } else {
    return {};
  }
  // Clamping again stops at the ends rather than wrapping: Left at 0 gives -1, which goes back to
  // 0.
  data.DurationIndex = clampedIndex(data);
  return {};
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 6});
}

std::string Widget::Render() {
  const std::string left = listitemcolumns::NameOverDescription(data.Name, data.Description);

  std::string right = themeStyle(theme::StyleSecondary).Render(data.Skill.Name) + "\n\n";
  // Without a price the third line stays empty, so the duration always lands on the fourth line.
  if (data.Price > 0) {
    right += themeStyle(theme::StyleName).Render(quaro::Format("%s : %d%c", {quaro::L("cost"), data.Price, U'\u01E4'}));
  }
  right.append("\n").append(durationLine(data));

  const auto columns = listitemcolumns::Split(contentSize.Width);
  st::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  return frame.Render(st::JoinHorizontal(st::Top, {columns.Left.Render(left), columns.Right.Render(right)}));
}

std::string Widget::FilterValue() const {
  return data.Name + " " + data.Description + " " + data.Skill.Name;
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::activitylistitem
