/*
 * Lists the distinct opponent kinds of a fight and shows the description of the one selected. The
 * constructor puts a list (30 percent) beside a log viewer (70 percent), registers both with a
 * focus manager and fills the data once from the opponents. actors holds the sorted keys shown in
 * the list, and actorsDesc maps each key to its raw description. After every message passed to the
 * focus manager, the pane is rebuilt from the list's current selection. The detail functions let
 * tests read the entries and the pane by casting a velko::Screen back to this type.
 */
#include "screen/dialog/fightinspector/screen.h"

#include <algorithm>
#include <any>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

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
#include "velko/widget/widgetlist/widget.h"
#include "widget/help/widget.h"
#include "widget/simplelogviewer/widget.h"
#include "widget/widget.h"

namespace screen::dialog::fightinspector {

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace widgetlist = velko::widget::widgetlist;

namespace {

// Descriptions mark their line breaks with the two characters "/n".
std::vector<std::string> splitDescription(std::string_view text) {
  // For example, "One/nTwo" gives {"One", "Two"}. A text without the marker gives one line, an
  // empty text gives one empty line, and a trailing "/n" leaves an empty last line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (auto at = text.find("/n"); at != std::string_view::npos; at = text.find("/n", start)) {
    lines.emplace_back(text.substr(start, at - start));
    start = at + 2;
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

class Screen : public velko::Screen {
 public:
  explicit Screen(const std::vector<core::data::api::FightActorResponse>& opponents);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] const std::vector<std::string>& Actors() const { return actors; }
  [[nodiscard]] const widget::simplelogviewer::Widget& Description() const { return *description; }

 private:
  void initData(const std::vector<core::data::api::FightActorResponse>& opponents);
  void updateDescription();

  // Keys in list order; each appears once, because only keys newly inserted into actorsDesc are
  // pushed.
  std::vector<std::string> actors;
  std::map<std::string, std::string> actorsDesc;
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::widgetlist::Widget<std::string>> list;
  std::shared_ptr<widget::simplelogviewer::Widget> description;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::layout::CenterLayout> layout;
};

}  // namespace

Screen::Screen(const std::vector<api::FightActorResponse>& opponents)
    : title(velko::NewSimpleRenderable(quaro::L("Fight information"))),
      list(widgetlist::New<std::string>(widgetlist::SimpleListItemConstructor)),
      description(widget::simplelogviewer::New(quaro::L("Description"))),
      help(widget::help::New()) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(velko::theme::StyleTitle);
  list->SetFilterable(false);
  description->Style = widget::simplelogviewer::ThemedStyle();
  // The text is set again after every message; the view stays where the player scrolled it.
  description->SetAutoScroll(false);
  // Starts unfocused; FocusFirst below hands the focus to the list.
  description->OnBlur();
  focusManager.Add(list.get());
  focusManager.Add(description.get());
  focusManager.FocusFirst();
  auto columns = velko::layout::NewHBoxFixedRatioLayout(
      0, 1, 0, {velko::layout::FixedRatioRenderable{0.3, list}, velko::layout::FixedRatioRenderable{0.7, description}});
  const auto blank = velko::NewBlankLine();
  auto content = velko::layout::NewDefinedWidthVerticalLayout(35, theme->Size(internal::theme::SizeMaxContentWidth),
                                                              velko::Size{10, 4}, title, blank, columns, blank, help);
  // In a short window the spacers go first, so that the keys stay in sight.
  content->SetGiveWay(widget::GiveWay({}));
  layout = velko::layout::NewCenterLayout(content);
  initData(opponents);
}

void Screen::initData(const std::vector<api::FightActorResponse>& opponents) {
  actorsDesc.clear();
  actors.clear();
  for (const auto& opponent : opponents) {
    // Opponents with SpecialDescription are keyed by Name, the rest by RaceName. Three wolves of
    // one race give one entry, and the first opponent with a key supplies its description.
    const std::string& key = opponent.SpecialDescription ? opponent.Name : opponent.RaceName;
    if (actorsDesc.emplace(key, opponent.Description).second) actors.push_back(key);
  }
  // Sorted after de-duplication, so the list follows byte order of the keys, not the order of the
  // opponents.
  std::sort(actors.begin(), actors.end());
  list->SetItems(actors);
  // Comes before updateDescription, which reads the list's selection.
  list->FocusFirst();
  updateDescription();
}

void Screen::updateDescription() {
  // An empty list, or a selection that is not a key, yields an empty pane.
  const auto it = actorsDesc.find(list->GetSelectedItem());
  description->SetContent(it == actorsDesc.end() ? std::vector<std::string>{} : splitDescription(it->second));
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::FightInspector);
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  namespace kb = internal::keybind;
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    // Taken before the focus manager, so neither widget sees these keys.
    if (platform::key::Matches(*key, kb::Quit)) return rt::Quit();
    if (platform::key::Matches(*key, kb::Back)) return velko::CloseDialog();
  }
  rt::Cmd cmd = focusManager.Update(msg);
  // Rebuilt after any message, since any of them may have moved the list's selection.
  updateDescription();
  return cmd;
}

velko::ScreenPtr New(const std::vector<api::FightActorResponse>& opponents) {
  return std::make_shared<Screen>(opponents);
}

namespace detail {

const std::vector<std::string>& Actors(const velko::Screen& screen) {
  // A dynamic_cast on a reference throws std::bad_cast when the screen is not a fight inspector.
  return dynamic_cast<const Screen&>(screen).Actors();
}

const widget::simplelogviewer::Widget& Description(const velko::Screen& screen) {
  return dynamic_cast<const Screen&>(screen).Description();
}

}  // namespace detail

}  // namespace screen::dialog::fightinspector
