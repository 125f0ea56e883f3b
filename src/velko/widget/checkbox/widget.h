#pragma once
// The framework's check box: a small bordered box, empty or holding an "X", with a caption beside it. Compact, the
// box and the caption take one row.
#include <memory>
#include <string>
#include <utility>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "velko/boxedfield.h"
#include "velko/renderable.h"

namespace velko::widget::checkbox {

class Widget : public BaseWidget, public BaseFocusable, public BoxedField {
 public:
  explicit Widget(std::string caption);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Toggles on a key matching CheckKeybind; never returns a command.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
  // Keeps the given width; the height is 3, or up to the rows of a caption that wraps, where it holds the box, else
  // one row.
  void Resize(Size s) override;
  // One row: the mark in brackets and the caption, cut.
  [[nodiscard]] Size GetMinSize() const override { return Size{15, 1}; }
  // The rows of the caption wrapped at the current width, framed as the box is.
  [[nodiscard]] Size GetPreferredSize() const override;
  [[nodiscard]] Heights HeightsAt(int width) const override;
  [[nodiscard]] layout::Kind GetKind() const override { return FieldKind; }

  [[nodiscard]] bool IsChecked() const { return checked; }
  void SetChecked(bool c) { checked = c; }
  void SetLabel(std::string caption) { label = std::move(caption); }

  // The space key; hosts may replace it.
  platform::key::Binding CheckKeybind;

 private:
  // The caption's width beside the box, and whether the caption fits there in the given rows, at a content width.
  [[nodiscard]] std::pair<int, bool> captionFit(int rows, int contentWidth) const;
  [[nodiscard]] int wrappedRows(int contentWidth) const;

  std::string label;
  bool checked = false;
};

std::shared_ptr<Widget> New(std::string caption);

}  // namespace velko::widget::checkbox
