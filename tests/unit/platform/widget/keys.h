#pragma once
// Keys and timers for feeding the bare editors in tests.
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/msg.h"
#include "support/keys.h"

namespace platform::widget::testing {

using testsupport::Key;

template <typename W>
runtime::Cmd Press(W& w, const std::vector<std::string>& keys) {
  runtime::Cmd last;
  for (const auto& k : keys) last = w.Update(Key(k));
  return last;
}

// Runs a command and, for a tick request, fires its timer at once.
inline runtime::Msg Fire(const runtime::Cmd& cmd) {
  if (!cmd) return {};
  auto msg = cmd();
  if (const auto* tick = runtime::As<runtime::TickRequestMsg>(msg)) return tick->Fn(runtime::Clock::now());
  return msg;
}

}  // namespace platform::widget::testing
