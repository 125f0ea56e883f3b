#pragma once
// The home screen of a logged-in player: running task, character header, location, event log, and
// the chat excerpt beside the characters present. Single keys open the other screens, claim the
// task and open the location's services.
#include <cstdint>
#include <memory>

#include "internal/route/route.h"
#include "velko/screen.h"

namespace widget::runningtask {
class Widget;
}
namespace widget::simplelogviewer {
class Widget;
}

namespace screen::dashboard {

inline const velko::DialogID& EarlyClaimDialogID = internal::route::dialog::EarlyClaimConfirm;

velko::ScreenPtr New();

namespace detail {

// What tests read of a dashboard.
const widget::runningtask::Widget& RunningTask(const velko::Screen& screen);
const widget::simplelogviewer::Widget& EventLog(const velko::Screen& screen);
const widget::simplelogviewer::Widget& ChatLog(const velko::Screen& screen);
std::uint64_t TickerTag(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::dashboard
