#pragma once
// A framed box around one layout, and the panel of inputs built on it that the player edits after
// "e". The box gives the layout what its frame leaves and asks for the layout's height plus the
// frame, leaving the width to its host.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/renderable.h"

namespace widget::panel {

// The text in the frame at the content size, cut to the height when that is above 0, so in a small
// window the status and help lines below stay on screen.
std::string Framed(platform::style::Style frame, velko::Size contentSize, int height, const std::string& text);

class Widget : public velko::BaseWidget {
 public:
  // The layout in the frame, cut to the box's height, so in a small window the status and help lines
  // below stay on screen.
  std::string Render() override;
  void Resize(velko::Size size) override;
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;
  [[nodiscard]] int GetPreferredContentHeight() const override;
  // What its layout needs, in the frame.
  [[nodiscard]] int GetNeededWidth() const override;

 protected:
  std::shared_ptr<velko::Layout> layout;
};

// Inputs in the focus manager's order; the panel's help context while it has the focus, the edit
// context while it is edited.
class EditWidget : public Widget, public velko::BaseFocusable {
 public:
  EditWidget(const EditWidget&) = delete;
  EditWidget& operator=(const EditWidget&) = delete;

  // Only while editing: the keys go to the focused input, "tab" and "shift+tab" between the inputs.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  void OnFocus() override;
  // Editing always starts on the first input.
  platform::runtime::Cmd OnEnterInput() override;
  platform::runtime::Cmd OnExitInput() override;
  [[nodiscard]] std::optional<platform::key::Binding> GetEnterInputKeybind() const override;

 protected:
  EditWidget(tipwell::KeymapContext normalContext, tipwell::KeymapContext editContext);

  velko::FocusManager focusManager;

 private:
  tipwell::KeymapContext normalContext;
  tipwell::KeymapContext editContext;
};

// A framed box of text that its own Render draws, its width left to the host. It needs no more than its frame and
// a line (a text taller than the rows it gets is cut, or scrolls) and asks for the lines its text takes at the width
// it was given.
class TextWidget : public velko::BaseWidget {
 public:
  [[nodiscard]] velko::Size GetMinSize() const override { return velko::Size{1, style.GetVerticalFrameSize() + 1}; }
  [[nodiscard]] velko::Size GetPreferredSize() const override {
    return velko::Size{1, style.GetVerticalFrameSize() + std::max(textLines(), 1)};
  }

 protected:
  // The text as Framed draws it in this box.
  std::string framed(const std::string& text);
  // The lines the whole text takes at the content width.
  [[nodiscard]] virtual int textLines() const = 0;
};

}  // namespace widget::panel
