#pragma once
// The details of one item: name, stack limit or unique mark, description and, where the item has
// them, stat bonuses, equip conditions and effects. Display only: no focus, no keys, no requests.
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/api/items.h"
#include "velko/renderable.h"
#include "widget/panel/widget.h"

namespace velko::widget::widgetlist {
class BaseList;
}

namespace widget::iteminspect {

class Widget : public panel::Widget {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  void UpdateData(const core::data::api::ItemResponse& item);
  // 0 until the first item.
  [[nodiscard]] std::uint64_t GetCurrentItemID() const { return currentItemID; }

  // Cut at the content height, "↓" at the end of the last line left; the panel never asks for width.
  std::string Render() override;
  // A line of its name with the name's rule, and one line, whatever the item: the lines below go from the bottom
  // where the rows are short.
  [[nodiscard]] velko::Size GetMinSize() const override;

 private:
  void translateTitles();

  std::shared_ptr<velko::SimpleRenderable> srName;
  std::shared_ptr<velko::SimpleRenderable> srUnique;
  std::shared_ptr<velko::SimpleRenderable> srDescription;
  std::shared_ptr<velko::SimpleRenderable> srMaxStackCount;
  std::shared_ptr<velko::SimpleRenderable> srStatsTitle;
  std::shared_ptr<velko::SimpleRenderable> srStats;
  std::shared_ptr<velko::SimpleRenderable> srConditionsTitle;
  std::shared_ptr<velko::SimpleRenderable> srConditions;
  std::shared_ptr<velko::SimpleRenderable> srResultsTitle;
  std::shared_ptr<velko::SimpleRenderable> srResults;
  std::uint64_t currentItemID = 0;
  std::int64_t maxStackCount = 0;
};

std::shared_ptr<Widget> New();

// An item screen's body: the list on three fifths beside the details, the list at least 30 columns wide and as
// wide as the content may be, asking for the rows of all its items.
std::shared_ptr<velko::Layout> ListBeside(const std::shared_ptr<velko::widget::widgetlist::BaseList>& list,
                                          const std::shared_ptr<Widget>& details);

}  // namespace widget::iteminspect
