#include "screen/dialog/ruletypeselection/screen.h"

#include <utility>
#include <vector>

#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/route/route.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace screen::dialog::ruletypeselection {

namespace {
namespace widgetlist = velko::widget::widgetlist;
using velko::theme::StyleBlurred;
using velko::theme::StyleFocused;
constexpr int rowHeight = 4;
}  // namespace

RuleTypeListItem::RuleTypeListItem(api::ScriptRuleTypeResponse data)
    : BaseFocusable(nullptr), style(velko::GetTheme()->Style(StyleBlurred)), data(std::move(data)) {
  focusedStyle = {};
  blurredStyle = {};
}

std::string RuleTypeListItem::Render() {
  const auto theme = velko::GetTheme();
  const std::string name = theme->Style(velko::theme::StyleName).Render(data.Name);
  platform::style::Style descStyle = theme->Style(velko::theme::StyleSecondary);
  descStyle.Width(contentSize.Width);
  const std::string description = descStyle.Render(data.Description);
  platform::style::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  return frame.Render(name + "\n" + description);
}

void RuleTypeListItem::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, rowHeight});
  contentSize = velko::Size{std::max(0, size.Width - style.GetHorizontalFrameSize()),
                            std::max(0, rowHeight - style.GetVerticalFrameSize())};
}

void RuleTypeListItem::OnFocus() {
  style = velko::GetTheme()->Style(StyleFocused);
}

void RuleTypeListItem::OnBlur() {
  style = velko::GetTheme()->Style(StyleBlurred);
}

std::string RuleTypeListItem::FilterValue() const {
  return data.Name + " " + data.Description;
}

std::unique_ptr<widgetlist::ListItem<api::ScriptRuleTypeResponse>> Constructor(
    const api::ScriptRuleTypeResponse& data) {
  return std::make_unique<RuleTypeListItem>(data);
}

Screen::Screen() : generic::selectionlist::Dialog<api::ScriptRuleTypeResponse>(quaro::L("Rule types"), Constructor) {
  SetLoadDataCallback([this] { loadData(); });
}

void Screen::loadData() {
  auto types =
      internal::helper::FetchSuccess<std::vector<api::ScriptRuleTypeResponse>>(core::request::ScriptGetRuleTypes());
  if (!types) {
    SetStatusError(types.error());
    return;
  }
  SetItems(*types);
}

platform::runtime::Cmd Screen::OnEnter(const std::any& param) {
  (void)generic::selectionlist::Screen<api::ScriptRuleTypeResponse>::OnEnter(param);
  tipwell::SwitchContext(internal::route::help::FilterSelectionListBasic);
  return {};
}

std::shared_ptr<Screen> New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::dialog::ruletypeselection
