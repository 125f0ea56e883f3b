#pragma once
// A vertically scrolling window over lines of text.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"

namespace platform::widget {

struct ViewportKeyMap {
  key::Binding PageDown;
  key::Binding PageUp;
  key::Binding HalfPageUp;
  key::Binding HalfPageDown;
  key::Binding Up;
  key::Binding Down;
};

// "pgdown"/"f"/" ", "pgup"/"b", "ctrl+u"/"u", "ctrl+d"/"d", "up"/"k", "down"/"j".
ViewportKeyMap DefaultViewportKeyMap();

class Viewport {
 public:
  Viewport() = default;
  Viewport(int width, int height) : Width(width), Height(height) {}

  // Outer size; Style's frame (border, padding, margin) is drawn inside it.
  int Width = 0;
  int Height = 0;
  int YOffset = 0;
  style::Style Style;
  ViewportKeyMap KeyMap = DefaultViewportKeyMap();

  // Replaces the lines; the offset stays unless it now lies beyond the bottom.
  void SetContent(std::string_view content);
  // The same with lines kept elsewhere, shared rather than copied; the offset is kept the same way.
  void SetLines(std::shared_ptr<const std::vector<std::string>> lines);
  [[nodiscard]] const std::vector<std::string>& Lines() const { return *lines_; }
  [[nodiscard]] int TotalLineCount() const { return static_cast<int>(lines_->size()); }
  // Lines shown at the current offset (at most the inner height).
  [[nodiscard]] int VisibleLineCount() const;

  void SetYOffset(int n);  // clamped to 0 .. MaxYOffset
  [[nodiscard]] int MaxYOffset() const;
  [[nodiscard]] bool AtTop() const { return YOffset <= 0; }
  [[nodiscard]] bool AtBottom() const { return YOffset >= MaxYOffset(); }
  [[nodiscard]] bool PastBottom() const { return YOffset > MaxYOffset(); }
  [[nodiscard]] double ScrollPercent() const;

  void ScrollUp(int n);
  void ScrollDown(int n);
  void HalfPageUp();
  void HalfPageDown();
  void PageUp();
  void PageDown();
  void GotoTop();
  void GotoBottom();

  // Scrolls on the key map's keys; never returns a command.
  runtime::Cmd Update(const runtime::Msg& msg);
  // Exactly Width x Height cells (empty when either is below 1): the lines from the offset, each
  // cut or padded to the inner width, blank lines below them.
  [[nodiscard]] std::string View() const;

 private:
  [[nodiscard]] int innerWidth() const;
  [[nodiscard]] int innerHeight() const;

  std::shared_ptr<const std::vector<std::string>> lines_ = std::make_shared<const std::vector<std::string>>();
};

}  // namespace platform::widget
