/*
 * Each Refresh takes a distinct owner id from a process-wide atomic counter, starting at 1; Drop
 * advances the generation, so older results then fail Take.
 */
#include "internal/ticker/refresh.h"

#include <atomic>

namespace internal::ticker {

namespace {

std::atomic<std::uint64_t> owners{0};

}  // namespace

Refresh::Refresh() : owner_(++owners) {}

void Refresh::Drop() {
  ++generation_;
  pending_ = false;
}

bool Refresh::Owns(const platform::runtime::Msg& msg) const {
  const auto* done = platform::runtime::As<RefreshedMsg>(msg);
  return done != nullptr && done->Owner == owner_;
}

}  // namespace internal::ticker
