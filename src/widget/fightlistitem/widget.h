#pragma once
// One fight on offer in the fights list: its opponents four at a time, the total power and time of
// the fight and, when the composition can be chained, how many fights to chain.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/fights.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "velko/renderable.h"
#include "velko/widget/itempager/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/numericalselector/widget.h"

namespace widget::fightlistitem {

inline constexpr std::int64_t MinAmount = 1;
inline constexpr std::int64_t MaxAmount = 100;
inline constexpr int OpponentsPerPage = 4;

struct Data : core::data::api::FightCompositionResponse {
  std::int64_t TotalPower = 0;  // the opponents' power times Amount
  double TotalTime = 0;         // hours: Amount times one fight's duration
  std::int64_t Amount = 0;      // fights to chain: 1 to 100 when Simple, else 1
};

// The opponents' power summed, times amount; a total that does not fit in 64 bits shows as the
// largest (or smallest) number rather than wrap.
std::int64_t TotalPower(const std::vector<core::data::api::FightActorResponse>& actors, std::int64_t amount);

// The left side of a fight row: the pager's page of opponents as "name (power)" lines, always four,
// then the pager line. A line is made of pieces: a long name may be cut, its power never; the pager
// goes where the line is too narrow for it and its neighbour.
std::vector<std::vector<platform::style::Piece>> OpponentsColumn(
    const std::vector<core::data::api::FightActorResponse>& actors, velko::widget::itempager::Widget& pager);
// Each left line at the start and the right side's line of the same row at the end, whole: as two
// halves while both fit, and a line never wraps, so the block is as high as its higher side.
std::string SideBySide(const std::vector<std::vector<platform::style::Piece>>& left, const std::string& right,
                       int width);

class Widget : public velko::widget::widgetlist::BaseItem<Data> {
 public:
  explicit Widget(Data data);

  // Amount keys change a Simple composition's amount; "pgup"/"pgdown" turn the opponents' pages.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  // The record's amount becomes the selector's, kept within what the composition allows; the
  // shown page stays one that exists.
  void UpdateData(Data d) override;
  // Keeps the width; always 7 high.
  void Resize(velko::Size size) override;
  std::string Render() override;
  // The opponents' names run together, in order.
  [[nodiscard]] std::string FilterValue() const override;

 private:
  void adoptAmount();
  void recalcTotalPower();
  void recalcTotalTime();

  std::shared_ptr<numericalselector::Widget> amountSelector;
  std::shared_ptr<velko::widget::itempager::Widget> paginator;
};

// The item constructor handed to the fights list.
std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data);

}  // namespace widget::fightlistitem
