/*
 * The script explorer: a selection list of the player's own or the public scripts, with a
 * running-task box in its header. The next-focus key toggles the view and reloads; "n", "e" and
 * "c" leave for the editor, "d" asks before deleting, and the base list's submit activates the
 * selected script. Update and submit only set flags (newScript, duplicateScript, selectScript,
 * lost, selectWarning), and OnExit reads them to choose what the next screen is carried. The tick
 * chain is tagged through Ticking and restarted after every dialog, since ticks sent while a
 * dialog is open go to the dialog.
 */
#include "screen/scriptexplorer/screen.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/api/scripts.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/widget/spinner.h"
#include "quaro/quaro.h"
#include "screen/dialog/manual/screen.h"
#include "screen/dialog/popup/screen.h"
#include "screen/generic/selectionlist/screen.h"
#include "tipwell/tipwell.h"
#include "velko/layout/vertical.h"
#include "velko/screen.h"
#include "widget/runningtask/widget.h"
#include "widget/scriptexplorerlistitem/widget.h"
#include "widget/widget.h"

namespace screen::scriptexplorer {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace kb = internal::keybind;
namespace widgetlist = velko::widget::widgetlist;
using Base = generic::selectionlist::Screen<api::ScriptBasicResponse>;
using platform::key::Matches;

// Own shows the player's scripts with a count in the title and offers "d"; Public hides "d".
enum class ViewType : std::uint8_t { Own = 0, Public = 1 };

class Screen : public generic::selectionlist::Screen<core::data::api::ScriptBasicResponse> {
 public:
  Screen();
  explicit Screen(std::shared_ptr<widget::runningtask::Widget> task);
  // The header holds only the task box; the other two constructors build it around a new or given
  // box.
  Screen(std::shared_ptr<widget::runningtask::Widget> task, const std::shared_ptr<velko::layout::VBoxLayout>& header);

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // Nothing for a new script, a StatusMessageParam after an activation with a warning, otherwise a
  // copy of the selected script (marked as duplicated when a copy was asked for).
  std::any OnExit() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] std::uint64_t TickerTag() const { return ticking.Tag(); }

 private:
  void loadScripts();
  void updateOwnTitle();
  void switchViewType();
  void deleteScript();
  bool submit();

  std::string titleOwn;
  std::string titlePublic;
  // Set just before the screen is left and read by OnExit; newScript and selectScript are cleared
  // there, duplicateScript only at the next OnEnter.
  bool newScript = false;
  bool duplicateScript = false;
  bool selectScript = false;
  std::optional<internal::helper::Error> lost;  // an activation whose answer was lost, for the dashboard
  // The last activation's warning; empty means none, and OnExit then carries the selected record
  // as for "e".
  std::string selectWarning;
  ViewType viewType_ = ViewType::Own;
  std::shared_ptr<widget::runningtask::Widget> runningTask;
  widget::runningtask::Ticking ticking;
};

Screen::Screen() : Screen(widget::runningtask::New()) {}

Screen::Screen(std::shared_ptr<widget::runningtask::Widget> task)
    : Screen(task, velko::layout::NewMaxWidthVBoxLayout(0, task)) {}

Screen::Screen(std::shared_ptr<widget::runningtask::Widget> task,
               const std::shared_ptr<velko::layout::VBoxLayout>& header)
    : Base("", widget::scriptexplorerlistitem::Constructor, {}, {}, header),
      runningTask(std::move(task)),
      ticking(runningTask, 60) {
  runningTask->SetActive(false);
  // The task box is news: in a short window it makes way for the scripts. Its header holds nothing else: it is
  // decoration as the box is, on one line or whole.
  header->SetKind(velko::layout::Kind::Decoration);
  SetGiveWay(widget::GiveWay({header}));
  SetLoadDataCallback([this] { loadScripts(); });
  SetSubmitCallback([this] { return submit(); });
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  (void)Base::OnEnter(param);
  // Two counts fill this format in updateOwnTitle, e.g. 3 of 10 scripts gives "My scripts (3/10)"
  // with the untranslated text.
  titleOwn = quaro::L("My scripts (%d/%d)");
  titlePublic = quaro::L("Public scripts");
  newScript = false;
  duplicateScript = false;
  lost.reset();
  // Every entry starts on the own view, whichever view was left.
  viewType_ = ViewType::Own;
  updateOwnTitle();
  tipwell::SwitchContext(internal::route::help::ScriptExplorer);
  // Back from the editor, "esc" and an activation still lead home.
  velko::SetPreviousScreen(internal::route::Dashboard);
  loadScripts();
  return ticking.Start();
}

std::any Screen::OnExit() {
  // The lost activation comes first, then a new script, then an activation warning; anything else
  // carries the selected record to the editor.
  if (lost) {
    internal::helper::Error err = std::move(*lost);
    lost.reset();
    return internal::route::Dashboard.Carry(std::move(err));
  }
  if (newScript) {
    newScript = false;
    return {};
  }
  if (selectScript) {
    selectScript = false;
    if (!selectWarning.empty()) {
      return internal::route::Dashboard.Carry(widget::StatusMessageParam{selectWarning, widget::MessageWarning});
    }
  }
  api::ScriptBasicResponse selected = GetSelectedItem();
  // A copy is flagged here; the editor clears its ID so that saving makes a new script.
  if (duplicateScript) selected.IsDuplicated = true;
  return internal::route::ScriptEditor.Carry(std::move(selected));
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  // A tick of this chain is answered before the base list sees it.
  if (auto tick = ticking.Tick(msg)) return std::move(*tick);
  rt::Cmd cmd = Base::Update(msg);
  // Spinner ticks also advance the task box, batched with the base's command.
  if (rt::As<platform::widget::SpinnerTickMsg>(msg)) return rt::Batch({std::move(cmd), runningTask->Update(msg)});

  if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) {
    if (exit->DialogID == DeleteConfirmDialogID) {
      if (dialog::popup::AnsweredYes(*exit)) deleteScript();
    }
    // The manual gave the context back with every key visible.
    if (viewType_ == ViewType::Public) tipwell::SetKeybindVisible(kb::KeyD, false);
    // Ticks that came while the dialog was open went to it.
    return rt::Batch({std::move(cmd), ticking.Restart()});
  }

  const auto* key = rt::As<rt::KeyMsg>(msg);
  // While a filter is typed every key belongs to it, and non-key messages end here with the base's
  // command.
  if (key == nullptr || GetFilteringState() == widgetlist::FilterState::Filtering) return cmd;
  // Only the selected row's own record counts; an empty list or a filter without match has none.
  const bool selected = list->Length() > 0 && list->GetGlobalIndex() >= 0;
  // A new script needs no selection, so "n" works even on an empty list.
  if (Matches(*key, kb::KeyN)) {
    newScript = true;
    return velko::SwitchScreen(internal::route::ScriptEditor);
  }
  if (Matches(*key, kb::KeyE)) {
    if (!selected) return {};
    newScript = false;
    return velko::SwitchScreen(internal::route::ScriptEditor);
  }
  if (Matches(*key, kb::KeyD)) {
    // Hidden in the public view, so "d" does nothing there.
    if (!tipwell::IsKeybindVisible(kb::KeyD) || !selected) return {};
    auto popup = dialog::popup::NewYesNo(quaro::L("Are you sure you want to delete the script ?"));
    // The base's command is kept beside the dialog opening.
    return rt::Batch({std::move(cmd), velko::OpenDialog(DeleteConfirmDialogID, std::move(popup))});
  }
  if (Matches(*key, kb::KeyC)) {
    if (!selected) return {};
    duplicateScript = true;
    return velko::SwitchScreen(internal::route::ScriptEditor);
  }
  if (Matches(*key, kb::NextFocus)) {
    // The title and the "d" visibility change first, then the list of the new view is fetched.
    switchViewType();
    loadScripts();
    return {};
  }
  if (Matches(*key, kb::Manual)) return dialog::manual::Open("scripteditor");
  return cmd;
}

void Screen::updateOwnTitle() {
  // On failure the title still shows, with 0/0, under the error.
  auto count = internal::helper::FetchSuccess(core::request::ScriptGetCount());
  if (!count) {
    SetStatusError(count.error());
    SetTitle(quaro::Format(titleOwn, {0, 0}));
    return;
  }
  SetTitle(quaro::Format(titleOwn, {count->Current, count->Max}));
}

void Screen::loadScripts() {
  auto scripts = internal::helper::FetchSuccess(viewType_ == ViewType::Own ? core::request::ScriptGetOwn()
                                                                           : core::request::ScriptGetPublic());
  if (!scripts) {
    SetStatusError(scripts.error());
    return;
  }
  SetItems(*scripts);
  FocusFirst();
}

void Screen::switchViewType() {
  if (viewType_ == ViewType::Own) {
    viewType_ = ViewType::Public;
    SetTitle(titlePublic);
    tipwell::SetKeybindVisible(kb::KeyD, false);
    return;
  }
  viewType_ = ViewType::Own;
  updateOwnTitle();
  tipwell::SetKeybindVisible(kb::KeyD, true);
}

void Screen::deleteScript() {
  const api::ScriptBasicResponse script = GetSelectedItem();
  auto answer = internal::helper::SendRequest(core::request::ScriptDelete(script.ID));
  // Deleting changes the own count as well as the list, so both are fetched again.
  auto reread = [this] {
    updateOwnTitle();
    loadScripts();
  };
  if (!answer) {
    // The error sink and the re-read are handed over; which of them runs is decided in the helper.
    internal::helper::ReportChangeFailure([this](const internal::helper::Error& err) { SetStatusError(err); },
                                          answer.error(), reread);
    return;
  }
  if (answer->StatusCode != 200) {
    SetStatusError(internal::helper::UnexpectedResponse());
    return;
  }
  SetStatusSuccess(quaro::L("Script successfully deleted !"));
  reread();
}

bool Screen::submit() {
  const api::ScriptBasicResponse script = GetSelectedItem();
  // A record without an ID is never sent; false leaves the screen as it is.
  if (script.ID.empty()) return false;
  auto result = internal::helper::FetchWithStatus(core::request::ScriptSetActive(script.ID));
  if (!result) {
    // Left as after an activation: the dashboard reads the active script again, under the message.
    return internal::helper::ReportChangeFailure([this](const internal::helper::Error& err) { SetStatusError(err); },
                                                 result.error(),
                                                 [this, &result] {
                                                   // Kept for OnExit, which carries it to the dashboard
                                                   // ahead of every other case; true leaves the screen
                                                   // as a success would.
                                                   lost = result.error();
                                                   return true;
                                                 });
  }
  // Only 200 counts as activated; any other status is shown as an unexpected answer.
  if (result->Status != 200) {
    SetStatusError(internal::helper::UnexpectedResponse());
    return false;
  }
  // May be empty; selectScript tells OnExit an activation happened either way.
  selectWarning = result->Value.WarningMessage;
  selectScript = true;
  return true;
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

// Valid only for screens made by New, since the cast is not checked.
std::uint64_t TickerTag(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).TickerTag();
}

}  // namespace detail

}  // namespace screen::scriptexplorer
