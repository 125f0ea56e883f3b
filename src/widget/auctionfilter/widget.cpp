/*
 * Builds a form panel for filtering auctions: a search text, then selectors for scope, kind, slot
 * and weapon, a stat-or-skill button that opens a picker through the host-set OpenPicker, and a
 * minimum value. A focus manager moves through the seven controls with up and down. Submit on the
 * focused panel emits AppliedMsg, and the host then reads GetFilter and GetSearch. The picker's
 * answer returns as a DialogExitMsg carrying a StatSkillEntry. In a short window, Render shows
 * whole caption-and-control pairs around the focused control.
 */
#include "widget/auctionfilter/widget.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/helper/format.h"
#include "internal/keybind/keybind.h"
#include "platform/key/key.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::auctionfilter {

namespace api = core::data::api;
namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace st = platform::style;

namespace {

// An optional sign, then digits only, within 64 bits.
bool parseWhole(const std::string& text, std::int64_t& out) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // A lone sign or empty text is rejected.
  if (digits.empty()) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  // The sign is rebuilt because from_chars takes no leading '+': "+42" becomes "42" and "-7" stays
  // "-7".
  std::string signedText(negative ? "-" : "");
  signedText += digits;
  const auto [end, ec] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), out);
  // A value beyond 64 bits makes from_chars report an error, so the text is rejected.
  return ec == std::errc() && end == signedText.data() + signedText.size();
}

std::string selectedCode(const multivalueselector::Widget<Option>& selector) {
  return selector.GetSelectedValue().Code;
}

}  // namespace

rt::Cmd AppliedCmd() {
  return [] { return rt::Msg(AppliedMsg{}); };
}

api::AuctionFilter BuildFilter(const std::string& scope, const std::string& kind, const std::string& slot,
                               const std::string& weapon, const std::string& stat, const std::string& skill,
                               const std::string& minimum) {
  api::AuctionFilter filter;
  filter.Kind.Value = kind;
  filter.SlotCode = slot;
  filter.WeaponTypeCode = weapon;
  filter.StatCode = stat;
  filter.SkillCode = skill;
  // The empty scope code means all auctions.
  filter.OutbidOnly = scope == "outbid";
  std::int64_t value = 0;
  // A minimum counts only when a stat or skill is chosen; text that does not parse also leaves
  // HasMinStat false.
  if ((!stat.empty() || !skill.empty()) && parseWhole(minimum, value)) {
    filter.MinStat = value;
    filter.HasMinStat = true;
  }
  return filter;
}

Widget::Widget()
    : BaseFocusable(this),
      lblSearch(velko::widget::label::New("")),
      tiSearch(velko::widget::textinput::New()),
      lblScope(velko::widget::label::New("")),
      mvsScope(multivalueselector::New<Option>()),
      lblKind(velko::widget::label::New("")),
      lblSlot(velko::widget::label::New("")),
      lblWeapon(velko::widget::label::New("")),
      lblStatSkill(velko::widget::label::New("")),
      lblMinStat(velko::widget::label::New("")),
      mvsKind(multivalueselector::New<Option>()),
      mvsSlot(multivalueselector::New<Option>()),
      mvsWeapon(multivalueselector::New<Option>()),
      btStatSkill(button::New("")),
      tiMinStat(velko::widget::textinput::New()) {
  SetStyle(blurredStyle);
  tiMinStat->Validate = internal::helper::SignedNumericalValidate;
  // The selectors and the button start unfocused, before the focus manager focuses one of them.
  for (auto* selector : {mvsScope.get(), mvsKind.get(), mvsSlot.get(), mvsWeapon.get()}) selector->OnBlur();
  // The button hands the current options to the picker; without a callback a click does nothing.
  btStatSkill->OnClickedCallback = [this]() -> rt::Cmd {
    if (!OpenPicker) return {};
    return OpenPicker(options);
  };
  // The Space hint shows in the tip bar only while the button has focus.
  btStatSkill->OnFocusCallback = [] { tipwell::SetKeybindVisible(kb::Space, true); };
  btStatSkill->OnBlurCallback = [] { tipwell::SetKeybindVisible(kb::Space, false); };
  btStatSkill->OnBlur();
  focusManager.SetWidgets({tiSearch.get(), mvsScope.get(), mvsKind.get(), mvsSlot.get(), mvsWeapon.get(),
                           btStatSkill.get(), tiMinStat.get()});
  focusManager.NextFocusKeybind = platform::key::Binding{{"down"}, {}, true};
  focusManager.PreviousFocusKeybind = platform::key::Binding{{"up"}, {}, true};
  // Captions and controls alternate, so element 2k is the caption of tab k and element 2k+1 is its
  // control; Render relies on this pairing.
  layout = velko::layout::NewMaxWidthVBoxLayout(0, lblSearch, tiSearch, lblScope, mvsScope, lblKind, mvsKind, lblSlot,
                                                mvsSlot, lblWeapon, mvsWeapon, lblStatSkill, btStatSkill, lblMinStat,
                                                tiMinStat);
  Reset();
}

rt::Cmd Widget::Init() {
  // The codes match BuildFilter: "" for all auctions and "outbid" for outbid only.
  setOptions(*mvsScope, {{"", quaro::L("All auctions")}, {"outbid", quaro::L("My outbid auctions")}});
  // Reset comes after the scope values so that the first entry is the one selected.
  Reset();
  lblSearch->SetValue(quaro::L("Search"));
  lblScope->SetValue(quaro::L("Show"));
  lblKind->SetValue(quaro::L("Kind"));
  lblSlot->SetValue(quaro::L("Equipment slot"));
  lblWeapon->SetValue(quaro::L("Weapon type"));
  lblStatSkill->SetValue(quaro::L("Stat or skill"));
  lblMinStat->SetValue(quaro::L("Minimum"));
  tiSearch->Placeholder = quaro::L("Filter loaded auctions");
  tiMinStat->Placeholder = quaro::L("Minimum value");
  focusManager.FocusFirst();
  return {};
}

void Widget::setOptions(Selector& selector, const std::vector<Option>& options) {
  std::vector<std::string> keys;
  std::map<std::string, Option> values;
  for (const Option& option : options) {
    // A later option with an already seen label is dropped; the first one wins and the keys keep
    // their input order.
    if (values.contains(option.Label)) continue;
    keys.push_back(option.Label);
    values.emplace(option.Label, option);
  }
  selector.SetValues(std::move(keys), std::move(values));
}

void Widget::SetOptions(std::shared_ptr<const Options> opts) {
  options = std::move(opts);
  // The "any" entries come first with empty codes, so index 0, which Reset selects, adds no
  // restriction.
  std::vector<Option> kinds{{"", quaro::L("Any kind")}};
  std::vector<Option> slots{{"", quaro::L("Any slot")}};
  std::vector<Option> weapons{{"", quaro::L("Any weapon")}};
  // Null options leave only the "any" entries.
  if (options) {
    for (const auto& k : options->Kinds) kinds.push_back({k.Code, k.Name});
    for (const auto& s : options->EquipmentSlots) slots.push_back({s.Code, s.Name});
    for (const auto& w : options->WeaponTypes) weapons.push_back({w.Code, w.Name});
  }
  setOptions(*mvsKind, kinds);
  setOptions(*mvsSlot, slots);
  setOptions(*mvsWeapon, weapons);
}

void Widget::Reset() {
  for (auto* selector : {mvsScope.get(), mvsKind.get(), mvsSlot.get(), mvsWeapon.get()}) selector->SetSelected(0);
  statCode.clear();
  skillCode.clear();
  tiSearch->Reset();
  statSkillLabel = quaro::L("Any stat or skill");
  btStatSkill->SetLabel(statSkillLabel);
  tiMinStat->Reset();
}

api::AuctionFilter Widget::GetFilter() const {
  return BuildFilter(selectedCode(*mvsScope), selectedCode(*mvsKind), selectedCode(*mvsSlot), selectedCode(*mvsWeapon),
                     statCode, skillCode, tiMinStat->Value());
}

std::string Widget::GetSearch() const {
  return tiSearch->Value();
}

bool Widget::SearchFocused() const {
  return IsFocused() && focusManager.TabIndex() == 0;
}

bool Widget::StatSkillFocused() const {
  return IsFocused() && btStatSkill->IsFocused();
}

void Widget::statSkillSelected(const StatSkillEntry& entry) {
  // At most one of the two codes is set; the Any entry clears both.
  statCode.clear();
  skillCode.clear();
  if (entry.Kind == StatSkillKind::Stat) statCode = entry.Code;
  if (entry.Kind == StatSkillKind::Skill) skillCode = entry.Code;
  statSkillLabel = entry.Kind == StatSkillKind::Any ? quaro::L("Any stat or skill") : entry.Label;
  btStatSkill->SetLabel(statSkillLabel);
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  // This is handled whether or not the panel has focus. The previous tip context comes back, and
  // the Space hint shows again if the button still has focus.
  if (const auto* exit = rt::As<velko::DialogExitMsg>(msg); exit != nullptr && exit->DialogID == StatSkillDialogID) {
    tipwell::SwitchToPreviousContext();
    if (btStatSkill->IsFocused()) tipwell::SetKeybindVisible(kb::Space, true);
    // A Param that holds no StatSkillEntry leaves the choice unchanged.
    if (const auto* entry = std::any_cast<StatSkillEntry>(&exit->Param)) statSkillSelected(*entry);
    return {};
  }
  if (const auto* key = rt::As<rt::KeyMsg>(msg); key != nullptr && IsFocused()) {
    if (platform::key::Matches(*key, kb::Submit)) return AppliedCmd();
    // Outside the search input, down and up move focus here; in the search input they go on to the
    // focus manager like any other key.
    if (focusManager.TabIndex() != 0) {
      if (platform::key::Matches(*key, kb::Down)) {
        focusManager.NextFocus();
        return {};
      }
      if (platform::key::Matches(*key, kb::Up)) {
        focusManager.PrevFocus();
        return {};
      }
    }
  }
  return focusManager.Update(msg);
}

void Widget::Resize(velko::Size size) {
  BaseWidget::Resize(size);
  layout->Resize(contentSize);
}

velko::Size Widget::GetMinSize() const {
  // Room for one caption and its control, plus the frame.
  constexpr int captionAndControl = 4;
  return velko::Size{minSize.Width, captionAndControl + style.GetVerticalFrameSize()};
}

velko::Size Widget::GetPreferredSize() const {
  const velko::Size form = layout->GetPreferredSize();
  return velko::Size{form.Width + style.GetHorizontalFrameSize(), form.Height + style.GetVerticalFrameSize()};
}

int Widget::GetPreferredContentHeight() const {
  return layout->GetPreferredContentHeight() + style.GetVerticalFrameSize();
}

int Widget::GetNeededWidth() const {
  return style.GetHorizontalFrameSize() + layout->GetNeededWidth();
}

std::string Widget::Render() {
  st::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  // The layout is resized to the current content size before it renders.
  layout->Resize(contentSize);
  // In a short window the panel shows the whole captions and controls around the focused control, never
  // part of one; the frame stays whole.
  const std::string text = layout->Render();
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const int h = std::max(contentSize.Height, 0);
  const int total = static_cast<int>(lines.size());
  int first = 0;
  // By default the first h lines are shown.
  int last = std::min(total, h);
  // Where each caption and control starts, then where the last one ends.
  std::vector<int> starts;
  int at = 0;
  for (const auto& e : layout->GetElements()) {
    starts.push_back(at);
    at += st::Height(e->Render());
  }
  starts.push_back(at);
  // The pair-aware path runs only when the measured element heights add up to the rendered line
  // count.
  if (total > h && starts.size() > 2 && at == total) {
    // The focused control and its caption above it.
    const auto tab = static_cast<std::size_t>(std::max(focusManager.TabIndex(), 0));
    const std::size_t control = std::min(2 * tab + 1, starts.size() - 2);
    const int needEnd = starts[control + 1];
    std::size_t from = control == 0 ? 0 : control - 1;
    while (from > 0 && needEnd - starts[from - 1] <= h) --from;
    // If even the caption and control do not fit together, the view starts at the control.
    if (needEnd - starts[from] > h) from = control;
    first = starts[from];
    // Whole pairs above it: a control at the top without its caption goes too.
    if (from % 2 == 1 && from < control) {
      ++from;
      first = starts[from];
    }
    std::size_t to = from + 1;
    while (to + 1 < starts.size() && starts[to + 1] - first <= h) ++to;
    // A caption never shows at the foot without its control below it.
    if (to > control + 1 && (to - 1) % 2 == 0) --to;
    last = std::min(starts[to], first + h);
  } else if (total > h) {
    constexpr int linesPerControl = 4;
    // This assumes 4 lines per pair and puts the end of the focused pair at the bottom: tab 3 with
    // h = 8 gives first = 16 - 8 = 8.
    first = std::clamp(linesPerControl * (focusManager.TabIndex() + 1) - h, 0, total - h);
    last = first + h;
  }
  std::string shown;
  for (int i = first; i < last; ++i) {
    if (i > first) shown += '\n';
    shown += lines[static_cast<std::size_t>(i)];
  }
  return frame.Render(shown);
}

void Widget::OnFocus() {
  BaseFocusable::OnFocus();
  // Focusing the panel always starts at the search input.
  focusManager.FocusFirst();
  // The button is blurred again so that the Space hint stays hidden.
  btStatSkill->OnBlur();
}

void Widget::OnBlur() {
  BaseFocusable::OnBlur();
  focusManager.BlurCurrent();
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::auctionfilter
