/*
 * Shows the outcome of an update check and carries out the update. At start-up it reads
 * updater::StartupResult, while OpenCheck leaves globals that the next OnEnter picks up to run a
 * check of its own on a task. That check answers with a CheckedMsg stamped with the entry's
 * generation. DecideEntry and setState turn a result into a Phase, and handleKey and
 * refreshHelpKeys both decide by that Phase. startUpdate runs updater::Apply as a must-finish task
 * that shares a byte counter with the screen; the progress ticker reads that counter, and a
 * FinishedMsg settles the outcome.
 */
#include "screen/clientupdate/screen.h"

#include <algorithm>
#include <any>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "core/data/api/common.h"
#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "internal/ticker/ticker.h"
#include "internal/updater/updater.h"
#include "platform/key/key.h"
#include "platform/log/log.h"
#include "platform/runtime/msg.h"
#include "platform/widget/progress.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/progressbar/widget.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/help/widget.h"
#include "widget/simplelogviewer/widget.h"

namespace screen::clientupdate {

namespace {

// Written by OpenCheck with UserCheckRequested, read by the screen's next entry.
velko::ScreenID UserCheckFrom;
// The screen that was previous when OpenCheck ran; exitCmd puts it back after leaving.
velko::ScreenID UserCheckPrevious;

}  // namespace

// The outcome of a check on request, stamped with the entry that started it.
struct CheckedMsg {
  internal::updater::Result result;
  std::string err;  // the version request's error; empty: none
  // Copied from generation when the check starts; handleChecked drops the message unless it still
  // equals generation.
  std::uint64_t gen = 0;
};

// One object serves every entry, so state_ and generation persist between visits.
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
  // The player may leave without updating when the check was their own request or the update is
  // optional.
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
  // reason is DecideEntry's code: 2 incompatible, 3 no file, anything else the write failure.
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
  // Taken from UserCheckRequested on entry; decides escape rights and where exitCmd goes.
  bool userInitiated = false;
  // Copied from the globals on entry, so a later OpenCheck does not change where this visit
  // returns.
  velko::ScreenID checkFrom;
  velko::ScreenID checkRestorePrevious;
  internal::updater::Result result;
  // Handed to updater::Apply with each download; the screen only loads it on ticks to draw
  // progress.
  std::shared_ptr<std::atomic<std::int64_t>> progress = std::make_shared<std::atomic<std::int64_t>>(0);
  internal::ticker::Ticker ticker;
  // The tick callback cannot return a command, so it leaves one here for Update to send with the
  // next tick.
  platform::runtime::Cmd progressCmd;
  // Raised on every OnEnter, so a check started by an earlier visit is ignored.
  std::uint64_t generation = 0;
};

namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace updater = internal::updater;
namespace sm = velko::widget::statusmessage;
using platform::key::Matches;
using quaro::L;
using quaro::Lf;

namespace {

// Bytes in a mebibyte; the status line labels the quotient "MB", so 5242880 bytes shows as 5.0.
constexpr double MiB = 1048576.0;

// Kept as the source text and passed through L at each use, so it follows the current language.
const std::string escAdvice = "Press esc to continue without updating.";

// An empty line takes no row: what the state has to say stays together.
void setLine(velko::SimpleRenderable& line, std::string text) {
  line.SetActive(!text.empty());
  line.SetValue(std::move(text));
}

// The version the server expects: only a 2xx answer naming one counts, as at start-up.
CheckedMsg checkForUpdates(const std::string& lang, std::uint64_t gen) {
  CheckedMsg msg;
  msg.gen = gen;
  auto fetched = internal::helper::FetchWithStatus(core::request::VersionGet());
  if (!fetched) {
    msg.err = fetched.error().Text;
    return msg;
  }
  // A status Require2xx rejects, or a 2xx answer without a client version, is logged and reported
  // as an unexpected response, never compared.
  if (internal::helper::Require2xx(fetched->Status) || fetched->Value.ClientTui.empty()) {
    platform::log::Printf("version request: status {}, client version \"{}\"", fetched->Status,
                          fetched->Value.ClientTui);
    msg.err = internal::helper::UnexpectedResponse().Text;
    return msg;
  }
  // A failing comparison is reported through result.Err, which DecideEntry treats like a failed
  // request.
  msg.result = updater::Check(std::string(updater::ClientVersion), fetched->Value.ClientTui, lang);
  return msg;
}

}  // namespace

// The screen's OnEnter ignores its parameter, so the request travels through these globals, which
// the next entry reads and clears.
rt::Cmd OpenCheck(const velko::ScreenID& from) {
  UserCheckRequested = true;
  UserCheckFrom = from;
  UserCheckPrevious = velko::PreviousScreen;
  return velko::SwitchScreen(ScreenID);
}

// The tests run in order, so the first one that fits wins: a check error beats everything, then no
// update, then a required version the server's compat rejects, then no file, then an unwritable
// directory. For example, a required update that is incompatible and also has no file gives
// {Manual, 2}.
Entry detail::DecideEntry(const std::optional<std::string>& checkErr, const std::optional<std::string>& writeErr,
                          const updater::Result& result) {
  if (checkErr || !result.Err.empty()) return {Phase::CheckFailed, 1};
  if (result.Mode_ == updater::ModeNone) return {Phase::UpToDate, 0};
  if (result.Mode_ == updater::ModeRequired && !updater::Compatible(result.Latest, result.ServerCompat))
    return {Phase::Manual, 2};
  if (!result.HasFile()) return {Phase::Manual, 3};
  if (writeErr) return {Phase::Manual, 4};
  return {Phase::Ready, 0};
}

Screen::Screen()
    : title(velko::NewSimpleRenderable("")),
      subtitle(velko::NewSimpleRenderable("")),
      detail(velko::NewSimpleRenderable("")),
      statusMessage(sm::New()),
      notes(widget::simplelogviewer::New(L("Release notes"))),
      bar(velko::widget::progressbar::New("")),
      help(widget::help::New()),
      ticker(internal::ticker::New(1, [this] { onProgressTick(); })) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(velko::theme::StyleTitle);
  subtitle->Style = theme->Style(velko::theme::StyleSecondary);
  detail->Style = theme->Style(velko::theme::StyleText);
  notes->Style = widget::simplelogviewer::ThemedStyle();
  // Its frame, title and one line at least; it takes the rows the rest leave, up to the notes' length.
  notes->SetMinSize(velko::Size{30, 5});
  notes->SetPreferredSize(velko::Size{30, 120});
  notes->SetAutoScroll(false);
  // Keys that no phase takes fall through Update to the notes, which scroll with them.
  notes->OnFocus();
  bar->SetTitleProgressVisibility(false);
  bar->SetPercentageVisibility(true);
  // Hidden until a download starts; an empty or inactive line takes no row.
  bar->SetActive(false);
  // A spacer of its own in each place: the layout sizes each one apart.
  layout = velko::layout::NewCenterLayout(velko::layout::NewDefinedWidthVerticalLayout(
      35, theme->Size(internal::theme::SizeMaxContentWidth), velko::Size{10, 4}, title, subtitle, velko::NewBlankLine(),
      notes, velko::NewBlankLine(), bar, statusMessage, detail, velko::NewBlankLine(), help));
}

bool Screen::canEscape() const {
  return userInitiated || result.Mode_ == updater::ModeOptional;
}

rt::Cmd Screen::OnEnter(const std::any&) {
  tipwell::SwitchContext(internal::route::help::ClientUpdate);
  // Raised even on the early return below, so a check still under way from a previous visit is
  // dropped.
  ++generation;
  if (state_ == Phase::Downloading || state_ == Phase::Installing || state_ == Phase::Installed ||
      state_ == Phase::Restarting) {
    // Opened again while an installation runs or after it succeeded (the start-up check can arrive
    // late): it goes on as it was, and never offers to install a second time.
    UserCheckRequested = false;
    refreshHelpKeys();
    return {};
  }
  // Reads and clears the flag in one step: each OpenCheck turns exactly one entry into a check.
  userInitiated = std::exchange(UserCheckRequested, false);
  notes->SetTitle(L("release notes"));
  if (!userInitiated) return enterPending();
  checkFrom = UserCheckFrom;
  checkRestorePrevious = UserCheckPrevious;
  return enterUserInitiated();
}

rt::Cmd Screen::enterPending() {
  result = updater::StartupResult;
  // Nothing to update: the screen passes straight on to login and draws nothing.
  if (result.Mode_ == updater::ModeNone) return velko::SwitchScreen(internal::route::Login);
  setNewUpdateTitle();
  setSubtitleVersions();
  refreshNotes();
  bar->SetActive(false);
  statusMessage->Reset();
  setLine(*detail, "");
  // No check error on this path: a CheckFailed here comes only from the start-up result's Err.
  setState(std::nullopt, updater::PreflightWritable());
  if (state_ == Phase::CheckFailed) enterCheckFailed(result.Err);
  refreshHelpKeys();
  return {};
}

rt::Cmd Screen::enterUserInitiated() {
  result = {};
  progress->store(0);
  state_ = Phase::Checking;
  refreshHelpKeys();
  title->SetValue(L("Checking for updates..."));
  setLine(*subtitle, "");
  setLine(*detail, "");
  notes->SetActive(false);
  bar->SetActive(false);
  statusMessage->Reset();
  // Read here: the check itself runs on a task of its own and touches nothing of the screen's.
  const std::string lang = internal::config::Settings().GetString(internal::config::KeyLanguage);
  const std::uint64_t gen = generation;
  // The command runs off the screen; its CheckedMsg comes back through Update to handleChecked.
  return [lang, gen]() -> rt::Msg { return checkForUpdates(lang, gen); };
}

// Decides the state of an entry and draws the manual cases.
void Screen::setState(const std::optional<std::string>& checkErr, const std::optional<std::string>& writeErr) {
  // Fully qualified because inside Screen the name detail is the member line, not the namespace.
  const Entry e = ::screen::clientupdate::detail::DecideEntry(checkErr, writeErr, result);
  state_ = e.State;
  if (state_ == Phase::Manual) enterManual(e.Reason, writeErr);
}

void Screen::handleChecked(const CheckedMsg& msg) {
  // Stale: this check was started by an earlier entry.
  if (msg.gen != generation) return;
  result = msg.result;
  setLine(*detail, "");
  setSubtitleVersions();
  refreshNotes();
  // An empty err means the request went through.
  const std::optional<std::string> checkErr = msg.err.empty() ? std::nullopt : std::optional(msg.err);
  setState(checkErr, updater::PreflightWritable());
  switch (state_) {
    case Phase::Ready:
      setNewUpdateTitle();
      statusMessage->Reset();
      break;
    case Phase::CheckFailed:
      // The request's own error comes first; otherwise the comparison's.
      enterCheckFailed(checkErr ? *checkErr : result.Err);
      break;
    case Phase::UpToDate:
      title->SetValue(L("Kestrune is up to date"));
      setLine(*subtitle, result.Current);
      statusMessage->SetMessage(L("You are running the latest version."), sm::MessageSuccess);
      break;
    // Manual was drawn by setState; other phases cannot come out of DecideEntry.
    default:
      break;
  }
  refreshHelpKeys();
}

rt::Cmd Screen::exitCmd() {
  // Start-up path: the only way on is to login.
  if (!userInitiated) return velko::SwitchScreen(internal::route::Login);
  rt::Cmd cmd = velko::SwitchScreen(checkFrom);
  velko::SetPreviousScreen(checkRestorePrevious);
  return cmd;
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  // A key no phase takes falls through to the notes below.
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    bool taken = false;
    rt::Cmd cmd = handleKey(*key, taken);
    if (taken) return cmd;
  } else if (const auto* checked = rt::As<CheckedMsg>(msg)) {
    handleChecked(*checked);
    return {};
  } else if (rt::As<platform::widget::ProgressFrameMsg>(msg) != nullptr) {
    return bar->Update(msg);
  } else if (rt::As<velko::TickMsg>(msg) != nullptr) {
    // Ticks carrying another ticker's tag are not taken and return nothing.
    auto [taken, next] = ticker.Handle(msg);
    if (!taken) return {};
    // The command onProgressTick left, sent once and cleared.
    return rt::Batch({next, std::exchange(progressCmd, {})});
  } else if (const auto* finished = rt::As<FinishedMsg>(msg)) {
    return handleFinished(*finished);
  } else if (rt::As<rt::QuitWaitMsg>(msg) != nullptr) {
    // The progress keeps the status line; the word on quitting goes below it.
    if (state_ == Phase::Downloading || state_ == Phase::Installing)
      setLine(*detail, L("Kestrune quits as soon as the installation has finished."));
    return {};
  }
  return notes->Update(msg);
}

// taken starts true and is reset only at the end, so every return inside the switch claims the
// key. Downloading, Installing and Restarting take no key.
rt::Cmd Screen::handleKey(const rt::KeyMsg& key, bool& taken) {
  const bool submit = Matches(key, kb::Submit), back = Matches(key, kb::Back);
  taken = true;
  switch (state_) {
    case Phase::Ready:
      if (submit) return startUpdate();
      if (back && canEscape()) return exitCmd();
      break;
    case Phase::Failed:
      if (Matches(key, kb::KeyR)) return startUpdate();
      if (back && canEscape()) return exitCmd();
      break;
    case Phase::Manual:
    case Phase::CheckFailed:
    case Phase::RollbackFailed:
      if (back && canEscape()) return exitCmd();
      break;
    case Phase::Installed:
      if (submit) return restart();
      break;
    case Phase::Checking:
    case Phase::UpToDate:
      // Nothing to install here, so leaving is always allowed.
      if (back) return exitCmd();
      break;
    default:
      break;
  }
  taken = false;
  return {};
}

rt::Cmd Screen::startUpdate() {
  state_ = Phase::Downloading;
  progress->store(0);
  setNewUpdateTitle();
  bar->SetActive(true);
  notes->SetActive(false);
  statusMessage->SetMessage(L("Downloading..."), sm::MessageInfo);
  setLine(*detail, "");
  refreshHelpKeys();
  // Quitting waits for the installation: cut short, it could leave no executable behind. The download
  // itself ends at once on ctrl+c, so the wait is that of the swap alone.
  rt::Cmd apply = rt::MustFinish([web = internal::config::WebURL, file = result.File, counter = progress]() -> rt::Msg {
    return FinishedMsg{updater::Apply(web, file, counter)};
  });
  // The first progress is drawn at once; the ticker restarts for the following ones.
  return rt::Batch({apply, refreshProgress(), ticker.Restart()});
}

void Screen::onProgressTick() {
  progressCmd = refreshProgress();
}

rt::Cmd Screen::refreshProgress() {
  const std::int64_t size = result.File.SizeBytes;
  // Nothing to draw outside a download, or when the file's size is unknown.
  if (state_ != Phase::Downloading || size <= 0) return {};
  const std::int64_t read = progress->load();
  statusMessage->SetMessage(
      fmt::format("{:.1f} / {:.1f} MB", static_cast<double>(read) / MiB, static_cast<double>(size) / MiB),
      sm::MessageInfo);
  // All bytes read: for example 10485760 of 10485760 moves to Installing, after which ticks draw
  // nothing.
  if (read >= size) {
    state_ = Phase::Installing;
    statusMessage->SetMessage(L("Verifying and installing..."), sm::MessageInfo);
  }
  // Capped at 1.0 in case the counter overshoots the announced size.
  return bar->SetPercent(std::min(1.0, static_cast<double>(read) / static_cast<double>(size)));
}

rt::Cmd Screen::handleFinished(const FinishedMsg& msg) {
  if (msg.err) {
    bar->SetActive(false);
    title->SetValue(L("Update failed"));
    // A failed rollback leaves the old executable at OldPath; the player must reinstall it by
    // hand, and r does not retry.
    if (msg.err->Rollback) {
      state_ = Phase::RollbackFailed;
      statusMessage->SetMessage(
          L("The update failed.") + "\n" + msg.err->Text + "\n\n" +
              Lf("The previous version was saved at %s. Reinstall it manually.", {msg.err->Rollback->OldPath}),
          sm::MessageError);
    } else {
      state_ = Phase::Failed;
      statusMessage->SetMessage(L("The update failed.") + "\n" + msg.err->Text + "\n\n" + L("Press r to retry."),
                                sm::MessageError);
    }
    refreshHelpKeys();
    return {};
  }
  state_ = Phase::Installed;
  title->SetValue(L("Update installed"));
  statusMessage->SetMessage(L("Press enter to restart Kestrune and finish the update."), sm::MessageSuccess);
  setLine(*detail, "");
  refreshHelpKeys();
  return bar->SetPercent(1.0);
}

rt::Cmd Screen::restart() {
  state_ = Phase::Restarting;
  statusMessage->SetMessage(L("Restarting..."), sm::MessageInfo);
  // The flag is set before quitting so what runs after the quit can tell a restart from a plain
  // exit.
  updater::RestartRequested = true;
  refreshHelpKeys();
  return rt::Quit();
}

std::string Screen::downloadHint() const {
  return L("Download the new version here:") + "\n" + internal::config::WebURL + "/clienttui";
}

void Screen::enterManual(int reason, const std::optional<std::string>& writeErr) {
  state_ = Phase::Manual;
  bar->SetActive(false);
  notes->SetActive(false);
  std::string hint = downloadHint();
  const bool required = result.Mode_ == updater::ModeRequired;
  // The server wants a version that is not published yet, so no download link is offered.
  if (reason == 2) {
    setLine(*subtitle, result.Current + "  \u2192  " + result.ServerCompat);
    title->SetValue(L("Version not compatible"));
    statusMessage->SetMessage(Lf("The server requires version %s, but the latest published version is %s.",
                                 {result.ServerCompat, result.Latest}) +
                                  "\n" + L("Updating is not possible yet."),
                              sm::MessageError);
    hint.clear();
  } else if (reason == 3 && !required) {
    title->SetValue(L("Update available"));
    statusMessage->SetMessage(L("No build is published for your platform."), sm::MessageWarning);
  } else if (reason == 3) {
    title->SetValue(L("Version not compatible"));
    statusMessage->SetMessage(L("No build is published for your platform, so updating is not possible."),
                              sm::MessageError);
  } else {
    title->SetValue(required ? L("Update required") : L("Update available"));
    // value_or: writeErr is normally set for this case, but an empty line is shown if not.
    statusMessage->SetMessage(L("Kestrune cannot write to its own directory.") + "\n" + writeErr.value_or(""),
                              sm::MessageWarning);
  }
  // Without an escape the hint is all that is left; with one, the esc advice goes after it.
  if (!canEscape()) {
    setLine(*detail, hint);
  } else if (hint.empty()) {
    setLine(*detail, L(escAdvice));
  } else {
    setLine(*detail, hint + "\n\n" + L(escAdvice));
  }
}

void Screen::enterCheckFailed(const std::string& err) {
  state_ = Phase::CheckFailed;
  bar->SetActive(false);
  notes->SetActive(false);
  // Without an escape this is a required update whose check failed, so the player is told the
  // version is incompatible.
  if (canEscape()) {
    title->SetValue(L("Could not check for updates"));
    statusMessage->SetMessage(L("Could not reach the server.") + "\n" + err, sm::MessageWarning);
    setLine(*detail, L(escAdvice));
  } else {
    title->SetValue(L("Version not compatible"));
    statusMessage->SetMessage(
        L("Your version is not compatible with the server, and the server cannot be reached right now."),
        sm::MessageError);
    setLine(*detail, downloadHint());
  }
}

void Screen::setNewUpdateTitle() {
  // Required updates that the player did not ask to check get the mandatory wording.
  title->SetValue(canEscape() ? L("A new version is available") : L("A new mandatory version is available"));
}

void Screen::setSubtitleVersions() {
  // Without a latest version the subtitle takes no row.
  setLine(*subtitle, result.Latest.empty() ? "" : result.Current + "  \u2192  " + result.Latest);
}

// The notes are wrapped once, at the width of the box that shows them: the box asks for them again
// whenever its width changes. Whether they hold anything to show does not follow the width: the narrowest tells.
void Screen::refreshNotes() {
  if (updater::RenderNotes(result.Notes, 0).empty()) {
    notes->SetActive(false);
    return;
  }
  notes->SetActive(true);
  // The lambda holds its own copy of the blocks, so it stays valid when result changes.
  notes->SetContentFor([blocks = result.Notes](int width) { return updater::RenderNotes(blocks, width); });
}

// Kept in step with handleKey's table: a key is shown only in the phases where it acts.
void Screen::refreshHelpKeys() {
  const bool submitWorks = state_ == Phase::Ready || state_ == Phase::Installed;
  bool backWorks = false;
  switch (state_) {
    case Phase::Ready:
    case Phase::Failed:
    case Phase::Manual:
    case Phase::CheckFailed:
    case Phase::RollbackFailed:
      backWorks = canEscape();
      break;
    case Phase::Checking:
    case Phase::UpToDate:
      backWorks = true;
      break;
    default:
      break;
  }
  // esc is shown only where it acts.
  tipwell::SetKeybindVisible(kb::Submit, submitWorks);
  tipwell::SetKeybindVisible(kb::Back, backWorks);
  tipwell::UpdateKeybindHelpDesc(kb::Submit, state_ == Phase::Installed ? L("restart") : L("update now"));
  tipwell::UpdateKeybindHelpDesc(kb::Back,
                                 state_ == Phase::Checking || state_ == Phase::UpToDate ? L("back") : L("skip"));
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

// Assumes the screen was made by New here; the cast is not checked.
Phase detail::State(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).State();
}

std::uint64_t detail::TickerTag(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).TickerTag();
}

const std::shared_ptr<std::atomic<std::int64_t>>& detail::Progress(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).Progress();
}

}  // namespace screen::clientupdate
