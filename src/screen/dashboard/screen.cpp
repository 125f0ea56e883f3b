/*
 * Keeps a logged-in player's home screen current and turns single keys into screen switches, task
 * claims and tavern services. A refresh starts from a LoadFrom snapshot taken on the update loop;
 * fetchAll gathers the answers without touching any widget, and apply writes them into the widgets
 * and the shared context. updateData does all of this at once, while the ticker's action starts
 * the same fetch through background, whose finished message Update passes to apply. The event log
 * grows from lastEventLogTimestamp and the chat from the context's own position, so both ask only
 * for what is new. Keys go to gameKeyHandler or servicesKeyHandler by the current tipwell context,
 * which showLocationService and hideLocationService switch.
 */
#include "screen/dashboard/screen.h"

#include <any>
#include <chrono>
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
#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "internal/ticker/refresh.h"
#include "internal/ticker/ticker.h"
#include "platform/key/key.h"
#include "platform/log/log.h"
#include "platform/runtime/msg.h"
#include "platform/widget/spinner.h"
#include "quaro/quaro.h"
#include "screen/dialog/popup/screen.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/toosmall.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/characterinfo/widget.h"
#include "widget/fullhelp/widget.h"
#include "widget/help/widget.h"
#include "widget/locationinfo/widget.h"
#include "widget/runningtask/widget.h"
#include "widget/simplelogviewer/widget.h"
#include "widget/widget.h"

namespace screen::dashboard {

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
  [[nodiscard]] std::uint64_t TickerTag() const { return ticker.Tag(); }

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
  // panel: the full help or the location's services, over the chat row; none: the chat row and the help line.
  void showPanel(const std::shared_ptr<widget::fullhelp::Widget>& panel);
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
  std::shared_ptr<widget::fullhelp::Widget> servicesMenu;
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

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace kb = internal::keybind;
namespace ctx = internal::context;
namespace req = core::request;
namespace th = velko::theme;
using platform::key::Matches;
using quaro::L;

namespace {

const tipwell::KeymapContext& ContextGame = internal::route::help::GameDashboard;
const tipwell::KeymapContext& ContextServices = internal::route::help::LocationServices;

// Every log viewer starts blurred; OnEnter then focuses the first one the focus manager holds, the
// event log.
std::shared_ptr<widget::simplelogviewer::Widget> newViewer(const std::string& title) {
  auto viewer = widget::simplelogviewer::New(L(title));
  viewer->Style = widget::simplelogviewer::ThemedStyle();
  // Frame, title and one line: the title's rule makes way for that line in a short window.
  viewer->SetMinSize({10, 4});
  viewer->SetPreferredSize({30, 35});
  viewer->PreferWhatItHolds = true;
  viewer->OnBlur();
  return viewer;
}

}  // namespace

// Built on the update loop and copied into the worker's fetch, so fetchAll reads no state of the
// screen itself.
struct Screen::LoadFrom {
  std::optional<api::Time> events;        // none: the whole log
  std::optional<std::uint64_t> location;  // of the information held, none before the first
  std::optional<api::Time> chat;          // none: the whole chat
};

// Each field is one answer as fetched; when fetchAll stops after the character information, the
// fields after it keep their default values.
struct Screen::Loaded {
  ctx::FetchedCharacterInfo info;
  bool unreadMail = false;
  ctx::FetchedTask task;
  std::expected<api::EventLogResponse, internal::helper::Error> events;
  ctx::FetchedChat chat;
  std::expected<std::vector<api::CharacterBasicWithActivityResponse>, internal::helper::Error> characters;
};

Screen::Screen()
    : ticker(internal::ticker::New(
          60,
          [this] {
            // The action returns nothing, so the command that starts the background fetch waits in
            // pendingOutput, batched with anything still there, until Update returns it with a
            // tick. loadFrom is evaluated here, on the update loop, and only its copy goes to the
            // worker.
            pendingOutput =
                rt::Batch({pendingOutput, background.Start<Loaded>([from = loadFrom()] { return fetchAll(from); })});
          })),
      runningTask(widget::runningtask::New()),
      characterInfo(widget::characterinfo::New()),
      locationInfo(widget::locationinfo::New()),
      logEvent(newViewer("Events")),
      logChat(newViewer("Chat")),
      logCharacters(newViewer("Characters")),
      help(widget::help::New()),
      fullHelp(widget::fullhelp::New()),
      servicesMenu(widget::fullhelp::New()),
      statusMessage(velko::widget::statusmessage::New()) {
  // Only the characters viewer turns auto-scroll off; the event and chat viewers keep what
  // newViewer gave them.
  logCharacters->SetAutoScroll(false);
  // Both panels start hidden; showPanel later turns on exactly one of them, or the chat row with
  // the help line.
  fullHelp->SetActive(false);
  servicesMenu->SetActive(false);
  socialLayout = velko::layout::NewHBoxGrowLayout(1, 0, logChat, logCharacters);
  // The chat row, the help panel and the services menu take turns in one place (showPanel switches them).
  auto content = velko::layout::NewDefinedWidthVerticalLayout(
      35, velko::GetTheme()->Size(internal::theme::SizeMaxContentWidth), velko::Size{10, 4}, runningTask, characterInfo,
      locationInfo, logEvent, socialLayout, fullHelp, servicesMenu, statusMessage, help);
  // The character's own events outrank the chat excerpt and the people around: that row goes first. The
  // header shrinks toward its name line, the task to one line and the location loses its description before the
  // events make way; they grow back once the logs show all they hold.
  auto giveWay = widget::GiveWay({socialLayout, locationInfo, logEvent, characterInfo});
  // The header, the location and the events come in at their least before any of them grows: the screen's main
  // parts stay at any size it draws. The full help and the services menu, which the player opened, take their
  // rows (every key they offer, the tavern's costs) before them.
  giveWay.EnterFirst = true;
  content->SetGiveWay(std::move(giveWay));
  layout = velko::layout::NewCenterLayout(content);
  // The order of adding fixes the tab indexes gameKeyHandler reads on submit: 0 the events, 1 the
  // chat, 2 the characters.
  focusManager.Add(logEvent.get());
  focusManager.Add(logChat.get());
  focusManager.Add(logCharacters.get());
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  tipwell::SwitchContext(ContextGame);
  logEvent->SetTitle(L("Events"));
  logChat->SetTitle(L("Chat"));
  logCharacters->SetTitle(L("Characters"));
  statusMessage->Reset();
  // The parameter is read first as a status message, then as an error; anything else leaves the
  // status line empty after the reset.
  if (const auto* status = internal::route::Dashboard.Read<widget::StatusMessageParam>(param)) {
    statusMessage->SetMessage(status->Content, status->Type);
  } else if (const auto* err = internal::route::Dashboard.Read<internal::helper::Error>(param)) {
    statusMessage->SetError(*err);
  }
  // Emptying the event log makes loadFrom ask for the whole log, so each entry reloads it from the
  // start instead of appending to the last visit's lines.
  logEvent->SetContent({});
  rt::Cmd output = updateData();
  focusManager.Focus(0);
  resetHelp();
  return rt::Batch({runningTask->Init(), ticker.Start(), std::move(output)});
}

std::any Screen::OnExit() {
  // A background refresh under way is dropped, so its answers are not applied after the screen is
  // left.
  background.Drop();
  resetHelp();
  // Set only by submitting on the event log; clearing it means a later exit to any other screen
  // carries nothing.
  if (openFullLog) {
    openFullLog = false;
    return internal::route::LogFull.Carry(logEvent->GetContent());
  }
  return {};
}

std::shared_ptr<velko::Layout> Screen::Render() {
  return layout;
}

// Leaves pendingOutput empty, so each queued command goes out only once.
rt::Cmd Screen::takePendingOutput() {
  return std::exchange(pendingOutput, rt::Cmd{});
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (background.Owns(msg)) {
    // Take gives nothing for a message with nothing to apply; otherwise it holds either the Loaded
    // answers or the error of a fetch that broke off.
    auto loaded = background.Take<Loaded>(msg);
    if (!loaded) return {};
    if (*loaded) return apply(std::move(**loaded));
    // A fetch that broke off is a failed refresh: the data shown stays, the status line says so.
    platform::log::Printf("dashboard refresh failed: {}", loaded->error());
    statusMessage->SetError(internal::helper::UnexpectedResponse());
    return {};
  }
  if (rt::As<velko::TickMsg>(msg)) {
    // The tick goes to Handle before pendingOutput is taken, so a background start queued by the
    // ticker's action leaves with this tick; a tick Handle does not take is ignored.
    auto [handled, next] = ticker.Handle(msg);
    if (!handled) return {};
    return rt::Batch({std::move(next), takePendingOutput()});
  }
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    // Any key clears the status line, so a message lasts until the next key press.
    statusMessage->Reset();
    if (Matches(*key, kb::Quit)) return rt::Quit();
    std::pair<rt::Cmd, bool> result{{}, false};
    const auto& context = tipwell::CurrentContext();
    if (context == ContextGame) {
      result = gameKeyHandler(*key);
    } else if (context == ContextServices) {
      result = servicesKeyHandler(*key);
    }
    // A key neither handler used falls through to the focus manager below.
    if (result.second) return result.first;
  } else if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) {
    rt::Cmd claimed;
    // Only a yes to the early-claim dialog claims; any other dialog exit only restarts the running
    // task, the ticker and the background chain.
    if (exit->DialogID == EarlyClaimDialogID && screen::dialog::popup::AnsweredYes(*exit)) claimed = doClaim();
    // No tick or answer reached this screen while the dialog was open: the chains start afresh.
    background.Drop();
    return rt::Batch({std::move(claimed), runningTask->Init(), ticker.Restart()});
  }
  (void)focusManager.Update(msg);
  // Spinner ticks go to the running task widget, and its command is what Update returns.
  if (rt::As<platform::widget::SpinnerTickMsg>(msg)) return runningTask->Update(msg);
  return {};
}

Screen::LoadFrom Screen::loadFrom() const {
  LoadFrom from;
  // Events are asked for from the last seen timestamp only while the viewer holds lines; an empty
  // viewer, as after OnEnter, leaves events at none and so gets the whole log.
  if (!logEvent->GetContent().empty()) from.events = lastEventLogTimestamp;
  // Without cached character information location stays none, and fetchAll then starts the chat
  // over.
  if (ctx::CachedCharacterInfo) from.location = ctx::CachedCharacterInfo->Location.ID;
  from.chat = ctx::ChatSince();
  return from;
}

// The requests go out one after another in this order; once the character information failed, no
// more are sent. Only the answers are gathered: nothing the update loop owns is touched.
Screen::Loaded Screen::fetchAll(const LoadFrom& from) {
  Loaded out;
  out.info = ctx::FetchCharacterInfo();
  // Stops unless Info arrived and Money is both present and true when tested; the mail flag, task,
  // events, chat and characters then keep their defaults.
  if (!out.info.Info || !out.info.Money || !*out.info.Money) return out;
  out.unreadMail = ctx::RefreshHaveUnreadMail();
  out.task = widget::runningtask::Widget::FetchCurrentCharacter();
  out.events = internal::helper::FetchSuccess(req::CharacterGetEventLog(from.events));
  // Taking in information from somewhere new empties the chat, which then starts from the beginning.
  const bool chatStartsOver = !from.location || *from.location != out.info.Info->Location.ID;
  out.chat = ctx::FetchChat(chatStartsOver ? std::nullopt : from.chat);
  out.characters = internal::helper::FetchSuccess(req::LocationGetCharacters());
  return out;
}

rt::Cmd Screen::updateData() {
  background.Drop();
  // Runs on the update loop and blocks it until every request has answered.
  return apply(fetchAll(loadFrom()));
}

rt::Cmd Screen::apply(Loaded loaded) {
  // ApplyCharacterInfo takes the character answers into the shared context; when it fails only the
  // error is shown, and the task, events, chat and characters fetched with it are dropped, so
  // every panel keeps what it showed.
  auto info = ctx::ApplyCharacterInfo(std::move(loaded.info));
  if (!info) {
    updateErr(info.error());
    return {};
  }
  characterInfo->UpdateData(
      widget::characterinfo::ConvertCharacterInfoResponseToData(info->Info, info->Money, loaded.unreadMail));
  locationInfo->UpdateData(info->Info.Location);
  // The running task's command is the one this method returns; the log updates produce none.
  rt::Cmd output = runningTask->ApplyCurrentCharacter(std::move(loaded.task));
  updateEventLog(std::move(loaded.events));
  updateChat(std::move(loaded.chat));
  updateVisibleCharacters(std::move(loaded.characters));
  return output;
}

void Screen::updateErr(const std::optional<internal::helper::Error>& err) {
  if (err) statusMessage->SetError(*err);
}

void Screen::updateEventLog(std::expected<api::EventLogResponse, internal::helper::Error> answer) {
  // A failed event request keeps the lines shown and lastEventLogTimestamp, so the next refresh
  // asks from the same point again.
  if (!answer) {
    statusMessage->SetError(answer.error());
    return;
  }
  // No new entries: the viewer and the timestamp stay as they are.
  if (answer->Entries.empty()) return;
  const auto title = velko::GetTheme()->Style(th::StyleTitle);
  std::vector<std::string> lines;
  lines.reserve(answer->Entries.size());
  for (const auto& entry : answer->Entries) {
    lines.push_back(quaro::Format(
        "%s - %s", {title.Render(internal::config::FormatDateTime(entry.Timestamp.Seconds)), entry.Value}));
  }
  // An empty viewer takes the lines whole; otherwise each one is appended after the lines already
  // shown.
  if (logEvent->GetContent().empty()) {
    logEvent->SetContent(std::move(lines));
  } else {
    for (auto& line : lines) logEvent->AppendContent(std::move(line));
  }
  // The last entry's timestamp is where the next request starts, through loadFrom.
  lastEventLogTimestamp = answer->Entries.back().Timestamp;
}

void Screen::updateChat(ctx::FetchedChat answer) {
  // The answer goes into the context's ChatLines first; the viewer is then refreshed from those
  // lines.
  ctx::AppendChat(std::move(answer));
  const auto& held = logChat->GetContent();
  // When the newest context line already ends the viewer, nothing new arrived and the viewer is
  // left untouched; an empty ChatLines always replaces the viewer's content.
  if (!ctx::ChatLines.empty() && !held.empty() && ctx::ChatLines.back() == held.back()) return;
  logChat->SetContent(ctx::ChatLines);
}

void Screen::updateVisibleCharacters(
    std::expected<std::vector<api::CharacterBasicWithActivityResponse>, internal::helper::Error> answer) {
  // On error the previous list stays and the status line shows the error.
  if (!answer) {
    statusMessage->SetError(answer.error());
    return;
  }
  const auto theme = velko::GetTheme();
  const auto title = theme->Style(th::StyleTitle);
  const auto secondary = theme->Style(th::StyleSecondary);
  std::vector<std::string> entries;
  entries.reserve(answer->size());
  for (const auto& c : *answer) {
    // Each character takes two lines: the name in the title style with its race after a dash, then
    // the current activity indented by two spaces.
    entries.push_back(title.Render(quaro::Format("%s %s", {c.FirstName, c.LastName})) + secondary.Render(" - ") +
                      internal::style::RaceStyle(c.RaceName).Render(c.RaceName) + "\n  " +
                      secondary.Render(c.CurrentActivityTitle));
  }
  // The list is replaced whole on every answer, unlike the event log, which appends.
  logCharacters->SetContent(std::move(entries));
}

void Screen::showPanel(const std::shared_ptr<widget::fullhelp::Widget>& panel) {
  // nullptr shows the help line and the chat row and hides both panels; fullHelp or servicesMenu
  // shows only that panel in their place.
  help->SetActive(panel == nullptr);
  socialLayout->SetActive(panel == nullptr);
  fullHelp->SetActive(panel == fullHelp);
  servicesMenu->SetActive(panel == servicesMenu);
}

// Also clears ShowAll and restores both panel titles, so OnEnter and OnExit leave the help closed.
void Screen::resetHelp() {
  tipwell::ShowAll = false;
  showPanel(nullptr);
  fullHelp->SetTitle(L("Help"));
  servicesMenu->SetTitle(L("Location services"));
}

// Returns the command and whether the key was used; Update passes an unused key on to the focus
// manager.
std::pair<rt::Cmd, bool> Screen::gameKeyHandler(const rt::KeyMsg& key) {
  auto go = [](const velko::ScreenID& id) { return std::pair<rt::Cmd, bool>{velko::SwitchScreen(id), true}; };
  if (Matches(key, kb::Submit)) {
    // Submit opens the full screen of the focused log; the case numbers follow the order in which
    // the constructor added the logs to the focus manager.
    switch (focusManager.TabIndex()) {
      case 0:
        // OnExit reads this flag and carries the event lines to the full log screen.
        openFullLog = true;
        return go(internal::route::LogFull);
      case 1:
        return go(internal::route::Chat);
      case 2:
        return go(internal::route::CharacterLocationList);
      default:
        return {{}, false};
    }
  }
  if (Matches(key, kb::Back)) return go(internal::route::CharacterSelection);
  if (Matches(key, kb::Help)) {
    // Help toggles the full help panel in place of the chat row and the help line.
    tipwell::ShowAll = !tipwell::ShowAll;
    showPanel(tipwell::ShowAll ? fullHelp : nullptr);
    return {{}, true};
  }
  // Space is always taken; with no task, claim does nothing.
  if (Matches(key, kb::Space)) return {claim(), true};
  if (Matches(key, kb::KeyL)) {
    // The services open only with no task shown; the key is reported unused either way, so it also
    // reaches the focus manager.
    if (checkRunningTask()) showLocationService();
    return {{}, false};
  }
  if (Matches(key, kb::CtrlB)) return go(internal::route::SendFeedback);
  struct Guarded {
    const platform::key::Binding* binding;
    const velko::ScreenID* screen;
  };
  // These four screens, and the NPC screen below, open only when no task is shown; otherwise the
  // key is reported unused after checkRunningTask set its message.
  for (const Guarded& g : {Guarded{&kb::KeyT, &internal::route::Travel}, Guarded{&kb::KeyA, &internal::route::Activity},
                           Guarded{&kb::KeyF, &internal::route::Fight}, Guarded{&kb::KeyC, &internal::route::Craft}}) {
    if (!Matches(key, *g.binding)) continue;
    if (checkRunningTask()) return go(*g.screen);
    return {{}, false};
  }
  if (Matches(key, kb::KeyY)) return go(internal::route::Chat);
  if (Matches(key, kb::KeyI)) return go(internal::route::Inventory);
  if (Matches(key, kb::KeyH)) return go(internal::route::CharacterSheet);
  if (Matches(key, kb::KeyN)) {
    if (checkRunningTask()) return go(internal::route::Npc);
    return {{}, false};
  }
  if (Matches(key, kb::KeyM)) return go(internal::route::LocationInfo);
  if (Matches(key, kb::KeyS)) return go(internal::route::ScriptExplorer);
  if (Matches(key, kb::KeyU)) return go(internal::route::UserSettings);
  return {{}, false};
}

// Back closes the menu; every other key acts only when it matches a binding that is also visible,
// and showLocationService decides visibility from the location's features.
std::pair<rt::Cmd, bool> Screen::servicesKeyHandler(const rt::KeyMsg& key) {
  auto go = [](const velko::ScreenID& id) { return std::pair<rt::Cmd, bool>{velko::SwitchScreen(id), true}; };
  if (Matches(key, kb::Back)) {
    hideLocationService();
    return {{}, true};
  }
  auto offered = [&key](const platform::key::Binding& b) { return Matches(key, b) && tipwell::IsKeybindVisible(b); };
  if (offered(kb::KeyS)) return go(internal::route::Shop);
  if (offered(kb::KeyB)) return go(internal::route::Bank);
  if (offered(kb::KeyT)) {
    // The request is sent and the refresh applied before the menu is hidden; the tavern's command
    // is what goes back.
    rt::Cmd cmd = tavernSleep();
    hideLocationService();
    return {std::move(cmd), true};
  }
  if (offered(kb::KeyR)) {
    rt::Cmd cmd = tavernRegen();
    hideLocationService();
    return {std::move(cmd), true};
  }
  if (offered(kb::KeyM)) return go(internal::route::Mailbox);
  if (offered(kb::KeyA)) return go(internal::route::AuctionMenu);
  return {{}, false};
}

bool Screen::checkRunningTask() {
  // Any task data, running or finished, blocks; doClaim empties it on a successful claim.
  if (runningTask->GetData()) {
    statusMessage->SetMessage(L("A task is running. Claim the reward before doing this."), widget::MessageInfo);
    return false;
  }
  return true;
}

// Switches to the services context with every hint shown, then hides the services this location
// lacks; without cached character information all six are hidden.
void Screen::showLocationService() {
  tipwell::SwitchContext(ContextServices);
  tipwell::ShowAll = true;
  showPanel(servicesMenu);
  const auto& info = ctx::CachedCharacterInfo;
  auto has = [&info](const char* feature) { return info && info->Location.HaveFeature(feature); };
  tipwell::SetKeybindVisible(kb::KeyB, has("bank"));
  // The single tavern feature enables both R and T.
  tipwell::SetKeybindVisible(kb::KeyR, has("tavern"));
  tipwell::SetKeybindVisible(kb::KeyT, has("tavern"));
  tipwell::SetKeybindVisible(kb::KeyS, has("merchant"));
  tipwell::SetKeybindVisible(kb::KeyM, has("mailbox"));
  tipwell::SetKeybindVisible(kb::KeyA, has("auction_house"));
}

void Screen::hideLocationService() {
  tipwell::SwitchContext(ContextGame);
  tipwell::ShowAll = false;
  resetHelp();
}

// On failure ReportChangeFailure gets the status line and a callback that refreshes; on success
// the message is set first and the refresh then applies the new state.
rt::Cmd Screen::tavern(platform::http::Request request, const char* success) {
  auto answer = internal::helper::SendExpecting(std::move(request));
  if (!answer)
    return internal::helper::ReportChangeFailure(*statusMessage, answer.error(), [this] { return updateData(); });
  statusMessage->SetMessage(L(success), widget::MessageSuccess);
  return updateData();
}

rt::Cmd Screen::tavernSleep() {
  return tavern(req::LocationTavernSleep(), "New respawn location set !");
}

rt::Cmd Screen::tavernRegen() {
  return tavern(req::LocationTavernRegen(), "HP and MP fully regenerated !");
}

rt::Cmd Screen::claim() {
  // No task: nothing happens. A task still running asks first through the early-claim dialog,
  // whose answer comes back to Update as a DialogExitMsg; a finished task is claimed at once.
  const auto& task = runningTask->GetData();
  if (!task) return {};
  if (task->IsRunning) {
    return velko::OpenDialog(
        EarlyClaimDialogID, screen::dialog::popup::NewYesNo(L(
                                "Are you sure you want to claim the current unfinished task? Rewards might be lost.")));
  }
  return doClaim();
}

rt::Cmd Screen::doClaim() {
  auto answer = internal::helper::SendExpecting(req::TaskClaim());
  // Whether the task is still running is read back with the rest.
  if (!answer)
    return internal::helper::ReportChangeFailure(*statusMessage, answer.error(), [this] { return updateData(); });
  // The task widget is emptied before the refresh, so checkRunningTask lets the guarded keys
  // through even if that refresh fails.
  runningTask->UpdateData(std::nullopt);
  rt::Cmd output = updateData();
  return rt::Batch({std::move(output), ctx::RefreshTerminalTitle(std::nullopt)});
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

// Each detail accessor casts without checking, so it must be given a screen made by New.
const widget::runningtask::Widget& RunningTask(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).RunningTask();
}

const widget::simplelogviewer::Widget& EventLog(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).EventLog();
}

const widget::simplelogviewer::Widget& ChatLog(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).ChatLog();
}

std::uint64_t TickerTag(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).TickerTag();
}

}  // namespace detail

}  // namespace screen::dashboard
