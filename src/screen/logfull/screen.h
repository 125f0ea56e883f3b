#pragma once
// The dashboard's event log on the whole height of the window, below the running task. It shows
// the lines the dashboard handed over when it was left and asks the server for none.
#include <memory>

#include "velko/screen.h"

namespace widget::simplelogviewer {
class Widget;
}

namespace screen::logfull {

velko::ScreenPtr New();

namespace detail {

// What tests read of the full log screen.
const widget::simplelogviewer::Widget& Log(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::logfull
