#pragma once
// The feedback line under a screen's form or list. Its look follows the kind of message and is
// copied from the theme current when the kind is set.
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/style/style.h"
#include "velko/renderable.h"

namespace velko::widget::statusmessage {

// Kinds outside these five are accepted and keep the previous look.
enum MessageType : int {
  MessageError = 0,
  MessageSuccess = 1,
  MessageWarning = 2,
  MessageInfo = 3,
  MessageNone = 4,
};

class Widget : public BaseWidget {
 public:
  Widget() = default;

  // Empties the line (kind none); no command.
  platform::runtime::Cmd Init() override;
  void SetMessage(std::string message, MessageType kind);
  void SetError(std::string_view errorText);
  // Any error value that carries its text, as the request functions return them.
  template <typename E>
  requires requires(const E& e) {
    { e.Text } -> std::convertible_to<std::string_view>;
  }
  void SetError(const E& error) { SetError(std::string_view(error.Text)); }
  void Reset();
  [[nodiscard]] bool IsEmpty() const { return message.empty(); }

  // Nothing while the message is empty; otherwise the message wrapped to the content width.
  std::string Render() override;
  // The stored minimum, one row unless a screen set more: a long message wraps in the rows it gets and is cut
  // there with "…", it never makes the screen ask for more.
  [[nodiscard]] Size GetMinSize() const override;
  // The message's width, and the rows Render wraps it into at the current width.
  [[nodiscard]] Size GetPreferredSize() const override;
  [[nodiscard]] Heights HeightsAt(int width) const override;

 private:
  void updateStyle();

  std::string message;
  MessageType messageType = MessageError;
  platform::style::Style messageStyle;
  // The preferred size measured at a content width, kept until the message, the width or the minimum changes.
  [[nodiscard]] Size measure(int width) const;
  mutable std::optional<Size> measured;
  mutable int measuredWidth = 0;
  mutable Size measuredMin;
};

std::shared_ptr<Widget> New();

// A status line that is spacing while it holds no message: its blank rows are served after everything else, so an
// empty line never raises the rows a screen needs.
class SpacingWhileEmpty : public Widget {
 public:
  [[nodiscard]] bool IsSpacer() const override { return IsEmpty(); }
};

}  // namespace velko::widget::statusmessage
