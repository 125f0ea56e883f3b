#pragma once
// A framed panel with a title above the full help of the current help context, shown whether or
// not the full help is switched on.
#include <memory>
#include <optional>
#include <string>

#include "platform/style/style.h"
#include "velko/renderable.h"

namespace widget::fullhelp {

struct Style {
  platform::style::Style Title;
  platform::style::Style Help;
};

class Widget : public velko::BaseWidget {
 public:
  Widget();

  void SetTitle(std::string text) { title = std::move(text); }
  std::string Render() override;
  // Title and frame plus one line of help.
  [[nodiscard]] velko::Size GetMinSize() const override;
  // Title and frame plus the whole full help.
  [[nodiscard]] velko::Size GetPreferredSize() const override;
  // Title and frame plus every key in the fewest rows that show them.
  [[nodiscard]] int GetPreferredContentHeight() const override;
  [[nodiscard]] velko::Heights HeightsAt(int width) const override;

  fullhelp::Style Style;

 private:
  // rows 0: as tall as it needs.
  [[nodiscard]] std::string helpView(int width, int rows = 0) const;
  [[nodiscard]] int chromeHeight() const;
  // Its heights with width columns inside its frame.
  [[nodiscard]] velko::Heights heightsAtInner(int width) const;

  std::string title;
  // The title's drawn lines, kept while the title and its style are those they were counted in.
  mutable std::optional<int> titleBreaks;
  mutable std::string countedTitle;
  mutable platform::style::Style countedStyle;
};

std::shared_ptr<Widget> New();

}  // namespace widget::fullhelp
