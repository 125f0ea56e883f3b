#pragma once
// The header of the current location: name, continent, type and biome, features, then the
// description, all centred.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/world.h"
#include "velko/renderable.h"

namespace widget::locationinfo {

class Widget : public velko::BaseWidget {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  void UpdateData(const core::data::api::LocationResponse& location);

  // Shorter than the whole box, the header draws without the rule under its title lines, then without the
  // description as well, then its title lines down to the name.
  std::string Render() override;
  // Decoration: its minimum is the name line, its preferred size the whole box.
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;
  [[nodiscard]] velko::Heights HeightsAt(int width) const override;
  [[nodiscard]] velko::layout::Kind GetKind() const override { return velko::layout::Kind::Decoration; }

 private:
  enum class Form { Whole, WithoutRule, TitleOnly };
  // The frame as Render draws it in one form; the size queries measure it.
  [[nodiscard]] std::string draw(Form form, velko::Size content) const;
  [[nodiscard]] int height(Form form) const;
  void constructTitle(const core::data::api::LocationResponse& location);

  std::shared_ptr<velko::SimpleRenderable> title;
  // The same lines without the rule under them.
  std::shared_ptr<velko::SimpleRenderable> titleAlone;
  std::shared_ptr<velko::SimpleRenderable> description;

  // Bumped by UpdateData: heights measured from older data are stale.
  std::uint64_t version = 0;
  // The height of each form, kept for the data, size and frame they were measured at: the layouts ask for sizes
  // several times a frame, and each measure draws the whole box.
  struct Measured {
    std::uint64_t version = 0;
    velko::Size size;
    platform::style::Style style;
    std::array<int, 3> heights{-1, -1, -1};
  };
  mutable Measured measured;
};

std::shared_ptr<Widget> New();

}  // namespace widget::locationinfo
