/*
 * Builds the script editor's rule list: each rule is a ListItem whose two buttons and two target
 * selectors edit one Data record, and the Widget around the rows adds, inserts, copies, deletes
 * and moves rules by key, renumbering every rule's Order after each change. A row copies its
 * selectors back into its Data after every message it handles, and it learns a picker's choice
 * from the DialogExitMsg its host sends back. The list picks the compact or boxed form of all rows
 * from its height, asks the server for ability and rule-type names when rules are loaded, and
 * shows or hides the help keys, which in turn decide which keys act.
 */
#include "widget/scriptrulelist/widget.h"

#include <fmt/core.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "core/request/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/layout/horizontal.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::scriptrulelist {

namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace theme = velko::theme;
using platform::key::Matches;

// Wrapped in a command so that a row and the list can both return it from Update; ctrl+e yields it
// in either place.
rt::Cmd FocusInspectorCmd() {
  return []() -> rt::Msg { return FocusInspectorMsg{}; };
}

namespace {

// A rule's lines: its order, two captions, and the boxed buttons and selectors (one row each when compact), framed;
// each holds one line of text.
constexpr int rowHeight = 11;
constexpr int compactRowHeight = 7;

// A caption in the theme's secondary style; Render later cuts its text to half the row.
std::shared_ptr<velko::SimpleRenderable> newTitle(const std::string& text) {
  auto title = velko::NewSimpleRenderable(text);
  title->Style = velko::GetTheme()->Style(theme::StyleSecondary);
  title->SizeConstraint = true;
  return title;
}

// Starts with every target kind; the ability-target selector is narrowed to the chosen ability
// later, while the rule-type selector keeps this full list. The OnBlur call gives it its unfocused
// look until focus reaches it.
std::shared_ptr<TargetSelector> newTargetSelector() {
  auto selector = multivalueselector::New<core::data::Target>();
  auto [names, targets] = core::data::GetFilteredTargets(true, true, true);
  selector->SetValues(std::move(names), std::move(targets));
  selector->Looping = true;
  selector->OnBlur();
  return selector;
}

void setSpaceVisible(bool visible) {
  tipwell::SetKeybindVisible(kb::Space, visible);
}

}  // namespace

// The base gets an empty record, and the real one goes through UpdateData at the end, once every
// widget it writes into exists.
ListItem::ListItem(Data d)
    : BaseItem(Data{}),
      titleOrder(velko::NewSimpleRenderable("")),
      titleRuleType(newTitle(quaro::L("Rule type"))),
      titleAbilityTarget(newTitle(quaro::L("Ability target"))),
      titleRuleTypeTarget(newTitle(quaro::L("Rule type target"))),
      titleAbility(newTitle(quaro::L("Ability"))),
      mvsRuleTypeTarget(newTargetSelector()),
      mvsAbilityTarget(newTargetSelector()),
      btRuleTypePlaceHolder(quaro::L("Select a rule type")),
      btAbilityPlaceHolder(quaro::L("Select an ability")) {
  titleOrder->SizeConstraint = true;
  // Each caption keeps its full text here, so Render can cut it again for any width.
  captions = {{titleAbility, quaro::L("Ability")},
              {titleRuleType, quaro::L("Rule type")},
              {titleAbilityTarget, quaro::L("Ability target")},
              {titleRuleTypeTarget, quaro::L("Rule type target")}};
  // The rule-type target starts inactive; updateData enables it when the chosen target calls for
  // it.
  titleRuleTypeTarget->SetActive(false);
  btRuleType = button::New(btRuleTypePlaceHolder);
  // Both picker buttons show the space hint only while they hold focus.
  btRuleType->OnFocusCallback = [] { setSpaceVisible(true); };
  btRuleType->OnBlurCallback = [] { setSpaceVisible(false); };
  // The row opens no dialog itself: the host answers OpenRuleTypeSelectionMsg, and the choice
  // comes back through Update.
  btRuleType->OnClickedCallback = [] { return rt::Cmd([]() -> rt::Msg { return OpenRuleTypeSelectionMsg{}; }); };
  mvsRuleTypeTarget->SetActive(false);
  btAbility = button::New(btAbilityPlaceHolder);
  btAbility->OnFocusCallback = [] { setSpaceVisible(true); };
  btAbility->OnBlurCallback = [] { setSpaceVisible(false); };
  // The ability list is read when the button is clicked, so the dialog gets the abilities the row
  // holds at that moment.
  btAbility->OnClickedCallback = [this] {
    AbilityList abilities = data.AvailableAbilities;
    return rt::Cmd([abilities]() -> rt::Msg { return OpenAbilitySelectionMsg{abilities}; });
  };
  // The tab order follows the layout; updateAbilityTargetValues relies on the ability target being
  // at position 1, right after the ability button.
  focusManager.Add(btAbility.get());
  focusManager.Add(mvsAbilityTarget.get());
  focusManager.Add(btRuleType.get());
  focusManager.Add(mvsRuleTypeTarget.get());
  namespace ly = velko::layout;
  // Five lines from top to bottom: the order, the two upper captions, the two buttons, the two
  // target captions and the two selectors, each pair sharing the width.
  layout = ly::NewMaxWidthVBoxLayout(0, titleOrder, ly::NewHBoxGrowLayout(1, 1, titleAbility, titleRuleType),
                                     ly::NewHBoxGrowLayout(1, 1, btAbility, btRuleType),
                                     ly::NewHBoxGrowLayout(1, 1, titleAbilityTarget, titleRuleTypeTarget),
                                     ly::NewHBoxGrowLayout(1, 1, mvsAbilityTarget, mvsRuleTypeTarget));
  UpdateData(std::move(d));
}

void ListItem::UpdateData(Data d) {
  BaseItem::UpdateData(std::move(d));
  updateOrderTitle();
  // Refilling the ability targets selects the first one, so the saved targets are restored only
  // after it; in the reverse order a loaded rule would show its ability's first target.
  updateAbilityTargetValues();
  mvsAbilityTarget->SetSelectedValue(core::data::GetTarget(data.AbilityTarget));
  if (data.RuleTypeTarget) mvsRuleTypeTarget->SetSelectedValue(core::data::GetTarget(*data.RuleTypeTarget));
  // Writes the restored selections back and decides whether the rule-type target applies.
  updateData();
  // An empty name shows the placeholder, as for a new rule.
  btAbility->SetLabel(data.Ability.Name.empty() ? btAbilityPlaceHolder : data.Ability.Name);
  btRuleType->SetLabel(data.RuleTypeName.empty() ? btRuleTypePlaceHolder : data.RuleTypeName);
}

void ListItem::updateData() {
  const core::data::Target target = mvsAbilityTarget->GetSelectedValue();
  data.AbilityTarget = target;
  if (target.Value != 0 && !data.Ability.TargetGroup) {
    // A single ally or enemy: the rule type has no target of its own. The last value stays in the rule.
    mvsRuleTypeTarget->SetActive(false);
    titleRuleTypeTarget->SetActive(false);
    return;
  }
  mvsRuleTypeTarget->SetActive(true);
  titleRuleTypeTarget->SetActive(true);
  // RuleTypeTarget is read from the selector only while the row has it enabled, so a disabled
  // selector never overwrites the stored value.
  data.RuleTypeTarget = mvsRuleTypeTarget->GetSelectedValue();
}

void ListItem::updateOrderTitle() {
  std::string text = quaro::Lf("Order : %d", {data.Order});
  // A null list means every ability is usable, so nothing is marked. Otherwise the rule's ability
  // is looked up by ID, and one missing from the list gets the muted style and a mark, as in
  // "Order : 3 (Not available)".
  if (data.AvailableAbilities) {
    const auto& usable = *data.AvailableAbilities;
    const bool available = std::ranges::any_of(
        usable, [this](const api::AbilityResponse& ability) { return ability.ID == data.Ability.ID; });
    if (!available) {
      text += fmt::format(" ({})", quaro::L("Not available"));
      titleOrder->Style = velko::GetTheme()->Style(theme::StyleMuted);
      orderText = std::move(text);
      titleOrder->SetValue(orderText);
      return;
    }
  }
  // The style is reset here because the label would otherwise keep the muted style from an earlier
  // mark.
  titleOrder->Style = platform::style::Style{};
  orderText = std::move(text);
  titleOrder->SetValue(orderText);
}

void ListItem::updateAbilityTargetValues() {
  auto [names, targets] = core::data::GetFilteredTargets(data.Ability.CanTargetSelf, data.Ability.CanTargetAllies,
                                                         data.Ability.CanTargetEnemies);
  // Counted before the lists are moved into the selector.
  const std::size_t choices = names.size();
  updateOrderTitle();
  mvsAbilityTarget->SetValues(std::move(names), std::move(targets));
  if (choices > 0) mvsAbilityTarget->SetSelected(0);
  // With zero or several choices the arrows stay and the selector goes back to focus position 1,
  // right after the ability button.
  if (choices != 1) {
    mvsAbilityTarget->ShowControls = true;
    focusManager.Insert(1, mvsAbilityTarget.get());
  } else {
    // Nothing to choose: the one target is shown without arrows and "tab" passes it by.
    mvsAbilityTarget->ShowControls = false;
    focusManager.RemoveWidget(mvsAbilityTarget.get());
  }
}

rt::Cmd ListItem::Update(const rt::Msg& msg) {
  // Checked before anything else, so ctrl+e leaves the row even while a button or a selector has
  // focus.
  if (platform::key::MatchesMsg(msg, kb::CtrlE)) return FocusInspectorCmd();
  rt::Cmd changed;
  // Only a Param of the expected type changes the rule; a picker closed with anything else leaves
  // the rule as it was, yet still hands the help context back.
  if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) {
    const bool picker = exit->DialogID == SelectAbilityDialogID || exit->DialogID == SelectRuleTypeDialogID;
    if (exit->DialogID == SelectAbilityDialogID) {
      if (const auto* ability = std::any_cast<api::AbilityResponse>(&exit->Param)) {
        data.Ability = *ability;
        data.AbilityCode = ability->Code;
        btAbility->SetLabel(ability->Name);
        // A new ability narrows the targets and selects the first one, which drops the old target;
        // updateData below stores the new one.
        updateAbilityTargetValues();
      }
    } else if (exit->DialogID == SelectRuleTypeDialogID) {
      if (const auto* ruleType = std::any_cast<api::ScriptRuleTypeResponse>(&exit->Param)) {
        data.RuleTypeName = ruleType->Name;
        data.RuleTypeCode = ruleType->Code;
        btRuleType->SetLabel(ruleType->Name);
        // The editor learns of the new rule type through ChangedRuleTypeMsg; the code is captured
        // by value.
        changed = [code = ruleType->Code]() -> rt::Msg { return ChangedRuleTypeMsg{code}; };
      }
    }
    // The pickers took the help context over and leave it to us to take it back.
    if (picker) tipwell::SwitchToPreviousContext();
  }
  // Every message, a dialog's answer included, also reaches the focused child, and the data is
  // synced afterwards. Batch joins the rule-type report, empty when there is none, with the
  // child's command.
  rt::Cmd cmd = focusManager.Update(msg);
  updateData();
  return rt::Batch({std::move(changed), std::move(cmd)});
}

void ListItem::Resize(velko::Size size) {
  // The height the list offers is ignored: the row takes the fixed height of its form, and the
  // layout gets the content area the base derives from it.
  BaseWidget::Resize(velko::Size{size.Width, compact ? compactRowHeight : rowHeight});
  layout->Resize(contentSize);
}

std::string ListItem::Render() {
  // The row's height counts one line for the order and for each pair of captions: a longer text is cut, not
  // wrapped below the row. Two captions share a line, a column between them.
  const int half = std::max((contentSize.Width - 1) / 2, 1);
  for (const auto& [caption, text] : captions) caption->SetValue(platform::style::Truncate(text, half, "…"));
  titleOrder->SetValue(platform::style::Truncate(orderText, std::max(contentSize.Width, 1), "…"));
  platform::style::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  return frame.Render(layout->Render());
}

rt::Cmd ListItem::OnEnterInput() {
  tipwell::SwitchContext(internal::route::help::ScriptEditorRulesListItem);
  // Editing starts on the first focusable child, the ability button.
  focusManager.FocusFirst();
  return {};
}

rt::Cmd ListItem::OnExitInput() {
  focusManager.BlurCurrent();
  tipwell::SwitchContext(internal::route::help::ScriptEditorRulesList);
  return {};
}

std::optional<platform::key::Binding> ListItem::GetEnterInputKeybind() const {
  return kb::KeyE;
}

// Rows made here start in the boxed form; rows made by the list's own constructor follow its
// compact flag.
std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<ListItem>(data);
}

// Rows made later (a new rule, a moved one) take the look of the rows already there.
Widget::Widget()
    : velko::widget::widgetlist::Widget<Data>([this](const Data& data) {
        auto row = std::make_unique<ListItem>(data);
        row->SetCompact(compact);
        return row;
      }) {
  // A newly added row takes the cursor.
  AutoFocusNewItem = true;
}

void Widget::Resize(velko::Size size) {
  // The rows' boxes are decoration: drawn where one whole row with them fits, beside the page dots when there are
  // more rules.
  const int boxed = rowHeight + style.GetVerticalFrameSize() + (Length() > 1 ? 1 : 0);
  // The rows change only when the form changes, and before the base lays them out, so they resize
  // to their new height.
  if (const bool c = size.Height < boxed; c != compact) {
    compact = c;
    for (const auto& row : listItems) static_cast<ListItem&>(*row).SetCompact(c);
    rowHeightsChanged();
  }
  velko::widget::widgetlist::Widget<Data>::Resize(size);
}

velko::Size Widget::GetMinSize() const {
  // However many rules there are: at its minimum the list draws its page dots in its frame.
  return velko::Size{1, compactRowHeight + style.GetVerticalFrameSize()};
}

rt::Cmd Widget::Init() {
  (void)BaseList::Init();
  SetItems({});
  FocusFirst();
  // Cleared here because SetReadOnly only ever sets it; a null ability list means every ability
  // again.
  readOnly = false;
  availableAbilities.reset();
  return {};
}

void Widget::OnFocus() {
  BaseList::OnFocus();
  tipwell::SoftSwitchContext(internal::route::help::ScriptEditorRulesList);
  // Brings the add, insert and copy hints up to date with the current count as focus arrives.
  updateKeybind();
}

std::optional<platform::key::Binding> Widget::GetFocusKeybind() const {
  return kb::Num2;
}

void Widget::SetReadOnly() {
  readOnly = true;
}

void Widget::reportLeaving(int index) {
  // Lets the host take what was typed for a rule before the cursor leaves it; an index outside the
  // rows, as with an empty list, reports nothing.
  if (validRow(index) && CursorMovingCallback) CursorMovingCallback(index);
}

void Widget::addRule(int index, const Data& rule, bool append) {
  reportLeaving(GetGlobalIndex());
  blockCursorMovingCallback = true;
  if (append) {
    AppendItem(rule);
  } else {
    InsertItem(index, rule);
  }
  // Cleared straight after the add, so later cursor moves are reported again.
  blockCursorMovingCallback = false;
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  const auto* key = rt::As<rt::KeyMsg>(msg);
  // Works only while no row is being edited. Each key acts only while its help hint is visible, so
  // the hints set by updateKeybind (read-only, MaxRules reached) decide which keys work; a key
  // whose hint is hidden goes on to the list's own handling.
  if (key != nullptr && !IsInputting()) {
    const auto visible = [](const platform::key::Binding& binding) { return tipwell::IsKeybindVisible(binding); };
    const int selected = GetGlobalIndex();
    if (Matches(*key, kb::ShiftUp) && visible(kb::ShiftUp)) {
      if (selected > 0) {
        // The values typed for the rule travel with it.
        reportLeaving(selected);
        // Moves return nothing early: after renumbering, the key also reaches the base update
        // below.
        MoveItem(selected, selected - 1);
        updateRulesOrder();
      }
    } else if (Matches(*key, kb::ShiftDown) && visible(kb::ShiftDown)) {
      // The last rule cannot move down, and -1 for no selection fails the first test.
      if (selected >= 0 && selected < Length() - 1) {
        reportLeaving(selected);
        MoveItem(selected, selected + 1);
        updateRulesOrder();
      }
    } else if (Matches(*key, kb::KeyN) && visible(kb::KeyN)) {
      // The Order from getNewRuleData, Length() + 1, already fits an append, so nothing is
      // renumbered.
      addRule(Length(), getNewRuleData(), true);
      updateKeybind();
      return {};
    } else if (Matches(*key, kb::KeyI) && visible(kb::KeyI)) {
      // Insert and copy place the row at the selected index, and then every rule is renumbered
      // because the new rule's own Order no longer fits.
      addRule(selected, getNewRuleData(), false);
      updateRulesOrder();
      updateKeybind();
      return {};
    } else if (Matches(*key, kb::KeyC) && visible(kb::KeyC)) {
      Data copy = GetSelectedItem();
      // updateRulesOrder rewrites the copy's Order; its ability, targets and rule type are kept.
      copy.Order = 0;
      addRule(selected, copy, false);
      updateRulesOrder();
      updateKeybind();
      return {};
    } else if (Matches(*key, kb::KeyD) && visible(kb::KeyD)) {
      RemoveItem(selected);
      updateRulesOrder();
      updateKeybind();
      return {};
    } else if (Matches(*key, kb::KeyE) && !visible(kb::KeyE)) {
      // With its hint hidden, as in a read-only script, "e" is swallowed so that no row can be
      // entered for editing.
      return {};
    } else if (Matches(*key, kb::CtrlE)) {
      return FocusInspectorCmd();
    }
  }
  rt::Cmd cmd = velko::widget::widgetlist::Widget<Data>::Update(msg);
  updateKeybind();
  return cmd;
}

void Widget::updateRulesOrder() {
  // Works on a copy of the rules and gives each one its position plus one. Example: after rule 3
  // moves up, the rules read 1, 2, 3 again, and the moved rule is now 2.
  const std::vector<Data> rules = GetItems();
  for (int k = 0; k < static_cast<int>(rules.size()); ++k) {
    Data rule = rules[static_cast<std::size_t>(k)];
    rule.Order = k + 1;
    SetItem(k, std::move(rule));
  }
}

void Widget::updateKeybind() {
  if (readOnly) {
    // ctrl+e too: the inspector takes no focus in a script that cannot be changed.
    for (const auto* binding : {&kb::KeyN, &kb::KeyI, &kb::KeyC, &kb::KeyE, &kb::KeyD, &kb::ShiftUp, &kb::ShiftDown,
                                &kb::NextFocus, &kb::PrevFocus, &kb::CtrlS, &kb::Help, &kb::CtrlE}) {
      tipwell::SetKeybindVisible(*binding, false);
    }
    return;
  }
  // Add, insert and copy show only below MaxRules: with 10 rules all three hide. The other hints
  // are left as they were.
  const bool canAdd = Length() < MaxRules;
  tipwell::SetKeybindVisible(kb::KeyN, canAdd);
  tipwell::SetKeybindVisible(kb::KeyI, canAdd);
  tipwell::SetKeybindVisible(kb::KeyC, canAdd);
}

std::expected<std::string, internal::helper::Error> Widget::getRuleTypeName(const std::string& code) {
  // One request per call; a failure is passed on unchanged.
  auto ruleType = internal::helper::FetchSuccess(core::request::ScriptGetRuleType(code));
  if (!ruleType) return std::unexpected(std::move(ruleType.error()));
  return std::move(ruleType->Name);
}

Data Widget::getNewRuleData() {
  Data rule;
  // Example: with three rules the new one is 4, which fits an append; insert and copy renumber
  // afterwards.
  rule.Order = Length() + 1;
  // A new rule offers and marks abilities as a loaded one does.
  rule.AvailableAbilities = availableAbilities;
  // Without the name the rule starts without a rule type; nothing to report.
  if (auto name = getRuleTypeName("All")) {
    rule.RuleTypeCode = "All";
    rule.RuleTypeName = std::move(*name);
  }
  return rule;
}

std::optional<internal::helper::Error> Widget::SetData(const std::vector<api::ScriptRuleBody>& rules,
                                                       const AbilityList& abilities) {
  // Each rule with an ability code and each with a rule-type code costs one request, all made
  // before the list is touched.
  std::vector<Data> rows;
  rows.reserve(rules.size());
  for (const auto& rule : rules) {
    Data row;
    // Copies the rule's own fields into the row's base part; the added fields are filled below.
    static_cast<api::ScriptRuleBody&>(row) = rule;
    if (!rule.AbilityCode.empty()) {
      auto ability = internal::helper::FetchSuccess(core::request::AbilityGet(rule.AbilityCode));
      if (!ability) return ability.error();
      row.Ability = std::move(*ability);
    }
    if (!rule.RuleTypeCode.empty()) {
      auto name = getRuleTypeName(rule.RuleTypeCode);
      if (!name) return name.error();
      row.RuleTypeName = std::move(*name);
    }
    row.AvailableAbilities = abilities;
    rows.push_back(std::move(row));
  }
  // Kept only once every rule has loaded, so rules added later carry the same list.
  availableAbilities = abilities;
  SetItems(rows);
  return std::nullopt;
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::scriptrulelist
