#pragma once
// The merchant of the current location: the buy list of what the merchant sells and, after "tab",
// the sell list of the player's sellable items. Enter asks for the total price of the amount set on
// the selected row and, on yes, buys or sells it.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::shop {

inline const velko::ScreenID& ScreenID = internal::route::Shop;
inline const velko::DialogID& ConfirmDialogID = internal::route::dialog::ShopConfirm;

velko::ScreenPtr New();

}  // namespace screen::shop
