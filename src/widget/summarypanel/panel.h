#pragma once
// The titled, scrollable panel that the character summaries share: a subtitle rule over a viewport that
// scrolls one line on the up and down keys, with arrows showing where more lies.
#include <functional>
#include <string>

#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "platform/widget/viewport.h"
#include "velko/renderable.h"

namespace widget::summarypanel {

class Panel : public velko::BaseWidget, public velko::BaseFocusable {
 public:
  // title is the English text: it is looked up at every drawing, so it follows a language switch.
  explicit Panel(std::string title);
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  void GotoTop();

  // Scrolls one line on the up and down keys; nothing else.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  void OnFocus() override;
  void OnBlur() override;
  void Resize(velko::Size s) override;
  std::string Render() override;
  [[nodiscard]] velko::Size GetMinSize() const override { return velko::Size{15, 5}; }
  // As tall as what it holds (the title rule and one row per line, inside the frame), so that a layout sees it
  // as cut only while lines are hidden; never below the minimum.
  [[nodiscard]] velko::Size GetPreferredSize() const override;
  // Its title and its widest line, inside the frame.
  [[nodiscard]] int GetNeededWidth() const override;

  [[nodiscard]] const platform::widget::Viewport& GetViewport() const { return viewport; }

 protected:
  // Renders the panel's lines for a given width; built afresh from the current data on each refresh.
  [[nodiscard]] virtual std::function<std::string(int)> content() const = 0;
  // The lines content() gives, unwrapped: the same at every width, so that the first frame at a new size
  // measures as the next one.
  [[nodiscard]] virtual int lineCount() const = 0;
  // The columns content() needs to show every line whole, without the frame.
  [[nodiscard]] virtual int contentWidth() const = 0;

 private:
  void refresh();
  [[nodiscard]] std::string renderViewport() const;

  std::string title;
  platform::widget::Viewport viewport{0, 0};
  platform::style::Style arrowStyle;
};

}  // namespace widget::summarypanel
