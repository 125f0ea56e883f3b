#pragma once

// Waiting for what a test observes, never for a fixed time: the condition is asked again until it
// holds or the deadline (far beyond what a slow, sanitized run needs) has passed.
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// True once done() is; false when the deadline came first.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace testsupport
