#pragma once
// Key messages as the terminal decoder makes them, from a key's name, for tests that feed keys to widgets,
// screens or the screen manager.
#include <string>
#include <string_view>

#include "platform/runtime/msg.h"

namespace testsupport {

// Bytes in the UTF-8 sequence that starts with byte c (1 for a stray byte).
inline std::size_t Utf8Length(unsigned char c) {
  if (c >= 0xf0) return 4;
  if (c >= 0xe0) return 3;
  if (c >= 0xc0) return 2;
  return 1;
}

// "enter", "ctrl+s", "alt+b", "a", " ", "é": one character types itself (its rune); a name is no rune, and
// "alt+..." carries the alt flag, as the decoder sets them.
inline platform::runtime::KeyMsg Key(std::string_view name) {
  platform::runtime::KeyMsg key;
  key.Text = std::string(name);
  if (!name.empty() && Utf8Length(static_cast<unsigned char>(name[0])) == name.size()) {
    key.Runes = key.Text;
  } else {
    key.Alt = name.starts_with("alt+");
  }
  return key;
}

}  // namespace testsupport
