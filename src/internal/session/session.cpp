/*
 * Keeps the flag in one atomic; TakeExpired reads and clears it in one exchange, so no Expire
 * falling between the two is lost.
 */
#include "internal/session/session.h"

#include <atomic>

namespace internal::session {

namespace {
std::atomic<bool> sessionExpired{false};
}

void Expire() {
  sessionExpired.store(true);
}

bool TakeExpired() {
  return sessionExpired.exchange(false);
}

bool IsExpired() {
  return sessionExpired.load();
}

void Clear() {
  sessionExpired.store(false);
}

}  // namespace internal::session
