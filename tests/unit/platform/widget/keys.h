#pragma once
// Key messages as the terminal decoder makes them, for feeding widgets in tests.
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/msg.h"
#include "platform/text/text.h"

namespace platform::widget::testing {

// A single character types itself; anything longer ("left", "ctrl+w", "alt+b") is a named key.
inline runtime::KeyMsg Key(std::string_view name) {
  runtime::KeyMsg k;
  k.Text = std::string(name);
  if (text::Graphemes(name).size() == 1) {
    k.Runes = k.Text;
  } else {
    k.Alt = name.starts_with("alt+");
  }
  return k;
}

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
