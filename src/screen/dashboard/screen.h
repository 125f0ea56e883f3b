#pragma once
// The home screen of a logged-in player: running task, character header, location, event log, and
// the chat excerpt beside the characters present. Single keys open the other screens, claim the
// task and open the location's services.
#include <any>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/api/account.h"
#include "core/data/api/chat.h"
#include "core/data/api/common.h"
#include "internal/context/context.h"
#include "internal/helper/request.h"
#include "internal/ticker/refresh.h"
#include "internal/ticker/ticker.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/layout/horizontal.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/fullhelp/widget.h"
#include "widget/help/widget.h"
#include "widget/locationinfo/widget.h"
#include "widget/runningtask/widget.h"
#include "widget/simplelogviewer/widget.h"

namespace screen::dashboard {

inline constexpr const char* EarlyClaimDialogID = "earlyClaimConfirm";

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // The event lines when the full log was asked for, else nothing.
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  // Read by tests.
  [[nodiscard]] const widget::runningtask::Widget& RunningTask() const { return *runningTask; }
  [[nodiscard]] const widget::simplelogviewer::Widget& EventLog() const { return *logEvent; }
  [[nodiscard]] const widget::simplelogviewer::Widget& ChatLog() const { return *logChat; }
  [[nodiscard]] const widget::simplelogviewer::Widget& CharactersLog() const { return *logCharacters; }
  [[nodiscard]] std::uint64_t TickerTag() const { return ticker.Tag(); }
  [[nodiscard]] const std::optional<core::data::api::Time>& LastEventLogTimestamp() const {
    return lastEventLogTimestamp;
  }

 private:
  // The answers of one full refresh, and what its requests go on from.
  struct Loaded;
  struct LoadFrom;
  [[nodiscard]] LoadFrom loadFrom() const;
  static Loaded fetchAll(const LoadFrom& from);

  // The refreshes return the terminal output the running task's refresh asks for. updateData loads at
  // once (on entry, after a claim or a tavern service) and drops a timer refresh under way, whose
  // answers would be older; the timer's refresh asks on a worker and applies what comes back.
  platform::runtime::Cmd updateData();
  platform::runtime::Cmd apply(Loaded loaded);
  void updateEventLog(std::expected<core::data::api::EventLogResponse, internal::helper::Error> answer);
  void updateChat(internal::context::FetchedChat answer);
  void updateVisibleCharacters(
      std::expected<std::vector<core::data::api::CharacterBasicWithActivityResponse>, internal::helper::Error> answer);
  void updateErr(const std::optional<internal::helper::Error>& err);
  void showHelp(bool show);
  void resetHelp();

  std::pair<platform::runtime::Cmd, bool> gameKeyHandler(const platform::runtime::KeyMsg& key);
  std::pair<platform::runtime::Cmd, bool> servicesKeyHandler(const platform::runtime::KeyMsg& key);
  void showLocationService();
  void hideLocationService();
  bool checkRunningTask();
  platform::runtime::Cmd claim();
  platform::runtime::Cmd doClaim();
  platform::runtime::Cmd tavernSleep();
  platform::runtime::Cmd tavernRegen();
  platform::runtime::Cmd tavern(platform::http::Request request, const char* success);
  platform::runtime::Cmd takePendingOutput();

  internal::ticker::Ticker ticker;
  internal::ticker::Refresh background;
  std::shared_ptr<widget::runningtask::Widget> runningTask;
  std::shared_ptr<widget::characterinfo::Widget> characterInfo;
  std::shared_ptr<widget::locationinfo::Widget> locationInfo;
  std::shared_ptr<widget::simplelogviewer::Widget> logEvent;
  std::shared_ptr<widget::simplelogviewer::Widget> logChat;
  std::shared_ptr<widget::simplelogviewer::Widget> logCharacters;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<widget::fullhelp::Widget> fullHelp;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  // None until an event-log answer brought entries.
  std::optional<core::data::api::Time> lastEventLogTimestamp;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::Layout> layout;
  std::shared_ptr<velko::layout::HBoxGrowLayout> socialLayout;
  bool openFullLog = false;
  // Terminal output of a refresh run by the ticker's action, returned with the next tick.
  platform::runtime::Cmd pendingOutput;
};

std::shared_ptr<Screen> New();

}  // namespace screen::dashboard
