/*
 * Matches a key message's text against a binding's keys; MatchesMsg first narrows any message to a
 * key message.
 */
#include "platform/key/key.h"

#include <algorithm>

namespace platform::key {

bool Matches(const runtime::KeyMsg& msg, const Binding& binding) {
  if (!binding.IsEnabled()) return false;
  // Exact string comparison, so letter case counts.
  return std::ranges::find(binding.Keys, msg.Text) != binding.Keys.end();
}

bool MatchesMsg(const runtime::Msg& msg, const Binding& binding) {
  const auto* k = runtime::As<runtime::KeyMsg>(msg);
  return k != nullptr && Matches(*k, binding);
}

}  // namespace platform::key
