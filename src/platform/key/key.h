#pragma once
// Key bindings: the keys of one action, its help text and whether it is enabled.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/msg.h"

namespace platform::key {

struct Help {
  std::string Key;   // the key as the help shows it ("↑/k")
  std::string Desc;  // what it does
};

struct Binding {
  std::vector<std::string> Keys;
  Help HelpText;
  bool Enabled = true;

  [[nodiscard]] bool IsEnabled() const { return Enabled && !Keys.empty(); }
  void SetEnabled(bool enabled) { Enabled = enabled; }
  void SetKeys(std::vector<std::string> keys) { Keys = std::move(keys); }
  void SetHelp(std::string key, std::string desc) { HelpText = {std::move(key), std::move(desc)}; }
  [[nodiscard]] const Help& GetHelp() const { return HelpText; }
};

// A binding of these keys, without help text.
inline Binding Keys(std::vector<std::string> keys) {
  Binding b;
  b.Keys = std::move(keys);
  return b;
}

// A key message matches a binding when the binding is enabled and the key's text is one of its keys.
bool Matches(const runtime::KeyMsg& msg, const Binding& binding);

template <typename... B>
bool Matches(const runtime::KeyMsg& msg, const Binding& first, const B&... rest) {
  return Matches(msg, first) || (Matches(msg, rest) || ...);
}

// Same for any message: only key messages can match.
bool MatchesMsg(const runtime::Msg& msg, const Binding& binding);

}  // namespace platform::key
