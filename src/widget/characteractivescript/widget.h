#pragma once
// Which combat script the player's character fights with: name and description on the left, owner
// or visibility on the right, under the title "Active script". It loads its own data.
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/scripts.h"
#include "velko/renderable.h"

namespace widget::characteractivescript {

class Widget : public velko::BaseWidget {
 public:
  Widget();

  // GET /script/active; any failure leaves the panel reading that no script is active.
  void UpdateData();

  // Short of rows, the description is cut from the bottom and the last line shown ends in "↓".
  std::string Render() override;
  // 30 wide; as high as the frame, the heading and one line: a long description never raises it.
  [[nodiscard]] velko::Size GetMinSize() const override;
  // 45 wide; the whole panel's height at the width it was given.
  [[nodiscard]] velko::Size GetPreferredSize() const override;
  [[nodiscard]] velko::Heights HeightsAt(int width) const override;

  [[nodiscard]] const core::data::api::ScriptBasicResponse& GetData() const { return data; }

 private:
  // The panel as drawn at its size, kept while nothing it is drawn from changed.
  [[nodiscard]] const std::string& view() const;
  // The heading and the script's lines, the columns at the given width.
  [[nodiscard]] std::string content(int columnsWidth) const;

  // An empty ID means no active script.
  core::data::api::ScriptBasicResponse data;
  // Bumped by UpdateData: a drawing of older data is stale.
  std::uint64_t version = 0;
  // The last drawing and what it was drawn from: the size getters ask for it several times a frame.
  struct Drawn {
    std::uint64_t version = 0;
    velko::Size size;
    platform::style::Style style;
    std::string language;
    std::shared_ptr<const void> theme;  // held, so that its address is not another theme's
    platform::style::Profile profile = platform::style::Profile::NoColor;
    std::string text;
    int whole = 0;  // the rows of the whole panel at its width
    bool valid = false;
  };
  mutable Drawn drawn;
};

std::shared_ptr<Widget> New();

}  // namespace widget::characteractivescript
