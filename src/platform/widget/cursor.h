#pragma once
// The blinking cursor shared by the text input and the text area.
//
// Blinking runs on a chain of tick messages. Each message carries the cursor's id and the tag of
// the chain that sent it; starting a new chain bumps the tag, so messages of an older chain (or of
// another cursor) are dropped and a cursor never blinks faster than its interval.
#include <chrono>
#include <string>

#include "platform/runtime/msg.h"
#include "platform/style/style.h"

namespace platform::widget {

enum class CursorMode { Blink, Static, Hide };

struct CursorBlinkMsg {
  int Id = 0;
  int Tag = 0;
};

// Asks a focused, blinking cursor to start its chain; see BlinkStart.
struct CursorBlinkStartMsg {};

class Cursor {
 public:
  Cursor();

  style::Style Style;      // the cursor cell while shown (rendered reversed)
  style::Style TextStyle;  // the cell under the cursor while the blink hides it
  std::chrono::milliseconds BlinkSpeed{530};

  runtime::Cmd Update(const runtime::Msg& msg);
  // Shows the cursor; returns the command that starts blinking (callers may drop it).
  runtime::Cmd Focus();
  void Blur();
  [[nodiscard]] bool Focused() const { return focus_; }
  // Makes the cursor visible again and restarts the blink chain, as after a key press.
  runtime::Cmd Reset();

  [[nodiscard]] CursorMode Mode() const { return mode_; }
  runtime::Cmd SetMode(CursorMode mode);
  void SetChar(std::string ch) { char_ = std::move(ch); }
  // True while the blink shows the cursor (only when focused).
  [[nodiscard]] bool Visible() const { return focus_ && !hidden_; }
  [[nodiscard]] int ID() const { return id_; }
  [[nodiscard]] std::string View() const;

  // A command that yields CursorBlinkStartMsg at once: the blink start command hosts return
  // when their inputs are initialised.
  static runtime::Cmd BlinkStart();

 private:
  runtime::Cmd blinkCmd();

  int id_;
  int tag_ = 0;
  CursorMode mode_ = CursorMode::Blink;
  bool focus_ = false;
  bool hidden_ = true;  // the blink phase in which the plain character shows
  std::string char_ = " ";
};

}  // namespace platform::widget
