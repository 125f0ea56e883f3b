#pragma once
// For tests of refreshes that ask on a worker: runs a command as the runtime would, but holds back the
// answers of the refresh it starts, so that a test can change the world or the screen before they
// come back. Header only: a test links internal_ticker.
#include <utility>
#include <vector>

#include "internal/ticker/refresh.h"
#include "platform/runtime/msg.h"

namespace testsupport {

// The worker's message of the refresh that cmd starts (its requests are sent now); empty when cmd starts
// none. Other messages of cmd (ticks, terminal output) are dropped.
inline platform::runtime::Msg HeldRefresh(platform::runtime::Cmd cmd) {
  namespace rt = platform::runtime;
  std::vector<rt::Cmd> cmds{std::move(cmd)};
  while (!cmds.empty()) {
    rt::Cmd next = std::move(cmds.back());
    cmds.pop_back();
    if (!next) continue;
    rt::Msg msg = next();
    if (const auto* batch = rt::As<rt::BatchMsg>(msg)) cmds.insert(cmds.end(), batch->Cmds.begin(), batch->Cmds.end());
    if (rt::As<internal::ticker::RefreshedMsg>(msg) != nullptr) return msg;
  }
  return {};
}

}  // namespace testsupport
