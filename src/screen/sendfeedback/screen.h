#pragma once
// A question, some feedback or a bug report (with its platform) for the game's team: subject and
// message, sent after a yes/no confirmation; the screen it came from then thanks the player.
#include <memory>
#include <string>

#include "internal/route/route.h"
#include "velko/screen.h"

namespace screen::sendfeedback {

inline const velko::ScreenID& ScreenID = internal::route::SendFeedback;
inline const velko::DialogID& ConfirmDialogID = internal::route::dialog::FeedbackSendConfirm;

velko::ScreenPtr New();

namespace detail {

// What tests read of the form: whether the platform selector is shown, and what a bug report is
// sent with.
bool PlatformShown(const velko::Screen& screen);
std::string SelectedPlatform(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::sendfeedback
