#pragma once
// A value against a maximum as a titled, solid bar: the title line centred over the bar.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/style/style.h"
#include "velko/renderable.h"

namespace widget::characterbar {

class Widget : public velko::BaseRenderable {
 public:
  Widget(std::string title, platform::style::Color color);

  void SetTitle(std::string text) { title = std::move(text); }

  // Whole percents; a maximum of 0 or below draws an empty bar.
  [[nodiscard]] double Fraction() const;
  std::string Render() override;
  // The bar and its title take the full width.
  void Resize(velko::Size size) override;
  [[nodiscard]] velko::Size GetMinSize() const override { return {6, 4}; }
  [[nodiscard]] velko::Size GetPreferredSize() const override { return {6, 4}; }

  platform::style::Style TitleStyle;
  // Drawn as its title over one row of bar, however tall it is given (a header that shrinks).
  bool OneRow = false;
  std::int64_t MaxValue = 0;
  std::int64_t CurrentValue = 0;

 private:
  std::string title;
  platform::style::Color color;
  int barWidth = 0;
};

std::shared_ptr<Widget> New(std::string title, platform::style::Color color);

}  // namespace widget::characterbar
