#pragma once
// The entry of the auction house: sell, buy and manage, by button or by their letters. It sends
// nothing; "esc" always leads to the dashboard.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::auctionhouse::menu {

inline const velko::ScreenID& ScreenID = internal::route::AuctionMenu;

velko::ScreenPtr New();

namespace detail {

// What tests read of the menu: the focused button, 0 sell, 1 buy, 2 manage.
int FocusIndex(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::auctionhouse::menu
