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

  std::string Render() override;
  // 30 (minimum) or 45 (preferred) wide, as high as the panel renders.
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;
  [[nodiscard]] velko::Heights HeightsAt(int width) const override;

  [[nodiscard]] const core::data::api::ScriptBasicResponse& GetData() const { return data; }

 private:
  // The panel as drawn, kept while nothing it is drawn from changed.
  [[nodiscard]] std::string view() const;
  [[nodiscard]] std::string draw(int width) const;
  [[nodiscard]] int height() const;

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
    bool valid = false;
  };
  mutable Drawn drawn;
};

std::shared_ptr<Widget> New();

}  // namespace widget::characteractivescript
