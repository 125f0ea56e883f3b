/*
 * Each accepted tick runs onFire, moves the tag on and arms a tick with the new tag, so the tick
 * just handled and any older one no longer match.
 */
#include "internal/ticker/ticker.h"

#include <algorithm>

#include "velko/screen.h"

namespace internal::ticker {

Ticker::Ticker(std::chrono::seconds interval, std::function<void()> onFire)
    : interval_(std::max(interval, std::chrono::seconds(1))), onFire_(std::move(onFire)) {}

platform::runtime::Cmd Ticker::arm() const {
  return velko::TickCmd(interval_, tag_);
}

platform::runtime::Cmd Ticker::Start() const {
  return arm();
}

std::pair<bool, platform::runtime::Cmd> Ticker::Handle(const platform::runtime::Msg& msg) {
  const auto* tick = platform::runtime::As<velko::TickMsg>(msg);
  if (tick == nullptr || tick->Tag != tag_) return {false, {}};
  if (onFire_) onFire_();
  // Moved on only after onFire, and Restart moves it on as well, so a tick armed before either no
  // longer matches.
  ++tag_;
  return {true, arm()};
}

platform::runtime::Cmd Ticker::Restart() {
  ++tag_;
  return arm();
}

Ticker New(std::int64_t intervalSeconds, std::function<void()> onFire) {
  return Ticker(std::chrono::seconds(std::max<std::int64_t>(intervalSeconds, 1)), std::move(onFire));
}

}  // namespace internal::ticker
