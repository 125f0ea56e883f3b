#pragma once
// A character's eight combat stats as a titled, scrollable list with names left and values right.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/account.h"
#include "core/data/stat.h"
#include "widget/summarypanel/panel.h"

namespace widget::statssummary {

// Always these rows, in this order; other codes (hp, mp) belong to the character header.
inline const std::vector<std::string> StatCodes = {"ini", "str", "int", "luk", "agi", "def", "mde", "atk"};

class Widget : public summarypanel::Panel {
 public:
  Widget();

  // Takes effect at the next Render.
  void UpdateData(const std::vector<core::data::api::CharacterStatResponse>& stats);

  // What SetMinSize and SetPreferredSize store is not reported.

 protected:
  [[nodiscard]] std::function<std::string(int)> content() const override;
  [[nodiscard]] int lineCount() const override;
  [[nodiscard]] int contentWidth() const override;

 private:
  core::data::StatMap statMap;
};

std::shared_ptr<Widget> New();

}  // namespace widget::statssummary
