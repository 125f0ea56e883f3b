#pragma once
// A framed, vertically scrolling box of text lines under an optional title, with scroll marks in its
// last column while more text lies above or below. It can follow its newest line.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "platform/widget/viewport.h"
#include "velko/renderable.h"

namespace widget::simplelogviewer {

struct Style {
  platform::style::Style FocusedWidget;
  platform::style::Style BlurredWidget;
  platform::style::Style FocusedTitle;
  platform::style::Style BlurredTitle;
  platform::style::Style Line;
};

// The look the screens give their log panels: the theme's focus frames and title rules, plain lines.
simplelogviewer::Style ThemedStyle();

struct Keybind {
  platform::key::Binding ScrollUp;
  platform::key::Binding ScrollDown;
};

// Focusable but never in input mode; drawn from its own frame styles, the base style stays empty.
class Widget : public velko::BaseWidget, public velko::BaseFocusable {
 public:
  explicit Widget(std::string title);
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  void SetTitle(std::string text);
  void SetContent(std::vector<std::string> lines);
  // Lines made for the width they are shown at (text the viewer must not wrap a second time): made
  // now and again whenever that width changes. Another SetContent ends it.
  void SetContentFor(std::function<std::vector<std::string>(int width)> make);
  void AppendContent(std::string line);
  // Starts a line on "\n"; anything else goes onto the last line.
  void AppendRune(std::string_view character);
  [[nodiscard]] const std::vector<std::string>& GetContent() const { return content; }
  void SetAutoScroll(bool on) { autoScroll = on; }

  void ScrollUp(int n);
  void ScrollDown(int n);
  void GotoTop();
  void GotoBottom();
  [[nodiscard]] int YOffset() const { return viewport.YOffset; }

  void OnFocus() override;
  void OnBlur() override;

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
  void Resize(velko::Size size) override;
  // The host's sizes; while still the default 1 x 1, the minimum is one line of text inside the frame, the title
  // without its rule, and the preferred size the rows the whole text takes.
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;
  // At another width, the rows its text would take there, from the kept wrapping.
  [[nodiscard]] velko::Heights HeightsAt(int width) const override;
  // Lines wrapped since it was made (a whole text wrapped at once counts each of its lines): what a new line or a
  // new size cost.
  [[nodiscard]] std::size_t LinesWrapped() const { return linesWrapped; }
  // The rows the whole text takes at the current width, frame and title included.
  [[nodiscard]] int ContentHeight() const { return frameHeight() + viewport.TotalLineCount(); }

  simplelogviewer::Style Style;
  simplelogviewer::Keybind Keybind;
  // Asks for the rows its text takes at the current width, between its minimum and the preferred height it was
  // given: a short log is not short of rows it could never fill.
  bool PreferWhatItHolds = false;

 private:
  // The text's rows at one width, kept while the text and the line style stay: a trial at another width and the
  // way back, or a new height, wrap nothing again, and a new line wraps that line only.
  struct Wrapped {
    int width = 0;
    std::shared_ptr<std::vector<std::string>> rows;
    // The rows of each line; empty where the text was wrapped whole (no line of it can be wrapped alone).
    std::vector<int> counts;
  };

  void updateTitleHeight();
  void refresh();
  [[nodiscard]] std::shared_ptr<const std::vector<std::string>> rowsAt(int width) const;
  // The preferred size with the text taking rows of the frame and title.
  [[nodiscard]] velko::Size preferredFor(int contentHeight) const;
  // The lines from index `from` on are new.
  void wrapAdded(std::size_t from);
  // The last line changed.
  void wrapLastAgain();
  [[nodiscard]] platform::style::Style lineStyle(int width) const;
  [[nodiscard]] int frameHeight() const;
  // The title's rows without the rule under it.
  [[nodiscard]] int titleTextHeight() const;
  [[nodiscard]] platform::style::Style drawnTitleStyle() const;

  std::string title;
  std::vector<std::string> content;
  std::function<std::vector<std::string>(int width)> makeContent;
  platform::widget::Viewport viewport;
  // The last few widths, the latest last: the drawn one, a column less for the scroll marks, and a layout's trial.
  mutable std::vector<Wrapped> wrapped;
  mutable platform::style::Style wrappedWith;
  mutable std::size_t linesWrapped = 0;
  platform::style::Style widgetStyle;
  platform::style::Style titleStyle;
  platform::style::Style arrowStyle;
  int titleHeight = 0;
  // Too short for the title, its rule and a line: the rule makes way for the line.
  bool ruleGone = false;
  bool autoScroll = true;
};

std::shared_ptr<Widget> New(std::string title);

}  // namespace widget::simplelogviewer
