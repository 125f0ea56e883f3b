#pragma once
// The dialog in which the player picks the one stat or skill that narrows the auction search: a row
// "Any stat or skill", then the stats and the skills of the filter options, in the server's order.
// "enter" answers the highlighted Entry (a zero Entry when a filter hides every row); "esc" without
// a filter answers nothing. The opener switches the help back on its exit.
#include <memory>
#include <optional>

#include "core/data/api/auctions.h"
#include "internal/route/route.h"
#include "velko/screen.h"

namespace widget::auctionfilter {
struct StatSkillEntry;
}

namespace screen::dialog::statskillselection {

inline const velko::DialogID& DialogID = internal::route::dialog::AuctionStatSkill;

// The filter panel, which takes the answer, owns the type.
using Entry = widget::auctionfilter::StatSkillEntry;

// Without options only the row "Any stat or skill" is offered.
velko::ScreenPtr New(std::shared_ptr<const core::data::api::AuctionFilterOptionsResponse> options);

// The entry picked, or none when the dialog was left with "esc".
std::optional<Entry> Picked(const velko::DialogExitMsg& exit);

}  // namespace screen::dialog::statskillselection
