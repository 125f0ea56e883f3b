#pragma once
// The auction browser: the filter panel on the left, the loaded auctions on the right. The server
// filters and pages; the client loads page 1, appends pages on "m" and narrows the loaded rows by the
// name search. From the list the player bids ("enter"), buys at the direct-buy price ("b") or inspects
// ("i"); every bid or purchase refreshes the header and reloads page 1.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace widget::auctionfilter {
class Widget;
}

namespace screen::auctionhouse::buy {

inline const velko::ScreenID& ScreenID = internal::route::AuctionBuy;

velko::ScreenPtr New();

namespace detail {

// What tests read of the browser: the filter panel, the rows loaded, the rows the search leaves and
// the last page loaded.
const widget::auctionfilter::Widget& Filter(const velko::Screen& screen);
int LoadedRows(const velko::Screen& screen);
int VisibleRows(const velko::Screen& screen);
int Page(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::auctionhouse::buy
