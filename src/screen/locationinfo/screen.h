#pragma once
// A read-only page about where the active character stands: name, description, features and the
// continent, type and biome cards. It shows what the dashboard fetched last and asks for nothing.
#include "internal/route/route.h"
#include "velko/screen.h"

namespace widget::simplelogviewer {
class Widget;
}

namespace screen::locationinfo {

inline const velko::ScreenID& ScreenID = internal::route::LocationInfo;

velko::ScreenPtr New();

namespace detail {

// The two text panels of a location page.
const widget::simplelogviewer::Widget& Description(const velko::Screen& screen);
const widget::simplelogviewer::Widget& Features(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::locationinfo
