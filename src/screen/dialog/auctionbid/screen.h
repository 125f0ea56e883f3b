#pragma once
// Asks the amount of a bid on one auction: the item, the current bid and the player's money, and one
// field that starts one above the current bid. "enter" closes it with an amount above the current bid
// (the exit value, an int64); "esc" closes it with 0. It sends nothing itself.
#include <cstdint>
#include <optional>
#include <string>

#include "core/data/api/auctions.h"
#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::dialog::auctionbid {

inline const velko::DialogID& DialogID = internal::route::dialog::AuctionBid;

// An optional sign, then digits, within 64 bits.
std::optional<std::int64_t> ReadAmount(const std::string& text);

velko::ScreenPtr New(std::int64_t money, const core::data::api::AuctionResponse& auction);

// The bid of the dialog's exit, 0 when it was cancelled.
std::int64_t Bid(const velko::DialogExitMsg& exit);

}  // namespace screen::dialog::auctionbid
