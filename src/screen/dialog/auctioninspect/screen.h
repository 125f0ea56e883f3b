#pragma once
// One auction in full, read only: the item and quantity as the title, the terms table beside the
// item panel. "esc" closes it; it answers nothing. The opener switches the help back on its exit.
#include "core/data/api/auctions.h"
#include "velko/screen.h"

namespace screen::dialog::auctioninspect {

velko::ScreenPtr New(const core::data::api::AuctionResponse& auction);

}  // namespace screen::dialog::auctioninspect
