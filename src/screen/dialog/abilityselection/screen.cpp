/*
 * Fills a selection dialog with abilities shown as framed cards. Each card puts the ability's name
 * and skill bounds over two columns: the description or, after tab, a paged list of conditions,
 * beside four figure lines that keep to one line each. A card is eight lines tall, seven when
 * compact, and grows when its header wraps. The list shown is the one passed to Open, or, when
 * none was passed, the answer to a request for every ability.
 */
#include "screen/dialog/abilityselection/screen.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "platform/widget/paginator.h"
#include "quaro/quaro.h"
#include "screen/generic/selectionlist/screen.h"
#include "tipwell/tipwell.h"
#include "velko/compact.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/pile.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/paginator_theme.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/widget.h"

namespace screen::dialog::abilityselection {

namespace {
namespace api = core::data::api;
namespace widgetlist = velko::widget::widgetlist;
namespace vt = velko::theme;
namespace layout = velko::layout;
namespace st = platform::style;

// Conditions shown per page; the paginator's page count is derived from it.
constexpr int conditionsPerPage = 6;
// A card's height with the header's rule; compact, it is one line less.
constexpr int cardHeight = 8;
// Power, mana cost, cooldown and targeting, one to a line.
constexpr int figureLines = 4;

st::Style themeStyle(vt::StyleID id) {
  return velko::GetTheme()->Style(id);
}

std::shared_ptr<velko::SimpleRenderable> text(std::string value, st::Style style) {
  auto r = velko::NewSimpleRenderable(std::move(value));
  r->Style = std::move(style);
  r->SizeConstraint = true;
  return r;
}

// left is the first part's share of the width and the second gets the rest, e.g. 0.6 leaves 0.4.
velko::RenderablePtr twoColumns(double left, velko::RenderablePtr a, velko::RenderablePtr b) {
  return layout::NewHBoxFixedRatioLayout(0, 0, 1, {{left, std::move(a)}, {1.0 - left, std::move(b)}});
}

// One figure of a card on one line: the label right-aligned in seven tenths of the width, the value in the rest.
// A value wider than its part keeps its width and the label ends in "…": wrapped, either would draw a line more
// than the card has.
class FigureLine : public velko::BaseRenderable {
 public:
  FigureLine(std::string label, std::string value, st::Style labelStyle, st::Style valueStyle)
      : label(std::move(label)),
        value(std::move(value)),
        labelStyle(std::move(labelStyle)),
        valueStyle(std::move(valueStyle)) {}

  // Label and value side by side with no gap, on one line.
  [[nodiscard]] velko::Size GetPreferredSize() const override {
    return velko::Size{st::Width(label) + st::Width(value), 1};
  }
  // The label whole in its seven tenths, or beside the value that takes the label's room.
  [[nodiscard]] int GetNeededWidth() const override {
    const int l = st::Width(label);
    // Example: label "Mana cost :" of width 11 and value "20" of width 2 need max(11 + 1 + 2,
    // ceil(11 / 0.7)) = max(14, 16) = 16 columns.
    return std::max(l + 1 + st::Width(value), static_cast<int>(std::ceil(l / 0.7)));
  }

  std::string Render() override {
    const int w = std::max(size.Width, 0);
    // The value's part is what seven tenths of w, rounded down, leave: w of 20 gives 20 - 14 = 6.
    const int part = w - static_cast<int>(std::floor(w * 0.7));
    // One blank keeps a value that takes the label's room apart from it.
    const int valueWidth = std::min(st::Width(value) > part ? st::Width(value) + 1 : part, w);
    const int labelWidth = w - valueWidth;
    st::Style left = labelStyle;
    left.Width(labelWidth).AlignHorizontal(st::Right);
    st::Style right = valueStyle;
    right.Width(valueWidth).AlignHorizontal(st::Right);
    std::string shownLabel = label;
    // A label that does not fit is cut to one less than its room with "…" and followed by a blank;
    // with a room of one or none it is left out.
    if (st::Width(label) > labelWidth)
      shownLabel = labelWidth > 1 ? st::Truncate(label, labelWidth - 1, "…") + " " : "";
    // The value is cut to its width too, for when even the whole line is narrower than it.
    return st::JoinHorizontal(st::Top, {left.Render(shownLabel), right.Render(st::Truncate(value, valueWidth, "…"))});
  }

 private:
  std::string label;
  std::string value;
  st::Style labelStyle;
  st::Style valueStyle;
};

// An ability's conditions, six to a page in two columns, paged with "left" and "right".
class AbilityConditionViewer : public velko::BaseWidget {
 public:
  explicit AbilityConditionViewer(std::vector<std::string> conditions);

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;

 private:
  platform::widget::Paginator paginator;
  std::vector<std::string> data;
};

// One ability as an 8-line card; "tab" switches it between description and conditions.
class AbilityListItem : public velko::BaseWidget,
                        public velko::BaseFocusable,
                        public widgetlist::ListItem<api::AbilityResponse>,
                        public velko::Compactable {
 public:
  explicit AbilityListItem(api::AbilityResponse data);
  AbilityListItem(const AbilityListItem&) = delete;
  AbilityListItem& operator=(const AbilityListItem&) = delete;

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
  void Resize(velko::Size size) override;
  void OnFocus() override;
  void OnBlur() override;
  [[nodiscard]] std::string FilterValue() const override;
  // Its figures whole beside the description.
  [[nodiscard]] int GetNeededWidth() const override {
    return style.GetHorizontalFrameSize() + layout->GetNeededWidth();
  }
  [[nodiscard]] api::AbilityResponse GetData() const override { return data; }
  void UpdateData(api::AbilityResponse d) override { data = std::move(d); }

 private:
  void switchMode();

  std::shared_ptr<velko::layout::HBoxFixedRatio> header;
  // The header's height at the width and with the rule it was last measured at.
  struct {
    // A width of -1 never matches a real width, so the first Resize always measures.
    int width = -1;
    bool rule = true;
    int height = 0;
  } headerMeasure;
  std::shared_ptr<velko::SimpleRenderable> titleAbility;
  std::shared_ptr<velko::SimpleRenderable> titleSkill;
  std::shared_ptr<velko::SimpleRenderable> description;
  std::shared_ptr<AbilityConditionViewer> conditionViewer;
  std::shared_ptr<velko::layout::VBoxFullLayout> layout;
  // The card's frame; the base widget's style is not used for drawing.
  platform::style::Style style;
  api::AbilityResponse data;
};

class Screen : public generic::selectionlist::Dialog<api::AbilityResponse> {
 public:
  Screen();

  // The parameter is an AbilityList; anything else counts as none.
  platform::runtime::Cmd OnEnter(const std::any& param) override;

 private:
  void loadData();

  AbilityList availableAbilities;
};

}  // namespace

AbilityConditionViewer::AbilityConditionViewer(std::vector<std::string> conditions) : data(std::move(conditions)) {
  SetStyle({});
  paginator.Type = platform::widget::PaginatorType::Dots;
  paginator.PerPage = conditionsPerPage;
  const int n = static_cast<int>(data.size());
  // The ceiling of n over six, and one page when there are no conditions: seven conditions make
  // two pages, the second holding one.
  paginator.TotalPages = n > 0 ? (n + conditionsPerPage - 1) / conditionsPerPage : 1;
  // Left and right turn pages; Update forwards every message it gets to the paginator.
  paginator.KeyMap = {internal::keybind::Left, internal::keybind::Right};
  velko::widget::UpdatePaginatorTheme(paginator);
}

platform::runtime::Cmd AbilityConditionViewer::Update(const platform::runtime::Msg& msg) {
  (void)paginator.Update(msg);
  return {};
}

std::string AbilityConditionViewer::Render() {
  const int w = contentSize.Width;
  const st::Style secondary = themeStyle(vt::StyleSecondary);
  if (data.empty()) {
    st::Style s = secondary;
    s.Width(w);
    return s.Render(quaro::L("No conditions"));
  }
  const int n = static_cast<int>(data.size());
  // start is clamped to n, so a page past the end shows nothing rather than reading out of range.
  const int start = std::min(n, paginator.Page * conditionsPerPage);
  const int end = std::min(n, start + conditionsPerPage);
  std::string left, right;
  for (int i = start; i < end; ++i) {
    // Conditions alternate between the columns, even offsets left and odd right: a full page of
    // six fills three rows.
    std::string& column = (i - start) % 2 == 0 ? left : right;
    if (!column.empty()) column += "\n";
    column += data[i];
  }
  const auto [leftWidth, rightWidth] = velko::DivideSizeFull(w);
  std::string out = st::JoinHorizontal(
      st::Top, {st::Style().Width(leftWidth).Render(left), st::Style().Width(rightWidth).Render(right)});
  const int m = end - start;
  // A page with fewer than four conditions gets 4 - m more line breaks, e.g. three for a single
  // condition.
  if (m < 4) out += std::string(static_cast<std::size_t>(4 - m), '\n');
  // The page dots and their arrows appear only when there is more than one page.
  if (n > conditionsPerPage) {
    const st::Style arrows = themeStyle(vt::StyleName);
    out.append("\n").append(arrows.Render("< ")).append(paginator.View()).append(arrows.Render(" >"));
  }
  return secondary.Render(out);
}

// The base's focused and blurred styles are emptied; the card's own style field carries the frame
// and changes with focus.
AbilityListItem::AbilityListItem(api::AbilityResponse d) : BaseFocusable(nullptr), data(std::move(d)) {
  focusedStyle = {};
  blurredStyle = {};
  const st::Style titleRule = themeStyle(internal::theme::StyleTitleRule);

  titleAbility = text(data.Name, titleRule);
  // Max is shown only when SkillLevelMax is above zero; at zero the line reads like "<skill> | Min
  // : 3".
  std::string skill =
      data.SkillLevelMax <= 0
          ? quaro::Format("%s | %s : %d", {data.SkillName, quaro::L("Min"), data.SkillLevelMin})
          : quaro::Format("%s | %s : %d | %s : %d",
                          {data.SkillName, quaro::L("Min"), data.SkillLevelMin, quaro::L("Max"), data.SkillLevelMax});
  st::Style skillStyle = titleRule;
  skillStyle.AlignHorizontal(st::Right);
  titleSkill = text(std::move(skill), skillStyle);

  st::Style descStyle = themeStyle(vt::StyleSecondary);
  descStyle.AlignVertical(st::Top);
  description = text(data.Description, descStyle);
  conditionViewer = std::make_shared<AbilityConditionViewer>(data.Conditions);
  // The card starts on the description; switchMode keeps exactly one of the two active.
  conditionViewer->SetActive(false);

  st::Style labelStyle = themeStyle(vt::StyleSecondary);
  labelStyle.AlignHorizontal(st::Right);
  st::Style valueStyle = themeStyle(vt::StyleText);
  valueStyle.AlignHorizontal(st::Right);
  auto pair = [&](const char* label, std::string value) {
    return std::make_shared<FigureLine>(quaro::Format("%s :", {quaro::L(label)}), std::move(value), labelStyle,
                                        valueStyle);
  };
  // Four figure lines, matching figureLines in Resize; Targeting shows Group or Single from
  // TargetGroup.
  auto stats = layout::NewMaxWidthVBoxLayout(0, pair("Power", quaro::Format("%s", {data.Dice})),
                                             pair("Mana cost", quaro::Format("%d", {data.ManaCost})),
                                             pair("Cooldown", quaro::Format("%d", {data.Cooldown})),
                                             pair("Targeting", quaro::L(data.TargetGroup ? "Group" : "Single")));

  // Name and skill share the header evenly; the body gives six tenths to the description or
  // conditions, stacked in a pile, and four tenths to the figures.
  header = layout::NewHBoxFixedRatioLayout(0, 0, 1, {{0.5, titleAbility}, {0.5, titleSkill}});
  auto body = twoColumns(0.6, layout::NewPileLayout(description, conditionViewer), stats);
  layout = layout::NewMaxWidthVBoxFullLayout(velko::Size{0, 0}, 1, header, body);
  style = themeStyle(vt::StyleBlurred);
}

void AbilityListItem::switchMode() {
  const bool conditions = !conditionViewer->IsActive();
  description->SetActive(!conditions);
  conditionViewer->SetActive(conditions);
}

platform::runtime::Cmd AbilityListItem::Update(const platform::runtime::Msg& msg) {
  // Tab flips the mode; the conditions get messages only while shown, so the paging keys act only
  // on visible pages.
  if (platform::key::MatchesMsg(msg, internal::keybind::NextFocus)) switchMode();
  if (conditionViewer->IsActive()) (void)conditionViewer->Update(msg);
  return {};
}

std::string AbilityListItem::Render() {
  st::Style frame = style;
  // The frame is sized to the contentSize Resize last set.
  frame.Width(contentSize.Width).Height(contentSize.Height);
  return frame.Render(layout->Render());
}

void AbilityListItem::Resize(velko::Size size) {
  // Compact, the header's rule has made way: the card is a line shorter.
  const bool rule = !IsCompact();
  titleAbility->Style.BorderBottom(rule);
  titleSkill->Style.BorderBottom(rule);
  // The card is as tall as it draws: its header (a skill line may wrap in a narrow card) above the four figures.
  const int width = std::max(0, size.Width - style.GetHorizontalFrameSize());
  // The header is rendered to measure it only when the width or the rule changed since the last
  // measure.
  if (headerMeasure.width != width || headerMeasure.rule != rule) {
    header->Resize(velko::Size{width, 1});
    headerMeasure = {width, rule, st::Height(header->Render())};
  }
  const int height = rule ? cardHeight : cardHeight - 1;
  // The widget reports the taller of the fixed height and frame plus header plus four figures:
  // with a two-row frame and a header that wraps to three lines, 2 + 3 + 4 = 9 beats 8.
  BaseWidget::Resize(
      velko::Size{size.Width, std::max(height, style.GetVerticalFrameSize() + headerMeasure.height + figureLines)});
  // The inner size keeps the fixed height less the frame.
  contentSize = velko::Size{width, std::max(0, height - style.GetVerticalFrameSize())};
  layout->Resize(contentSize);
}

void AbilityListItem::OnFocus() {
  style = themeStyle(vt::StyleFocused);
}

void AbilityListItem::OnBlur() {
  style = themeStyle(vt::StyleBlurred);
}

// Name, description and skill name, separated by spaces, are the text the list's filter matches
// against.
std::string AbilityListItem::FilterValue() const {
  return data.Name + " " + data.Description + " " + data.SkillName;
}

namespace detail {

// The item factory the selection list is built with, one card per ability.
std::unique_ptr<widgetlist::ListItem<api::AbilityResponse>> Constructor(const api::AbilityResponse& data) {
  return std::make_unique<AbilityListItem>(data);
}

std::shared_ptr<velko::Widget> NewAbilityConditionViewer(std::vector<std::string> conditions) {
  return std::make_shared<AbilityConditionViewer>(std::move(conditions));
}

}  // namespace detail

Screen::Screen() : generic::selectionlist::Dialog<api::AbilityResponse>(quaro::L("Abilities"), detail::Constructor) {
  // The base gets its items through loadData.
  SetLoadDataCallback([this] { loadData(); });
  // In a short window the title makes way, then the filter's box draws in one row, before the card is cut.
  SetGiveWay(widget::GiveWay({title}));
}

void Screen::loadData() {
  // A list given on opening is shown as it is, without a request.
  if (availableAbilities != nullptr) {
    SetItems(*availableAbilities);
    return;
  }
  // Otherwise every ability is requested; a failure shows in the status line and no items are set.
  auto all = internal::helper::FetchSuccess(core::request::AbilityGetAll());
  if (!all) {
    SetStatusError(all.error());
    return;
  }
  SetItems(*all);
}

platform::runtime::Cmd Screen::OnEnter(const std::any& param) {
  // Cleared first, so a list from an earlier opening is not reused when this one carries none.
  availableAbilities = nullptr;
  // Both an AbilityList and a shared pointer to a mutable vector of abilities are accepted.
  if (const auto* list = std::any_cast<AbilityList>(&param)) {
    availableAbilities = *list;
  } else if (const auto* mutableList = std::any_cast<std::shared_ptr<std::vector<api::AbilityResponse>>>(&param)) {
    availableAbilities = *mutableList;
  }
  (void)generic::selectionlist::Screen<api::AbilityResponse>::OnEnter(param);
  SetTitle(quaro::L("Abilities"));
  tipwell::SwitchContext(internal::route::help::ScriptAbilitySelection);
  return {};
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

platform::runtime::Cmd Open(AbilityList availableAbilities) {
  // The list travels as the dialog's parameter and reaches OnEnter.
  return velko::OpenDialog(DialogID, New(), std::move(availableAbilities));
}

}  // namespace screen::dialog::abilityselection
