#pragma once
// Turns the bytes a terminal sends into key presses and pastes.
//
// Kept free of the runtime's types and of C++23 library headers: the fuzzer builds this file on its
// own with an older compiler.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::term {

struct Input {
  enum class Kind { Key, Paste };
  Kind Type = Kind::Key;
  // The key's text as bindings match it ("a", " ", "enter", "ctrl+left", "alt+b"), or the pasted text.
  std::string Text;
  // The characters a printable key types; empty for named keys and alt combinations.
  std::string Runes;
  bool Alt = false;
};

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  // An ESC followed by this much silence is the escape key, not the start of a sequence.
  static constexpr auto EscTimeout = std::chrono::milliseconds(50);
  // A paste whose end marker does not come after this much silence is delivered as it stands.
  static constexpr auto PasteStall = std::chrono::seconds(1);
  // Pasted bytes beyond this are dropped.
  static constexpr std::size_t MaxPaste = std::size_t{1} << 20;

  // Decodes what the bytes complete; a sequence cut off at the end waits for more bytes.
  void Feed(std::string_view bytes, Clock::time_point now, std::vector<Input>& out);
  // Settles what has waited past its deadline (a lone ESC, a cut-off sequence, a stalled paste).
  void Expire(Clock::time_point now, std::vector<Input>& out);
  // When Expire has something to settle, if anything is waiting.
  [[nodiscard]] std::optional<Clock::time_point> Deadline() const;

 private:
  void decode(bool settle, std::vector<Input>& out);
  std::size_t decodeOne(std::string_view s, bool settle, std::vector<Input>& out);
  std::size_t decodeEsc(std::string_view s, bool settle, std::vector<Input>& out);
  void finishPaste(std::vector<Input>& out);

  std::string buf_;
  bool inPaste_ = false;
  std::string paste_;
  Clock::time_point last_{};
};

// Valid UTF-8 of the pasted text with line ends as "\n", tabs as spaces and every other control
// character (C0, DEL, C1) removed: pasted text must never drive the terminal.
std::string CleanPastedText(std::string_view text);

}  // namespace platform::term
