/*
 * Builds the stat-or-skill picker for the auction filter on the generic selection-list dialog. The
 * options given at construction are kept, and each entry's load callback turns them into rows: the
 * "any" row first, then every stat, then every skill. Rows are three lines high and show the label
 * with the kind word in the theme's secondary style; Picked reads the answered Entry back out of
 * the dialog's exit message.
 */
#include "screen/dialog/statskillselection/screen.h"

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "screen/generic/selectionlist/screen.h"
#include "tipwell/tipwell.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/auctionfilter/widget.h"

namespace screen::dialog::statskillselection {

namespace api = core::data::api;
namespace rt = platform::runtime;
namespace st = platform::style;

namespace {

using EntryKind = widget::auctionfilter::StatSkillKind;

class ListItem : public velko::widget::widgetlist::BaseItem<Entry> {
 public:
  using BaseItem::BaseItem;

  void Resize(velko::Size size) override;
  std::string Render() override;
  // The label alone: a filter never matches the kind word.
  [[nodiscard]] std::string FilterValue() const override { return data.Label; }
};

class Screen : public generic::selectionlist::Dialog<Entry> {
 public:
  // Without options only the row "Any stat or skill" is offered.
  explicit Screen(std::shared_ptr<const api::AuctionFilterOptionsResponse> options);

  platform::runtime::Cmd OnEnter(const std::any& param) override;

 private:
  void loadData();
  std::shared_ptr<const api::AuctionFilterOptionsResponse> options;
};

}  // namespace

void ListItem::Resize(velko::Size size) {
  // Every row takes three lines, whatever height it is offered.
  BaseWidget::Resize(velko::Size{size.Width, 3});
}

std::string ListItem::Render() {
  std::string text = data.Label;
  // The "any" row shows its label alone; a stat labelled Strength reads "Strength (stat)".
  if (data.Kind == EntryKind::Stat || data.Kind == EntryKind::Skill) {
    const std::string word = quaro::L(data.Kind == EntryKind::Stat ? "stat" : "skill");
    text = quaro::Format("%s %s",
                         {data.Label, velko::GetTheme()->Style(velko::theme::StyleSecondary).Render("(" + word + ")")});
  }
  st::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  // Cut to the content width, so a long label is truncated rather than wrapped.
  return frame.Render(st::Truncate(text, contentSize.Width));
}

namespace {

std::unique_ptr<velko::widget::widgetlist::ListItem<Entry>> constructor(const Entry& data) {
  return std::make_unique<ListItem>(data);
}

}  // namespace

Screen::Screen(std::shared_ptr<const api::AuctionFilterOptionsResponse> opts)
    : generic::selectionlist::Dialog<Entry>(quaro::L("Stat or skill"), constructor), options(std::move(opts)) {
  SetLoadDataCallback([this] { loadData(); });
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  (void)generic::selectionlist::Screen<Entry>::OnEnter(param);
  // Set again on each entry, so the title follows the translation in force then, not the one at
  // construction.
  SetTitle(quaro::L("Stat or skill"));
  tipwell::SwitchContext(internal::route::help::FilterSelectionListBasic);
  return {};
}

void Screen::loadData() {
  // The "any" row carries an empty code; the fields go kind, code, label.
  std::vector<Entry> entries{{EntryKind::Any, "", quaro::L("Any stat or skill")}};
  // With 2 stats and 3 skills this yields 6 rows; without options, only 1.
  if (options) {
    for (const auto& stat : options->Stats) entries.push_back({EntryKind::Stat, stat.Code, stat.Name});
    for (const auto& skill : options->Skills) entries.push_back({EntryKind::Skill, skill.Code, skill.Name});
  }
  SetItems(entries);
}

velko::ScreenPtr New(std::shared_ptr<const api::AuctionFilterOptionsResponse> options) {
  return std::make_shared<Screen>(std::move(options));
}

std::optional<Entry> Picked(const velko::DialogExitMsg& exit) {
  // An empty Param, as "esc" leaves it, or one of another type gives nothing.
  if (const auto* entry = std::any_cast<Entry>(&exit.Param)) return *entry;
  return std::nullopt;
}

}  // namespace screen::dialog::statskillselection
