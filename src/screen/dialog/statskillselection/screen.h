#pragma once
// The dialog in which the player picks the one stat or skill that narrows the auction search: a row
// "Any stat or skill", then the stats and the skills of the filter options, in the server's order.
// "enter" answers the highlighted Entry (a zero Entry when a filter hides every row); "esc" without
// a filter answers nothing. The opener switches the help back on its exit.
#include <any>
#include <memory>
#include <optional>
#include <string>

#include "core/data/api/auctions.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "screen/generic/selectionlist/screen.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/auctionfilter/widget.h"

namespace screen::dialog::statskillselection {

inline const velko::DialogID& DialogID = internal::route::dialog::AuctionStatSkill;

// The filter panel, which takes the answer, owns the type.
using Entry = widget::auctionfilter::StatSkillEntry;
using EntryKind = widget::auctionfilter::StatSkillKind;

class ListItem : public velko::BaseWidget,
                 public velko::BaseFocusable,
                 public velko::widget::widgetlist::ListItem<Entry> {
 public:
  explicit ListItem(Entry data);
  ListItem(const ListItem&) = delete;
  ListItem& operator=(const ListItem&) = delete;

  void Resize(velko::Size size) override;
  std::string Render() override;
  // The label alone: a filter never matches the kind word.
  [[nodiscard]] std::string FilterValue() const override { return data.Label; }
  [[nodiscard]] Entry GetData() const override { return data; }
  void UpdateData(Entry d) override { data = std::move(d); }

 private:
  Entry data;
};

std::unique_ptr<velko::widget::widgetlist::ListItem<Entry>> Constructor(const Entry& data);

class Screen : public generic::selectionlist::Dialog<Entry> {
 public:
  // Without options only the row "Any stat or skill" is offered.
  explicit Screen(std::shared_ptr<const core::data::api::AuctionFilterOptionsResponse> options);

  platform::runtime::Cmd OnEnter(const std::any& param) override;

 private:
  void loadData();
  std::shared_ptr<const core::data::api::AuctionFilterOptionsResponse> options;
};

std::shared_ptr<Screen> New(std::shared_ptr<const core::data::api::AuctionFilterOptionsResponse> options);

// The entry picked, or none when the dialog was left with "esc".
std::optional<Entry> Picked(const velko::DialogExitMsg& exit);

}  // namespace screen::dialog::statskillselection
