#include "widget/iteminspect/widget.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "internal/helper/list.h"
#include "internal/theme/theme.h"
#include "platform/style/lines.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"
#include "velko/widget/widgetlist/widget.h"

namespace widget::iteminspect {

namespace {

namespace vt = velko::theme;
constexpr char32_t bullet = U'\u2022';

std::shared_ptr<velko::SimpleRenderable> element(platform::style::Style style, bool sizeConstraint,
                                                 std::string text = {}) {
  auto r = velko::NewSimpleRenderable(std::move(text));
  r->Style = std::move(style);
  r->SizeConstraint = sizeConstraint;
  return r;
}

std::string sectionTitle(std::string_view title) {
  return quaro::Format("\n%s", {quaro::L(title)});
}

std::string bulletLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    if (!out.empty()) out += '\n';
    out += quaro::Format("%c %s", {bullet, line});
  }
  return out;
}

// Shows title and body when the text is not empty; a hidden section keeps its old text.
void showSection(velko::SimpleRenderable& title, velko::SimpleRenderable& body, std::string text) {
  const bool show = !text.empty();
  title.SetActive(show);
  body.SetActive(show);
  if (show) body.SetValue(std::move(text));
}

void hideSection(velko::SimpleRenderable& title, velko::SimpleRenderable& body) {
  title.SetActive(false);
  body.SetActive(false);
}

}  // namespace

Widget::Widget() {
  const auto theme = velko::GetTheme();
  const auto subtitle = theme->Style(internal::theme::StyleSubtitleRule);
  srName = element(subtitle, true);
  srUnique = element(theme->Style(vt::StyleName), false);
  srDescription = element({}, true);
  srMaxStackCount = element(theme->Style(vt::StyleMuted), true);
  srStatsTitle = element(subtitle, true);
  srStats = element({}, true);
  srConditionsTitle = element(subtitle, true);
  srConditions = element({}, true);
  srResultsTitle = element(subtitle, true);
  srResults = element({}, true);
  for (const auto& hidden :
       {srUnique, srStatsTitle, srStats, srConditionsTitle, srConditions, srResultsTitle, srResults})
    hidden->SetActive(false);
  translateTitles();
  const auto blank = velko::NewBlankLine();
  auto lines =
      velko::layout::NewMaxWidthVBoxLayout(0, srName, srMaxStackCount, srUnique, blank, srDescription, srStatsTitle,
                                           srStats, srConditionsTitle, srConditions, srResultsTitle, srResults);
  // In a panel too short for the whole text the spacer goes before the last lines are cut.
  layout = lines;
}

void Widget::translateTitles() {
  srUnique->SetValue(quaro::L("Unique"));
  srStatsTitle->SetValue(sectionTitle("Stats"));
  srConditionsTitle->SetValue(sectionTitle("Equip conditions"));
  srResultsTitle->SetValue(sectionTitle("Effects"));
  srMaxStackCount->SetValue(quaro::Lf("%d per stack", {maxStackCount}));
}

void Widget::UpdateData(const core::data::api::ItemResponse& item) {
  currentItemID = item.ID;
  srName->SetValue(item.Name);
  srDescription->SetValue(item.Description);

  srUnique->SetActive(item.IsUnique);
  maxStackCount = item.MaxStackCount;
  srMaxStackCount->SetValue(quaro::Lf("%d per stack", {maxStackCount}));
  srMaxStackCount->SetActive(!item.IsUnique);

  if (item.EquipmentSlot) {
    std::string stats;
    if (item.EquipmentStats) {
      for (const auto& s : *item.EquipmentStats) {
        if (!stats.empty()) stats += '\n';
        stats += quaro::Format("%c %s : %d", {bullet, s.Stat.Name, s.Value});
      }
    }
    showSection(*srStatsTitle, *srStats, std::move(stats));
    showSection(*srConditionsTitle, *srConditions, item.Conditions ? bulletLines(*item.Conditions) : std::string{});
  } else {
    hideSection(*srStatsTitle, *srStats);
    hideSection(*srConditionsTitle, *srConditions);
  }

  if (!item.Results) {
    hideSection(*srResultsTitle, *srResults);
    return;
  }
  showSection(*srResultsTitle, *srResults, bulletLines(*item.Results));
}

std::string Widget::Render() {
  // The panel outlives a change of language; its fixed titles follow at the next frame.
  translateTitles();
  std::string text = layout->Render();
  // Lines beyond the content height go from the bottom, and the last one left says there is more.
  if (std::string cut = platform::style::FirstLines(text, contentSize.Height); cut.size() < text.size()) {
    text = internal::helper::OverlayScrollArrows(cut, contentSize.Width, false, true,
                                                 velko::GetTheme()->Style(vt::StyleSecondary));
  }
  platform::style::Style s = style;
  s.Width(contentSize.Width).Height(contentSize.Height);
  return s.Render(text);
}

velko::Size Widget::GetMinSize() const {
  // The name's first line with its rule: a long name wraps in the rows it gets and is cut like the rest.
  const int name = velko::GetRenderSize("A", srName->Style).Height;
  return velko::Size{1, style.GetVerticalFrameSize() + name + 1};
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

std::shared_ptr<velko::Layout> ListBeside(const std::shared_ptr<velko::widget::widgetlist::BaseList>& list,
                                          const std::shared_ptr<Widget>& details) {
  list->SetMinSize({30, 1});
  list->SetPreferredSize({velko::GetTheme()->Size(internal::theme::SizeMaxContentWidth), 1});
  // The rows the list does not need are the margin's: a wish for more would keep them blank elsewhere.
  list->PreferEveryRow = true;
  return velko::layout::NewHBoxFixedRatioLayout(0, 1, 0, {{0.6, list}, {0.4, details}});
}

}  // namespace widget::iteminspect
