#pragma once
// What a character wears in its eight slots, in two columns of four, under the slot names the
// game server gives.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/account.h"
#include "core/data/api/items.h"
#include "velko/renderable.h"

namespace widget::equipmentsummary {

struct EquipmentSlot {
  core::data::api::BasicInfoResponse Slot;
  // ID 0 and the translated "None" when nothing is worn there.
  core::data::api::ItemResponse Item;
};

inline const std::vector<std::string> LeftSlotCodes = {"wea", "hea", "sho", "tor"};
inline const std::vector<std::string> RightSlotCodes = {"leh", "han", "leg", "fee"};

class Widget : public velko::BaseWidget {
 public:
  Widget();

  // Asks the server for its slot list, then places the items by slot code. When that request fails,
  // the items still go onto the slots of the last list received, so the panel never shows what an
  // earlier character wore; nothing is reported.
  void UpdateData(const std::vector<core::data::api::ItemResponse>& items);

  std::string Render() override;
  // 30 wide and as high as its frame, heading and four rows of slots: a name too long for its column ends in "…".
  // What SetMinSize and SetPreferredSize store is not reported.
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;

  [[nodiscard]] const std::map<std::string, EquipmentSlot>& GetSlots() const { return equipmentSlots; }

 private:
  void build(const std::vector<core::data::api::ItemResponse>& items);
  [[nodiscard]] std::string view() const;

  std::vector<core::data::api::BasicInfoResponse> slotList;
  std::map<std::string, EquipmentSlot> equipmentSlots;
};

std::shared_ptr<Widget> New();

}  // namespace widget::equipmentsummary
