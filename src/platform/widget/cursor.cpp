/*
 * Runs the blink state of one cursor. Focus, Reset and SetMode set visibility and start a fresh
 * tick chain through blinkCmd. Update flips hidden_ only for ticks of the current chain. Ids come
 * from a process-wide atomic counter, so no two cursors share one.
 */
#include "platform/widget/cursor.h"

#include <atomic>

namespace platform::widget {
namespace {

std::atomic<int> lastCursorID{0};

}  // namespace

Cursor::Cursor() : id_(++lastCursorID) {}

runtime::Cmd Cursor::blinkCmd() {
  // Static and Hide cursors never schedule ticks.
  if (mode_ != CursorMode::Blink) return {};
  int id = id_;
  // Pre-incrementing tag_ makes every tick still pending from an earlier chain stale.
  int tag = ++tag_;
  return runtime::Tick(BlinkSpeed, [id, tag](runtime::Clock::time_point) -> runtime::Msg {
    return CursorBlinkMsg{id, tag};
  });
}

runtime::Cmd Cursor::Update(const runtime::Msg& msg) {
  if (runtime::As<CursorBlinkStartMsg>(msg) != nullptr) {
    if (!focus_ || mode_ != CursorMode::Blink) return {};
    return blinkCmd();
  }
  const auto* blink = runtime::As<CursorBlinkMsg>(msg);
  if (blink == nullptr || !focus_ || mode_ != CursorMode::Blink) return {};
  // A tick of another cursor or of an older chain is dropped without rescheduling, and that ends
  // its chain.
  if (blink->Id != id_ || blink->Tag != tag_) return {};
  hidden_ = !hidden_;
  return blinkCmd();
}

runtime::Cmd Cursor::Focus() {
  focus_ = true;
  hidden_ = mode_ == CursorMode::Hide;
  return blinkCmd();
}

void Cursor::Blur() {
  focus_ = false;
  hidden_ = true;
}

runtime::Cmd Cursor::Reset() {
  if (!focus_) return {};
  hidden_ = mode_ == CursorMode::Hide;
  return blinkCmd();
}

runtime::Cmd Cursor::SetMode(CursorMode mode) {
  mode_ = mode;
  // The cursor starts hidden when the mode is Hide or when it has no focus.
  hidden_ = mode == CursorMode::Hide || !focus_;
  return blinkCmd();
}

std::string Cursor::View() const {
  // In the hidden phase the plain character is drawn in TextStyle; in the shown phase it is drawn
  // in Style reversed.
  if (!Visible()) return TextStyle.Render(char_);
  auto s = Style;
  return s.Reverse().Render(char_);
}

runtime::Cmd Cursor::BlinkStart() {
  return []() -> runtime::Msg { return CursorBlinkStartMsg{}; };
}

}  // namespace platform::widget
