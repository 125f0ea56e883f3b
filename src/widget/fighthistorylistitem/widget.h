#pragma once
// One finished fight in the fight history: its opponents with their power four at a time, paged with
// "left" and "right", the fight's total power, how often it was fought, and when it was resolved.
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/fights.h"
#include "platform/runtime/msg.h"
#include "velko/renderable.h"
#include "velko/widget/itempager/widget.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::fighthistorylistitem {

inline constexpr int OpponentsPerPage = 4;

struct Data : core::data::api::FightResponse {
  // The opponents' power, times Amount when it was fought more than once.
  std::int64_t TotalPower = 0;
};

class Widget : public velko::widget::widgetlist::BaseItem<Data> {
 public:
  explicit Widget(Data data);

  // "right"/"l" and "left"/"h" turn the opponents' pages; nothing else changes the row.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  // Recomputes the power; the shown page stays one that exists.
  void UpdateData(Data d) override;
  // Keeps the width; always 7 high.
  void Resize(velko::Size size) override;
  // The date follows the "datetimeformat" setting as it is at each drawing.
  std::string Render() override;
  // The opponents' names run together, in order.
  [[nodiscard]] std::string FilterValue() const override;

 private:
  void recalcTotalPower();

  std::shared_ptr<velko::widget::itempager::Widget> paginator;
};

// The item constructor handed to the fight history's list.
std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data);

}  // namespace widget::fighthistorylistitem
