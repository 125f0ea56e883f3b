/*
 * Shows the finished fights in a list beside a log panel, with a status line and the key help, and
 * fetches a fight's event log when "enter" is pressed on it. A focus manager moves focus between
 * the list and the log and gets every message the screen itself does not take. Fetched logs are
 * kept in a map by fight ID for the rest of the visit, so choosing a fight again reuses its log;
 * entering clears the map and reloads the list. detail::Log gives outside code read access to the
 * log panel of such a screen.
 */
#include "screen/fighthistory/screen.h"

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/data/api/chat.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/fighthistorylistitem/widget.h"
#include "widget/help/widget.h"
#include "widget/simplelogviewer/widget.h"
#include "widget/widget.h"

namespace screen::fighthistory {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace item = widget::fighthistorylistitem;
namespace kb = internal::keybind;
using platform::key::Matches;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Loads the finished fights; the log shown and the status line stay as the last visit left them.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] const widget::simplelogviewer::Widget& Log() const { return *log; }

 private:
  void loadFightHistory();
  void loadLog();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::widgetlist::Widget<widget::fighthistorylistitem::Data>> list;
  std::shared_ptr<widget::simplelogviewer::Widget> log;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::layout::CenterLayout> layout;
  // The logs fetched during this visit, by fight ID.
  std::map<std::uint64_t, core::data::api::EventLogResponse> loadedLogsCache;
};

Screen::Screen()
    : title(velko::NewSimpleRenderable("Fight history")),
      list(velko::widget::widgetlist::New<item::Data>(item::Constructor)),
      log(widget::simplelogviewer::New("Fight log")),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()) {
  title->Style = velko::GetTheme()->Style(velko::theme::StyleTitle);
  log->Style = widget::simplelogviewer::ThemedStyle();
  log->SetAutoScroll(false);
  // Starts blurred: FocusFirst on entry gives focus to the list, which was added first.
  log->OnBlur();
  focusManager.Add(list.get());
  focusManager.Add(log.get());
  auto columns = velko::layout::NewHBoxFixedRatioLayout(
      0, 1, 0, {velko::layout::FixedRatioRenderable{0.3, list}, velko::layout::FixedRatioRenderable{0.7, log}});
  // Room for the filter line, one whole row and the page dots inside the list's frame.
  list->SetMinSize(velko::Size{10, 13});
  // The rows above and below are spacers too, so that they make way for a list that asks for more rows.
  const auto top = velko::NewBlankLine();
  const auto blank = velko::NewBlankLine();
  const auto bottom = velko::NewBlankLine();
  // The 3 is the position of columns among the elements (top, title, blank, columns), the one that
  // takes the spare height, as the generic list screen passes its list's position.
  auto content = velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 0}, 3, top, title, blank, columns,
                                                          statusMessage, help, bottom);
  // In a short window the spacers go first; below one row's room the screen says what it needs.
  content->SetGiveWay(widget::GiveWay({}));
  layout = velko::layout::NewCenterLayout(content);
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::FightHistory);
  // Titles are set again on each entry, so they follow the translation in force then; the
  // constructor's texts are untranslated.
  title->SetValue(quaro::L("Fight history"));
  log->SetTitle(quaro::L("Fight log"));
  // Cleared so that each log is fetched anew once per visit.
  loadedLogsCache.clear();
  focusManager.FocusFirst();
  loadFightHistory();
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  const auto* key = rt::As<rt::KeyMsg>(msg);
  // While the list's filter is being typed, these keys go through to it instead.
  if (key != nullptr && list->FilterState() != velko::widget::widgetlist::FilterState::Filtering) {
    if (Matches(*key, kb::Submit)) {
      loadLog();
      return {};
    }
    // Back always goes to the fights screen, not to the previous one.
    if (Matches(*key, kb::Back)) return velko::SwitchScreen(internal::route::Fight);
    if (Matches(*key, kb::Help)) {
      tipwell::ShowAll = !tipwell::ShowAll;
      return {};
    }
  }
  // Everything else, including keys while filtering, reaches whichever of the list or the log has
  // focus.
  return focusManager.Update(msg);
}

void Screen::loadFightHistory() {
  auto fights = internal::helper::FetchSuccess(core::request::FightGetFinished());
  if (!fights) {
    // On failure the rows of the last load stay.
    statusMessage->SetError(fights.error().Text);
    return;
  }
  // An earlier failure must not stand beside a history that loaded.
  statusMessage->Reset();
  std::vector<item::Data> rows;
  rows.reserve(fights->size());
  for (auto& fight : *fights) {
    item::Data row;
    // The fight fills the row's API part; the row's own fields keep their defaults.
    static_cast<api::FightResponse&>(row) = std::move(fight);
    rows.push_back(std::move(row));
  }
  list->SetItems(rows);
}

void Screen::loadLog() {
  const std::uint64_t fightID = list->GetSelectedItem().ID;
  auto cached = loadedLogsCache.find(fightID);
  // A failed fetch caches nothing, so pressing "enter" again retries; the log shown stays as it
  // was.
  if (cached == loadedLogsCache.end()) {
    auto fetched = internal::helper::FetchSuccess(core::request::FightGetLog(fightID));
    if (!fetched) {
      statusMessage->SetError(fetched.error().Text);
      return;
    }
    cached = loadedLogsCache.emplace(fightID, std::move(*fetched)).first;
  }
  statusMessage->Reset();
  std::vector<std::string> lines;
  lines.reserve(cached->second.Entries.size());
  // Each entry becomes one line, order first: order 3 with value "hit" reads "3 : hit".
  for (const auto& entry : cached->second.Entries) lines.push_back(fmt::format("{} : {}", entry.Order, entry.Value));
  log->SetContent(std::move(lines));
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

const widget::simplelogviewer::Widget& Log(const velko::Screen& screen) {
  // Precondition: screen is one made by New in this file, as the cast relies on it.
  return static_cast<const Screen&>(screen).Log();
}

}  // namespace detail

}  // namespace screen::fighthistory
