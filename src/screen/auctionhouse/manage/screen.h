#pragma once
// The player's own auctions and the auctions they are winning, side by side. Either can be inspected
// ("i"); an own auction nobody has bid on can be withdrawn ("c") after a question.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::auctionhouse::manage {

inline const velko::ScreenID& ScreenID = internal::route::AuctionManage;

velko::ScreenPtr New();

}  // namespace screen::auctionhouse::manage
