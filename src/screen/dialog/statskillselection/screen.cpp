#include "screen/dialog/statskillselection/screen.h"

#include <utility>
#include <vector>

#include "internal/route/route.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/theme/theme.h"

namespace screen::dialog::statskillselection {

namespace api = core::data::api;
namespace rt = platform::runtime;
namespace st = platform::style;

ListItem::ListItem(Entry d) : BaseFocusable(this), data(std::move(d)) {
  SetStyle(blurredStyle);
}

void ListItem::Resize(velko::Size size) {
  BaseWidget::Resize(velko::Size{size.Width, 3});
}

std::string ListItem::Render() {
  std::string text = data.Label;
  if (data.Kind == EntryKind::Stat || data.Kind == EntryKind::Skill) {
    const std::string word = quaro::L(data.Kind == EntryKind::Stat ? "stat" : "skill");
    text = quaro::Format("%s %s",
                         {data.Label, velko::GetTheme()->Style(velko::theme::StyleSecondary).Render("(" + word + ")")});
  }
  st::Style frame = style;
  frame.Width(contentSize.Width).Height(contentSize.Height);
  return frame.Render(st::Truncate(text, contentSize.Width));
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Entry>> Constructor(const Entry& data) {
  return std::make_unique<ListItem>(data);
}

Screen::Screen(std::shared_ptr<const api::AuctionFilterOptionsResponse> opts)
    : generic::selectionlist::Dialog<Entry>(quaro::L("Stat or skill"), Constructor), options(std::move(opts)) {
  SetLoadDataCallback([this] { loadData(); });
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  (void)generic::selectionlist::Screen<Entry>::OnEnter(param);
  SetTitle(quaro::L("Stat or skill"));
  tipwell::SwitchContext(internal::route::help::FilterSelectionListBasic);
  return {};
}

void Screen::loadData() {
  std::vector<Entry> entries{{EntryKind::Any, "", quaro::L("Any stat or skill")}};
  if (options) {
    for (const auto& stat : options->Stats) entries.push_back({EntryKind::Stat, stat.Code, stat.Name});
    for (const auto& skill : options->Skills) entries.push_back({EntryKind::Skill, skill.Code, skill.Name});
  }
  SetItems(entries);
}

std::shared_ptr<Screen> New(std::shared_ptr<const api::AuctionFilterOptionsResponse> options) {
  return std::make_shared<Screen>(std::move(options));
}

std::optional<Entry> Picked(const velko::DialogExitMsg& exit) {
  if (const auto* entry = std::any_cast<Entry>(&exit.Param)) return *entry;
  return std::nullopt;
}

}  // namespace screen::dialog::statskillselection
