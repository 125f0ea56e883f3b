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

// The outcome of a check on request, stamped with the entry that started it.
struct CheckedMsg {
  internal::updater::Result result;
  std::string err;  // the version request's error; empty: none
  std::uint64_t gen = 0;
};

// The end of an installation.
struct FinishedMsg {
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

  [[nodiscard]] Phase State() const { return state_; }
  [[nodiscard]] std::uint64_t TickerTag() const { return ticker.Tag(); }
  // The download's byte counter.
  [[nodiscard]] const std::shared_ptr<std::atomic<std::int64_t>>& Progress() const { return progress; }

 private:
  [[nodiscard]] bool canEscape() const;
  platform::runtime::Cmd enterPending();
  platform::runtime::Cmd enterUserInitiated();
  platform::runtime::Cmd handleKey(const platform::runtime::KeyMsg& key, bool& taken);
  void handleChecked(const CheckedMsg& msg);
  platform::runtime::Cmd exitCmd();
  platform::runtime::Cmd startUpdate();
  void onProgressTick();
  platform::runtime::Cmd refreshProgress();
  platform::runtime::Cmd handleFinished(const FinishedMsg& msg);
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
  Phase state_ = Phase::Ready;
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

// DecideEntry's answer.
struct Entry {
  Phase State = Phase::Ready;
  int Reason = 0;
};
namespace detail {

Entry DecideEntry(const std::optional<std::string>& checkErr, const std::optional<std::string>& writeErr,
                  const internal::updater::Result& result);

}  // namespace detail

}  // namespace screen::clientupdate
