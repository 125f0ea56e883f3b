#pragma once
// One received mail: its text on the left, its money, attachments and asked payment on the right.
// "p" pays the sender, "t" takes the attachments and the money, "r" flips the read flag.
#include <cstdint>
#include <optional>

#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::mailreader {

inline const velko::ScreenID& ScreenID = internal::route::MailReader;

velko::ScreenPtr New();

namespace detail {

// What tests read of a mail reader: the ID of the mail on show, none before the first one.
std::optional<std::uint64_t> MailID(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::mailreader
