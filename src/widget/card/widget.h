#pragma once
// A passive box: a title line above a block of text.
#include <memory>
#include <string>

#include "velko/renderable.h"

namespace widget::card {

class Widget : public velko::BaseWidget {
 public:
  std::string Render() override;
  // Fixed, whatever was set.
  [[nodiscard]] velko::Size GetMinSize() const override { return velko::Size{10, 4}; }
  [[nodiscard]] velko::Size GetPreferredSize() const override { return velko::Size{20, 4}; }

  std::string Title;
  std::string Content;
};

std::shared_ptr<Widget> New();

}  // namespace widget::card
