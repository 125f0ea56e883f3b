#pragma once
// A screen's periodic action on top of the one-shot tick: each accepted tick re-arms the next one,
// and a tag tells the ticker's own ticks from stale ones, so one chain at most stays alive.
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/runtime/msg.h"

namespace internal::ticker {

class Ticker {
 public:
  Ticker(std::chrono::seconds interval, std::function<void()> onFire);

  // A tick one interval from now carrying the current tag.
  [[nodiscard]] platform::runtime::Cmd Start() const;
  // A tick of the current tag runs the action, moves the tag on and arms the next tick; anything
  // else is left alone (false, no command).
  std::pair<bool, platform::runtime::Cmd> Handle(const platform::runtime::Msg& msg);
  // Moves the tag on, so that ticks under way are dropped, and arms a new tick.
  platform::runtime::Cmd Restart();

  [[nodiscard]] std::uint64_t Tag() const { return tag_; }
  [[nodiscard]] std::chrono::seconds Interval() const { return interval_; }

 private:
  [[nodiscard]] platform::runtime::Cmd arm() const;

  std::chrono::seconds interval_;
  std::uint64_t tag_ = 0;
  std::function<void()> onFire_;
};

// Interval in whole seconds; below 1 counts as 1, since a zero interval would keep the loop busy.
Ticker New(std::int64_t intervalSeconds, std::function<void()> onFire);

}  // namespace internal::ticker
