#pragma once
// The game's chat in full, with a text area to write to it. It shares the session's chat lines with
// the dashboard's excerpt and refreshes them, and the running task, every 15 seconds.
#include <cstdint>

#include "velko/screen.h"

namespace velko::widget::textarea {
class Widget;
}
namespace widget::simplelogviewer {
class Widget;
}

namespace screen::chat {

velko::ScreenPtr New();

namespace detail {

// What tests read of a chat screen: the chat lines, the text being written and the ticker's tag.
const widget::simplelogviewer::Widget& ChatLog(const velko::Screen& screen);
const velko::widget::textarea::Widget& Input(const velko::Screen& screen);
std::uint64_t TickerTag(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::chat
