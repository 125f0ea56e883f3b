#pragma once
// Listing items for auction: the character header, the listing form and the key help. "enter" asks
// for confirmation with the estimate's auctions and tax, and only a "yes" sends the listing.
#include <string>

#include "core/data/api/auctions.h"
#include "internal/route/route.h"
#include "velko/screen.h"

namespace widget::auctionstartform {
class Widget;
}

namespace screen::auctionhouse::sell {

inline const velko::ScreenID& ScreenID = internal::route::AuctionSell;

// The question asked before a listing, in the current language.
std::string ConfirmationMessage(const core::data::api::AuctionPlanResponse& plan, const std::string& itemName);

velko::ScreenPtr New();

namespace detail {

// What tests read of the sell screen: its listing form.
const widget::auctionstartform::Widget& Form(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::auctionhouse::sell
