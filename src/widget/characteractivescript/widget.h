#pragma once
// Which combat script the player's character fights with: name and description on the left, owner
// or visibility on the right, under the title "Active script". It loads its own data.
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

  [[nodiscard]] const core::data::api::ScriptBasicResponse& GetData() const { return data; }

 private:
  [[nodiscard]] std::string view() const;
  [[nodiscard]] int height() const;

  // An empty ID means no active script.
  core::data::api::ScriptBasicResponse data;
};

std::shared_ptr<Widget> New();

}  // namespace widget::characteractivescript
