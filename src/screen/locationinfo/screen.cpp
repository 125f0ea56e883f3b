/*
 * Shows the location of the cached character: a title, a description viewer, and a features viewer
 * beside three cards for the continent, type and biome, above a help line. The widgets and layout
 * are built once in the constructor. Each OnEnter relabels the two viewers, refills everything
 * through updateData from internal::context::CachedCharacterInfo and focuses the description.
 * Update leaves on Back and hands every other message to the focus manager, which holds the two
 * viewers. The detail functions let other code reach the viewers of a screen it holds only as a
 * velko::Screen.
 */
#include "screen/locationinfo/screen.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/world.h"
#include "internal/context/context.h"
#include "internal/helper/format.h"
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
#include "widget/card/widget.h"
#include "widget/help/widget.h"
#include "widget/simplelogviewer/widget.h"
#include "widget/widget.h"

namespace screen::locationinfo {

namespace rt = platform::runtime;
namespace th = velko::theme;
namespace logviewer = widget::simplelogviewer;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }

  [[nodiscard]] const widget::simplelogviewer::Widget& Description() const { return *description; }
  [[nodiscard]] const widget::simplelogviewer::Widget& Features() const { return *featuresList; }

 private:
  void updateData(const core::data::api::LocationResponse& location);

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::simplelogviewer::Widget> description;
  std::shared_ptr<widget::simplelogviewer::Widget> featuresList;
  std::shared_ptr<widget::card::Widget> continentCard;
  std::shared_ptr<widget::card::Widget> typeCard;
  std::shared_ptr<widget::card::Widget> biomeCard;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::Layout> layout;
  velko::FocusManager focusManager;
};

namespace {

// Each viewer starts blurred and with auto-scroll off; only the focus manager focuses one later.
std::shared_ptr<logviewer::Widget> newViewer(const std::string& titleText, velko::Size min, velko::Size preferred) {
  auto viewer = logviewer::New(titleText);
  viewer->Style = logviewer::ThemedStyle();
  viewer->SetAutoScroll(false);
  viewer->SetMinSize(min);
  viewer->SetPreferredSize(preferred);
  viewer->OnBlur();
  return viewer;
}

}  // namespace

// The English viewer titles given here are replaced with localized ones on each OnEnter.
Screen::Screen()
    : title(velko::NewSimpleRenderable("")),
      description(newViewer("Description", {10, 5}, {30, 12})),
      featuresList(newViewer("Features", {10, 5}, {30, 60})),
      continentCard(widget::card::New()),
      typeCard(widget::card::New()),
      biomeCard(widget::card::New()),
      help(widget::help::New()) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(th::StyleTitle);
  auto cards = velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{0, 0}, 0, continentCard, typeCard, biomeCard);
  auto row = velko::layout::NewHBoxGrowFullHeightLayout(1, 0, featuresList, cards);
  row->Align = 0;
  const auto underTitle = velko::NewBlankLine();
  const auto aboveHelp = velko::NewBlankLine();
  auto content = velko::layout::NewDefinedWidthVerticalLayout(35, theme->Size(internal::theme::SizeMaxContentWidth),
                                                              velko::Size{10, 4}, title, underTitle, description, row,
                                                              aboveHelp, help);
  // The description asks for the rows its text takes (up to its preferred height), so the features get the rest.
  // In a short window the spacers go first, then the description, then the features and cards; the help line
  // stays.
  description->PreferWhatItHolds = true;
  // The features viewer likewise asks only for the rows it holds, up to its preferred height of
  // 60.
  featuresList->PreferWhatItHolds = true;
  content->SetGiveWay(widget::GiveWay({description, row}));
  layout = velko::layout::NewCenterLayout(content);
  // The description is added first, so FocusFirst on entry focuses it.
  focusManager.Add(description.get());
  focusManager.Add(featuresList.get());
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::LocationInfo);
  // Titles are localized on every entry, not once in the constructor.
  description->SetTitle(quaro::L("description_key"));
  featuresList->SetTitle(quaro::L("Features"));
  // Nothing cached yet: the page keeps what it showed before.
  if (const auto& info = internal::context::CachedCharacterInfo) updateData(info->Location);
  focusManager.FocusFirst();
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  // Back always leaves; every other message, keys included, goes to the focus manager.
  if (platform::key::MatchesMsg(msg, internal::keybind::Back)) return velko::SwitchToPreviousScreen();
  return focusManager.Update(msg);
}

void Screen::updateData(const core::data::api::LocationResponse& location) {
  const auto theme = velko::GetTheme();
  title->SetValue(location.Name);
  // An empty long description falls back to the short one, and the text is styled as one string
  // before it is split into lines for the viewer.
  const std::string& text = location.LongDescription.empty() ? location.Description : location.LongDescription;
  description->SetContent(internal::helper::SplitLines(theme->Style(th::StyleSecondary).Render(text)));

  continentCard->Title = location.Continent.Name;
  continentCard->Content = location.Continent.Description;
  typeCard->Title = location.Type.Name;
  typeCard->Content = location.Type.Description;
  biomeCard->Title = location.Biome.Name;
  biomeCard->Content = location.Biome.Description;

  // Cleared first, so a revisit replaces the features instead of adding to them.
  featuresList->SetContent({});
  // A location with no features gets a single placeholder line, and the early return skips the
  // loop.
  if (location.Features.empty()) {
    featuresList->AppendContent(theme->Style(th::StyleSecondary).Render(quaro::L("No features in this location")));
    return;
  }
  bool first = true;
  for (const auto& feature : location.Features) {
    // One empty line between two features.
    std::string entry = first ? "" : "\n";
    // With features A and B, the appends are A's name and description, then a newline followed by
    // B's name and description.
    entry += theme->Style(th::StyleTitle).Render(feature.Name) + "\n" +
             theme->Style(th::StyleSecondary).Render(feature.Description);
    featuresList->AppendContent(std::move(entry));
    first = false;
  }
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

namespace detail {

// The cast is unchecked, so screen must be one made by New in this file; both detail functions
// rely on this.
const widget::simplelogviewer::Widget& Description(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).Description();
}

const widget::simplelogviewer::Widget& Features(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).Features();
}

}  // namespace detail

}  // namespace screen::locationinfo
