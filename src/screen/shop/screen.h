#pragma once
// The merchant of the current location: the buy list of what the merchant sells and, after "tab",
// the sell list of the player's sellable items. Enter asks for the total price of the amount set on
// the selected row and, on yes, buys or sells it.
#include <cstdint>

#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::shop {

inline const velko::ScreenID& ScreenID = internal::route::Shop;
inline const velko::DialogID& ConfirmDialogID = internal::route::dialog::ShopConfirm;

enum class ShopMode : std::uint8_t {
  Buy = 0,
  Sell = 1,
};

velko::ScreenPtr New();

namespace detail {

// Which list a shop screen shows.
ShopMode CurrentMode(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::shop
