#include "screen/scripteditor/screen.h"

#include <nlohmann/json.hpp>

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/api/scripts.h"
#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/log/log.h"
#include "platform/runtime/msg.h"
#include "platform/widget/spinner.h"
#include "quaro/quaro.h"
#include "screen/dialog/abilityselection/screen.h"
#include "screen/dialog/manual/screen.h"
#include "screen/dialog/popup/screen.h"
#include "screen/dialog/ruletypeselection/screen.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/help/widget.h"
#include "widget/ruletypeinspector/widget.h"
#include "widget/runningtask/widget.h"
#include "widget/scriptinfoinput/widget.h"
#include "widget/scriptrulelist/widget.h"
#include "widget/widget.h"

namespace screen::scripteditor {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace kb = internal::keybind;
namespace rulelist = widget::scriptrulelist;
using platform::key::Matches;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Nothing for a new script, or the script list's record (a copy when IsDuplicated).
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // The error that made the editor give up, else nothing.
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] std::uint64_t TickerTag() const { return ticking.Tag(); }

 private:
  void inspectorUpdate(const std::string& code, const std::vector<core::data::api::ScriptRuleTypeParam>* params);
  void ruleListCursorMoving(int index);
  void ruleListCursorMoved(int index);
  void updateData();
  void save();
  bool dataModified();
  void setReadOnly();
  platform::runtime::Cmd giveUp();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::SimpleRenderable> readOnlyTitle;
  std::shared_ptr<widget::scriptinfoinput::Widget> scriptInfo;
  std::shared_ptr<widget::scriptrulelist::Widget> list;
  std::shared_ptr<widget::ruletypeinspector::Widget> ruleTypeInspector;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<widget::runningtask::Widget> runningTask;
  widget::runningtask::Ticking ticking;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::SimpleRenderable> blank;
  std::shared_ptr<velko::layout::VBoxFullLayout> content;
  std::shared_ptr<velko::layout::CenterLayout> layout;
  core::data::api::ScriptBody data;
  core::data::api::ScriptBody originData;
  bool showAllAbilities = false;
  widget::scriptrulelist::AbilityList availableAbilities;
  std::optional<internal::helper::Error> returnErr;
  bool readOnly = false;
};

Screen::Screen()
    : title(velko::NewSimpleRenderable(quaro::L("Script editor"))),
      readOnlyTitle(velko::NewSimpleRenderable(quaro::L("Read only"))),
      scriptInfo(widget::scriptinfoinput::New()),
      list(rulelist::New()),
      ruleTypeInspector(widget::ruletypeinspector::New()),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()),
      runningTask(widget::runningtask::New()),
      ticking(runningTask, 60) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(velko::theme::StyleTitle);
  readOnlyTitle->Style = theme->Style(velko::theme::StyleTitle);
  readOnlyTitle->SetActive(false);
  list->SetFilterable(false);
  list->CursorMovingCallback = [this](int index) { ruleListCursorMoving(index); };
  list->CursorMovedCallback = [this](int index) { ruleListCursorMoved(index); };
  runningTask->SetActive(false);
  // Every pane is drawn, active or not; the flag only decides whether the focus reaches it.
  auto panes =
      velko::layout::NewHBoxFixedRatioLayout(0, 1, 1, {{0.2, scriptInfo}, {0.6, list}, {0.2, ruleTypeInspector}});
  blank = velko::NewBlankLine();
  content = velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 4, title, readOnlyTitle, blank, runningTask,
                                                     panes, statusMessage, help);
  // In a short window the spacer makes way for the panes and the full key help; below the panes' minimum
  // the screen says the size it needs, rather than push the keys off the window.
  // The task box is news, not the editor: it makes way for the panes, so a running task never raises the size
  // the editor needs.
  content->SetGiveWay(widget::GiveWay({runningTask}));
  layout = velko::layout::NewCenterLayout(content);
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  showAllAbilities = internal::config::Settings().GetBool(internal::config::KeyScriptAllAbilities);
  focusManager.SetWidgets({scriptInfo.get(), list.get(), ruleTypeInspector.get()});
  title->SetValue(quaro::L("Script editor"));
  readOnlyTitle->SetValue(quaro::L("Read only"));
  readOnlyTitle->SetActive(false);
  readOnly = false;
  returnErr.reset();
  statusMessage->Reset();

  (void)scriptInfo->Init();
  (void)list->Init();
  (void)ruleTypeInspector->Init();

  availableAbilities.reset();
  if (!showAllAbilities) {
    // Without the list every ability is offered and none is marked.
    if (auto abilities = internal::helper::FetchSuccess(core::request::AbilityGetAvailable())) {
      availableAbilities = std::make_shared<const std::vector<api::AbilityResponse>>(std::move(*abilities));
    }
  }
  list->SetAvailableAbilities(availableAbilities);

  if (const auto* script = internal::route::ScriptEditor.Read(param)) {
    if (!script->IsEditable && !script->IsDuplicated) setReadOnly();
    auto detail = internal::helper::FetchSuccess(core::request::ScriptGetDetail(script->ID));
    if (!detail) return giveUp();
    data = api::ScriptBody{detail->ID, detail->Name, detail->Description, detail->IsPrivate, detail->Rules};
    if (script->IsDuplicated) {
      data.Name.append(" ").append(quaro::L("(Duplicated)"));
      // A copy is a new script: saving it must never write over the original.
      data.ID.clear();
    }
    originData = data;
    scriptInfo->SetData(data);
    if (!data.Rules.empty()) {
      if (list->SetData(data.Rules, availableAbilities)) return giveUp();
      ruleListCursorMoved(0);
    }
    // The baseline goes through the same panes as the working copy, so an untouched script compares equal.
    updateData();
    originData = data;
  } else {
    data = api::ScriptBody{};
    originData = api::ScriptBody{};
  }

  focusManager.FocusFirst();
  return ticking.Start();
}

rt::Cmd Screen::giveUp() {
  returnErr = internal::helper::Error{quaro::L("Cannot open selected script")};
  return velko::SwitchToPreviousScreen();
}

std::any Screen::OnExit() {
  focusManager.BlurCurrent();
  if (returnErr) return internal::route::ScriptExplorer.Carry(*returnErr);
  return {};
}

void Screen::setReadOnly() {
  readOnly = true;
  focusManager.SetWidgets({list.get()});
  focusManager.Focus(0);
  readOnlyTitle->SetActive(true);
  list->SetReadOnly();
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  rt::Cmd prepared;
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    statusMessage->Reset();
    const bool editing = focusManager.IsInputting() || list->IsInputting();
    if (Matches(*key, kb::Help)) {
      // A read-only script offers no "?", but a full help carried in still closes with it.
      if (tipwell::IsKeybindVisible(kb::Help) || tipwell::ShowAll) tipwell::ShowAll = !tipwell::ShowAll;
    } else if (Matches(*key, kb::Back)) {
      if (!editing) {
        if (readOnly || !dataModified()) return velko::SwitchScreen(internal::route::ScriptExplorer);
        return velko::OpenDialog(QuitConfirmDialogID,
                                 dialog::popup::NewYesNo(quaro::L(
                                     "Are you sure you want to quit the editor and lose your current progress ?")));
      }
    } else if (Matches(*key, kb::CtrlS)) {
      if (tipwell::IsKeybindVisible(kb::CtrlS) && !focusManager.IsInputting()) save();
    } else if (Matches(*key, kb::Manual)) {
      if (tipwell::IsKeybindVisible(kb::Manual) && !editing) return dialog::manual::Open("scripteditor");
    }
  } else if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) {
    if (exit->DialogID == QuitConfirmDialogID) {
      if (dialog::popup::AnsweredYes(*exit)) return velko::SwitchScreen(internal::route::ScriptExplorer);
    }
    // Ticks that came while the dialog was open went to it.
    prepared = ticking.Restart();
  } else if (rt::As<widget::ruletypeinspector::FocusRuleListMsg>(msg)) {
    if (focusManager.IsInputting()) focusManager.ExitCurrentInput();
    focusManager.Focus(1);
  } else if (auto tick = ticking.Tick(msg)) {
    return std::move(*tick);
  } else if (rt::As<rulelist::FocusInspectorMsg>(msg)) {
    if (!readOnly && !ruleTypeInspector->IsEmpty()) {
      // The rule row stops editing, so the list's own keys work again when the focus comes back.
      if (list->IsInputting()) list->ExitCurrentInput();
      focusManager.Focus(2);
      focusManager.ForceInput();
      return {};
    }
  } else if (const auto* changed = rt::As<rulelist::ChangedRuleTypeMsg>(msg)) {
    inspectorUpdate(changed->Code, nullptr);
  } else if (const auto* open = rt::As<rulelist::OpenAbilitySelectionMsg>(msg)) {
    return dialog::abilityselection::Open(open->AvailableAbilities);
  } else if (rt::As<rulelist::OpenRuleTypeSelectionMsg>(msg)) {
    return velko::OpenDialog(dialog::ruletypeselection::DialogID, dialog::ruletypeselection::New());
  }

  rt::Cmd cmd = focusManager.Update(msg);
  // The list reports no arrival once its last rule is gone; the inspector must not keep that rule's rows.
  if (list->Length() == 0 && !ruleTypeInspector->IsEmpty()) (void)ruleTypeInspector->SetRuleType("", nullptr);
  rt::Cmd spinner;
  if (rt::As<platform::widget::SpinnerTickMsg>(msg)) spinner = runningTask->Update(msg);
  return rt::Batch({std::move(cmd), std::move(prepared), std::move(spinner)});
}

void Screen::inspectorUpdate(const std::string& code, const std::vector<api::ScriptRuleTypeParam>* params) {
  if (auto err = ruleTypeInspector->SetRuleType(code, params)) statusMessage->SetError(*err);
}

void Screen::ruleListCursorMoving(int index) {
  if (list->Length() == 0) return;
  rulelist::Data rule = list->GetItem(index);
  // Rows of another rule type (or of a failed load) never reach this rule.
  if (!ruleTypeInspector->HoldsRuleType(rule.RuleTypeCode)) return;
  rule.Parameters = ruleTypeInspector->GetItemsData().value_or(std::vector<api::ScriptRuleTypeParam>{});
  list->SetItem(index, std::move(rule));
}

void Screen::ruleListCursorMoved(int index) {
  if (list->Length() == 0) return;
  const rulelist::Data rule = list->GetItem(index);
  inspectorUpdate(rule.RuleTypeCode, &rule.Parameters);
}

void Screen::updateData() {
  const auto info = scriptInfo->GetData();
  data.Name = info.Name;
  data.Description = info.Description;
  data.IsPrivate = info.Private;
  ruleListCursorMoving(list->GetGlobalIndex());
  data.Rules.clear();
  for (const auto& rule : list->GetItems()) data.Rules.push_back(static_cast<const api::ScriptRuleBody&>(rule));
}

void Screen::save() {
  updateData();
  auto answer = internal::helper::SendRequest(core::request::ScriptSave(data));
  if (!answer) {
    statusMessage->SetError(answer.error());
    return;
  }
  if (answer->StatusCode != 200) {
    statusMessage->SetError(internal::helper::UnexpectedResponse());
    return;
  }
  statusMessage->SetMessage(quaro::L("Script saved successfully."), velko::widget::statusmessage::MessageSuccess);
  // A new script takes the ID the server gave it, so the next save updates it.
  if (const auto* saved = answer->Result(); saved && !saved->ID.empty()) {
    data.ID = saved->ID;
  }
  originData = data;
}

bool Screen::dataModified() {
  updateData();
  try {
    return api::ToJson(originData).dump() != api::ToJson(data).dump();
  } catch (const nlohmann::json::exception& e) {
    // When the two cannot be compared, asking is the safe side.
    platform::log::Printf("could not compare the script with its saved state: {}", e.what());
    return true;
  }
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

std::uint64_t TickerTag(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).TickerTag();
}

}  // namespace detail

}  // namespace screen::scripteditor
