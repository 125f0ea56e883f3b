#pragma once
// The update screen: what the start-up check found, or the outcome of a check the player asked for,
// with the release notes; from here the player downloads and installs the new version, follows its
// progress and restarts into it.
#include <any>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "internal/ticker/ticker.h"
#include "internal/updater/updater.h"
#include "platform/runtime/msg.h"
#include "velko/screen.h"

namespace velko {
class SimpleRenderable;
}
namespace velko::widget::statusmessage {
class Widget;
}
namespace velko::widget::progressbar {
class Widget;
}
namespace widget::help {
class Widget;
}
namespace widget::simplelogviewer {
class Widget;
}

namespace screen::clientupdate {

inline const velko::ScreenID ScreenID = "clientupdate";

// Written by OpenCheck, read by the screen's next entry.
inline bool UserCheckRequested = false;
inline velko::ScreenID UserCheckFrom;
inline velko::ScreenID UserCheckPrevious;

// Opens the screen for a check on request; it comes back to from, with the previous screen as it was.
platform::runtime::Cmd OpenCheck(const velko::ScreenID& from);

using state = int;
inline constexpr state stateReady = 0;
inline constexpr state stateDownloading = 1;
inline constexpr state stateInstalling = 2;
inline constexpr state stateRestarting = 3;
inline constexpr state stateFailed = 4;
inline constexpr state stateManual = 5;
inline constexpr state stateCheckFailed = 6;
inline constexpr state stateRollbackFailed = 7;
inline constexpr state stateInstalled = 8;
inline constexpr state stateChecking = 9;
inline constexpr state stateUpToDate = 10;

// The outcome of a check on request, stamped with the entry that started it.
struct checkedMsg {
  internal::updater::Result result;
  std::string err;  // the version request's error; empty: none
  std::uint64_t gen = 0;
};

// The end of an installation.
struct finishedMsg {
  std::optional<internal::updater::ApplyError> err;
};

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] state State() const { return state_; }
  [[nodiscard]] std::uint64_t TickerTag() const { return ticker.Tag(); }
  // The download's byte counter.
  [[nodiscard]] const std::shared_ptr<std::atomic<std::int64_t>>& Progress() const { return progress; }

 private:
  [[nodiscard]] bool canEscape() const;
  platform::runtime::Cmd enterPending();
  platform::runtime::Cmd enterUserInitiated();
  platform::runtime::Cmd handleKey(const platform::runtime::KeyMsg& key, bool& taken);
  void handleChecked(const checkedMsg& msg);
  platform::runtime::Cmd exitCmd();
  platform::runtime::Cmd startUpdate();
  void onProgressTick();
  platform::runtime::Cmd refreshProgress();
  platform::runtime::Cmd handleFinished(const finishedMsg& msg);
  platform::runtime::Cmd restart();
  void enterManual(int reason, const std::optional<std::string>& writeErr);
  void enterCheckFailed(const std::string& err);
  void setNewUpdateTitle();
  void setSubtitleVersions();
  void refreshNotes();
  void refreshHelpKeys();
  void setState(const std::optional<std::string>& checkErr, const std::optional<std::string>& writeErr);
  [[nodiscard]] std::string downloadHint() const;

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::SimpleRenderable> subtitle;
  std::shared_ptr<velko::SimpleRenderable> detail;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::simplelogviewer::Widget> notes;
  std::shared_ptr<velko::widget::progressbar::Widget> bar;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  state state_ = stateReady;
  bool userInitiated = false;
  velko::ScreenID checkFrom;
  velko::ScreenID checkRestorePrevious;
  internal::updater::Result result;
  std::shared_ptr<std::atomic<std::int64_t>> progress = std::make_shared<std::atomic<std::int64_t>>(0);
  internal::ticker::Ticker ticker;
  platform::runtime::Cmd progressCmd;
  std::uint64_t generation = 0;
};

std::shared_ptr<Screen> New();

// decideEntry's answer.
struct Entry {
  state State = stateReady;
  int Reason = 0;
};
Entry decideEntry(const std::optional<std::string>& checkErr, const std::optional<std::string>& writeErr,
                  const internal::updater::Result& result);

}  // namespace screen::clientupdate
