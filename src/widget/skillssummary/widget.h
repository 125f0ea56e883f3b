#pragma once
// A character's skills as a titled, scrollable list: fighting skills first, then craftsmanship, each
// with its experience and level.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/account.h"
#include "widget/summarypanel/panel.h"

namespace widget::skillssummary {

class Widget : public summarypanel::Panel {
 public:
  Widget();

  // Kept in the server's order, which decides where each skill stands; takes effect at the next Render.
  void UpdateData(const std::vector<core::data::api::CharacterSkillResponse>& skills);

  // What SetMinSize and SetPreferredSize store is not reported.

 protected:
  [[nodiscard]] std::function<std::string(int)> content() const override;
  [[nodiscard]] int lineCount() const override;
  [[nodiscard]] int contentWidth() const override;

 private:
  std::vector<core::data::api::CharacterSkillResponse> skills;
};

std::shared_ptr<Widget> New();

}  // namespace widget::skillssummary
