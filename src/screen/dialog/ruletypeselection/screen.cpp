/*
 * Builds the rule-type picker on the generic selection-list dialog, with its own framed row
 * widget. On each entry the base's OnEnter runs the bound load callback, which fetches the
 * server's rule types and hands them to SetItems, or shows the failure in the status line. Each
 * row keeps its own frame style, swapped between the theme's focused and blurred styles as focus
 * moves, and draws the name over the wrapped description inside it.
 */
#include "screen/dialog/ruletypeselection/screen.h"

#include <algorithm>
#include <any>
#include <string>
#include <utility>
#include <vector>

#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "screen/generic/selectionlist/screen.h"
#include "tipwell/tipwell.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/widgetlist/widget.h"

namespace screen::dialog::ruletypeselection {

namespace {

namespace api = core::data::api;
namespace widgetlist = velko::widget::widgetlist;
using velko::theme::StyleBlurred;
using velko::theme::StyleFocused;
// Resize always books this height for a row; the frame is drawn at the content height derived from
// it.
constexpr int rowHeight = 4;

class RuleTypeListItem : public velko::BaseWidget,
                         public velko::BaseFocusable,
                         public widgetlist::ListItem<api::ScriptRuleTypeResponse> {
 public:
  explicit RuleTypeListItem(api::ScriptRuleTypeResponse data);
  RuleTypeListItem(const RuleTypeListItem&) = delete;
  RuleTypeListItem& operator=(const RuleTypeListItem&) = delete;

  std::string Render() override;
  void Resize(velko::Size size) override;
  void OnFocus() override;
  void OnBlur() override;
  [[nodiscard]] std::string FilterValue() const override;
  [[nodiscard]] api::ScriptRuleTypeResponse GetData() const override { return data; }
  void UpdateData(api::ScriptRuleTypeResponse d) override { data = std::move(d); }

 private:
  // The frame actually drawn; the base widget's style is not used for drawing.
  platform::style::Style style;
  api::ScriptRuleTypeResponse data;
};

class Screen : public generic::selectionlist::Dialog<api::ScriptRuleTypeResponse> {
 public:
  Screen();

  platform::runtime::Cmd OnEnter(const std::any& param) override;

 private:
  void loadData();
};

}  // namespace

RuleTypeListItem::RuleTypeListItem(api::ScriptRuleTypeResponse data)
    : BaseFocusable(nullptr), style(velko::GetTheme()->Style(StyleBlurred)), data(std::move(data)) {
  // Both base styles are emptied so that only the frame kept in style gives the row its look.
  focusedStyle = {};
  blurredStyle = {};
}

std::string RuleTypeListItem::Render() {
  const auto theme = velko::GetTheme();
  const std::string name = theme->Style(velko::theme::StyleName).Render(data.Name);
  platform::style::Style descStyle = theme->Style(velko::theme::StyleSecondary);
  descStyle.Width(contentSize.Width);
  const std::string description = descStyle.Render(data.Description);
  // A copy, so the sizes set for this draw do not stick to the field that OnFocus and OnBlur
  // replace.
  platform::style::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  return frame.Render(name + "\n" + description);
}

void RuleTypeListItem::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, rowHeight});
  // Content is the row less the current frame, floored at 0: a width of 40 with a frame of 2
  // across leaves 38, and 4 lines with a frame of 2 down leave 2.
  contentSize = velko::Size{std::max(0, size.Width - style.GetHorizontalFrameSize()),
                            std::max(0, rowHeight - style.GetVerticalFrameSize())};
}

void RuleTypeListItem::OnFocus() {
  style = velko::GetTheme()->Style(StyleFocused);
}

void RuleTypeListItem::OnBlur() {
  style = velko::GetTheme()->Style(StyleBlurred);
}

// A filter word matches a rule type by its name or by its description.
std::string RuleTypeListItem::FilterValue() const {
  return data.Name + " " + data.Description;
}

namespace detail {

std::unique_ptr<widgetlist::ListItem<api::ScriptRuleTypeResponse>> Constructor(
    const api::ScriptRuleTypeResponse& data) {
  return std::make_unique<RuleTypeListItem>(data);
}

}  // namespace detail

Screen::Screen()
    : generic::selectionlist::Dialog<api::ScriptRuleTypeResponse>(quaro::L("Rule types"), detail::Constructor) {
  // Bound here rather than passed to the base, as the callback captures this.
  SetLoadDataCallback([this] { loadData(); });
}

void Screen::loadData() {
  auto types = internal::helper::FetchSuccess(core::request::ScriptGetRuleTypes());
  // On failure the rows from an earlier load stay, with the error below them.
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

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::dialog::ruletypeselection
