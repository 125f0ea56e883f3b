#pragma once
// The bank of a location: the character's inventory and the bank's content side by side, one row per
// item, and "t" moves the chosen amount of the selected item from the focused side to the other.
// Without an account the screen first offers to open one; with one it also sells rank upgrades.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::bank {

inline const velko::ScreenID& ScreenID = internal::route::Bank;
inline const velko::DialogID& BuyAccountDialogID = internal::route::dialog::BuyAccount;
inline const velko::DialogID& BuyUpgradeDialogID = internal::route::dialog::BuyUpgrade;

velko::ScreenPtr New();

namespace detail {

// What tests read of a bank screen: the focused side (0 the inventory, 1 the bank).
int FocusIndex(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::bank
