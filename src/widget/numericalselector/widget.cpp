/*
 * Holds an int64 amount and changes it on four keys. Left and right move by step; their shifted
 * forms jump through Prev10Inc and Next10Inc. Each result is clamped only to the bound it moves
 * toward. Saturated arithmetic keeps a large step from overflowing before the clamp.
 */
#include "widget/numericalselector/widget.h"

#include <algorithm>

#include <fmt/format.h>

#include "internal/helper/format.h"
#include "internal/helper/number.h"
#include "internal/keybind/keybind.h"
#include "platform/key/key.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::numericalselector {

namespace rt = platform::runtime;

using internal::helper::SaturatedAdd;
using internal::helper::SaturatedSub;

// The value starts at the minimum.
Widget::Widget(std::int64_t minValue, std::int64_t maxValue, std::int64_t step)
    : value(minValue), minValue(minValue), maxValue(maxValue), step(step) {}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  namespace kb = internal::keybind;
  const auto* key = rt::As<rt::KeyMsg>(msg);
  if (key == nullptr) return {};
  if (platform::key::Matches(*key, kb::Left)) {
    // Example: min 1, step 5, value 3 gives 3 - 5 = -2, which is raised to 1.
    value = std::max(SaturatedSub(value, step), minValue);
  } else if (platform::key::Matches(*key, kb::ShiftLeft)) {
    value = std::max(internal::helper::Prev10Inc(value), minValue);
  } else if (platform::key::Matches(*key, kb::Right)) {
    // A value set above maxValue through SetValue drops to maxValue on the next right key.
    value = std::min(SaturatedAdd(value, step), maxValue);
  } else if (platform::key::Matches(*key, kb::ShiftRight)) {
    value = std::min(internal::helper::Next10Inc(value), maxValue);
  }
  return {};
}

// Only the arrows and the bold number are drawn; the widget's size and style play no part.
std::string Widget::Render() {
  const auto theme = velko::GetTheme();
  const auto arrow = theme->Style(velko::theme::StyleName);
  return fmt::format("{} {} {}", arrow.Render("<"),
                     theme->Style(velko::theme::StyleText).Bold().Render(fmt::format("{}", value)), arrow.Render(">"));
}

std::shared_ptr<Widget> New(std::int64_t minValue, std::int64_t maxValue, std::int64_t step) {
  return std::make_shared<Widget>(minValue, maxValue, step);
}

}  // namespace widget::numericalselector
