/*
 * Lists the parameters of one rule type as editable rows. SetRuleType fetches the type's parameter
 * structure, fills each row's value from the rule's stored list by identifier, and records which
 * type the rows belong to. GetItemsData returns identifier and value pairs in row order. Keys
 * reach the rows only in input mode, which is entered and left through OnEnterInput and
 * OnExitInput, while the CtrlE binding asks the host to focus its rule list.
 */
#include "widget/ruletypeinspector/widget.h"

#include "core/request/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::ruletypeinspector {

platform::runtime::Cmd FocusRuleListCmd() {
  return []() -> platform::runtime::Msg { return FocusRuleListMsg{}; };
}

Widget::Widget()
    : BaseFocusable(this),
      parameters(velko::widget::widgetlist::New<ParamData>(Constructor)),
      noParamText(velko::NewSimpleRenderable("")) {
  // Rows give an empty filter value, so filtering is off; the focus keys double as the cursor keys
  // between rows.
  parameters->SetFilterable(false);
  parameters->SetCursorMovementKeybinds(internal::keybind::PrevFocus, internal::keybind::NextFocus);
  parameters->InfiniteScroll = true;
  parameters->CursorMovedCallback = [this](int index) { cursorMoved(index); };
  noParamText->SizeConstraint = true;
  noParamText->Style = velko::GetTheme()->Style(velko::theme::StyleSecondary);
  parameters->OnBlur();
}

platform::runtime::Cmd Widget::Init() {
  (void)SetRuleType("", nullptr);
  auto cmd = parameters->Init();
  noParamText->SetValue(quaro::L("No parameters"));
  SetActive(!IsEmpty());
  return cmd;
}

std::optional<internal::helper::Error> Widget::SetRuleType(const std::string& code,
                                                           const std::vector<api::ScriptRuleTypeParam>* params) {
  if (code.empty()) {
    parameters->SetItems({});
    loadedRuleType = code;
    SetActive(false);
    return std::nullopt;
  }
  auto structure = internal::helper::FetchSuccess(core::request::ScriptGetRuleTypeParamStruct(code));
  if (!structure) {
    // Rows of the rule type shown before would belong to no rule the host now has selected.
    parameters->SetItems({});
    // The loaded type is reset rather than set to the code, so HoldsRuleType is false for every
    // code until a load succeeds.
    loadedRuleType.reset();
    SetActive(false);
    return structure.error();
  }
  std::vector<ParamData> rows;
  rows.reserve(structure->size());
  // Rows follow the structure's order. Each row takes the first stored value with the same
  // identifier, or stays empty, and stored entries the structure lacks are dropped: structure x, y
  // with stored y=5, z=1 gives x empty and y 5.
  for (auto& param : *structure) {
    ParamData row{std::move(param), ""};
    if (params != nullptr) {
      for (const auto& stored : *params) {
        if (stored.Identifier == row.Identifier) {
          row.Value = stored.Value;
          break;
        }
      }
    }
    rows.push_back(std::move(row));
  }
  parameters->SetItems(rows);
  // New rows start unfocused, even when the pane is in input mode.
  parameters->BlurCurrent();
  loadedRuleType = code;
  SetActive(!IsEmpty());
  return std::nullopt;
}

std::optional<std::vector<api::ScriptRuleTypeParam>> Widget::GetItemsData() const {
  if (IsEmpty()) return std::nullopt;
  std::vector<api::ScriptRuleTypeParam> out;
  for (const ParamData& row : parameters->GetItems()) out.push_back({row.Identifier, row.Value});
  return out;
}

bool Widget::IsEmpty() const {
  return parameters->Length() == 0;
}

platform::runtime::Cmd Widget::Update(const platform::runtime::Msg& msg) {
  // This is checked before the input test, so it works whether or not the rows are taking keys.
  if (platform::key::MatchesMsg(msg, internal::keybind::CtrlE)) return FocusRuleListCmd();
  if (!IsInputting()) return {};
  return parameters->Update(msg);
}

std::string Widget::Render() {
  if (!IsEmpty()) return parameters->Render();
  platform::style::Style box = velko::GetTheme()->Style(velko::theme::StyleBlurred);
  box.Width(contentSize.Width).Height(contentSize.Height);
  return box.Render(noParamText->Render());
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(size);
  parameters->Resize(size);
}

void Widget::OnFocus() {
  parameters->OnFocus();
  tipwell::SoftSwitchContext(internal::route::help::ScriptEditorRuleInspectorNormalMode);
}

void Widget::OnBlur() {
  parameters->OnBlur();
}

platform::runtime::Cmd Widget::OnEnterInput() {
  // Entering input focuses the first row and switches the help context; OnExitInput undoes both by
  // blurring the row and returning to the previous context.
  parameters->FocusFirst();
  tipwell::SwitchContext(internal::route::help::ScriptEditorRuleInspector);
  return {};
}

platform::runtime::Cmd Widget::OnExitInput() {
  parameters->BlurCurrent();
  tipwell::SwitchToPreviousContext();
  return {};
}

std::optional<platform::key::Binding> Widget::GetFocusKeybind() const {
  return internal::keybind::Num3;
}

std::optional<platform::key::Binding> Widget::GetEnterInputKeybind() const {
  return internal::keybind::KeyE;
}

// The list's cursor callback ends here and changes nothing.
void Widget::cursorMoved(int /*index*/) {}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::ruletypeinspector
