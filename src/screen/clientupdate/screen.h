#pragma once
// The update screen: what the start-up check found, or the outcome of a check the player asked for,
// with the release notes; from here the player downloads and installs the new version, follows its
// progress and restarts into it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "internal/route/route.h"
#include "internal/updater/updater.h"
#include "platform/runtime/msg.h"
#include "velko/screen.h"

namespace screen::clientupdate {

inline const velko::ScreenID& ScreenID = internal::route::ClientUpdate;

// Set by OpenCheck, taken by the screen's next entry.
inline bool UserCheckRequested = false;

// Opens the screen for a check on request; it comes back to from, with the previous screen as it was.
platform::runtime::Cmd OpenCheck(const velko::ScreenID& from);

enum class Phase {
  Ready,
  Downloading,
  Installing,
  Restarting,
  Failed,
  Manual,
  CheckFailed,
  RollbackFailed,
  Installed,
  Checking,
  UpToDate
};

// The end of an installation.
struct FinishedMsg {
  std::optional<internal::updater::ApplyError> err;
};

velko::ScreenPtr New();

// DecideEntry's answer.
struct Entry {
  Phase State = Phase::Ready;
  int Reason = 0;
};
namespace detail {

Entry DecideEntry(const std::optional<std::string>& checkErr, const std::optional<std::string>& writeErr,
                  const internal::updater::Result& result);

// What tests read of an update screen.
Phase State(const velko::Screen& screen);
std::uint64_t TickerTag(const velko::Screen& screen);
// The download's byte counter.
const std::shared_ptr<std::atomic<std::int64_t>>& Progress(const velko::Screen& screen);

}  // namespace detail

}  // namespace screen::clientupdate
