// The skill-grouped selection screen driven through the screen manager.
#include "screen/generic/skillgroupedselectionlist/screen.h"
#include "internal/route/route.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "internal/keybind/keybind.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/keys.h"
#include "support/screen_setup.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace screen::generic::skillgroupedselectionlist {
namespace {

namespace rt = platform::runtime;
namespace kb = internal::keybind;
using ::testing::HasSubstr;
using ::testing::Not;

// Element data. A new craft starts at amount 1, so the amounts in the tests count up from there.
struct Craft {
  std::string name;
  int amount = 1;
};

// "right" raises the amount, as the craft rows do.
class CraftRow : public velko::BaseWidget, public velko::BaseFocusable, public widgetlist::ListItem<Craft> {
 public:
  // BaseFocusable is given the row itself.
  explicit CraftRow(Craft c) : velko::BaseFocusable(this), craft(std::move(c)) {}
  std::string Render() override { return craft.name + " x" + std::to_string(craft.amount); }
  // Keeps the offered width but forces the height to 1, so each craft takes one line.
  void Resize(velko::Size s) override { velko::BaseWidget::Resize(velko::Size{s.Width, 1}); }
  // Filtering matches on the name only, never on the amount.
  [[nodiscard]] std::string FilterValue() const override { return craft.name; }
  [[nodiscard]] Craft GetData() const override { return craft; }
  void UpdateData(Craft c) override { craft = std::move(c); }
  // Only Right changes the row, raising the amount by one. No key yields a command.
  rt::Cmd Update(const rt::Msg& msg) override {
    if (platform::key::MatchesMsg(msg, kb::Right)) ++craft.amount;
    return {};
  }
  Craft craft;
};

using Group = widget::skillgrouplistitem::Data<Craft>;

// Screen over grouped crafts. Each entry loads groups, and its submit callback records the
// selected craft, may set an error and a target screen, and returns whether it may leave.
class CraftScreen : public Screen<Craft> {
 public:
  CraftScreen() : Screen<Craft>("Crafting", [](const Craft& c) { return std::make_unique<CraftRow>(c); }) {
    SetLoadDataCallback([this] { SetItems(groups); });
    SetSubmitCallback([this] {
      submitted.push_back(GetSelectedItem());
      if (!submitOK) SetStatusError(internal::helper::Error{"Not enough ore"});
      if (!submitTo.Empty()) SetSubmitScreenID(submitTo);
      return submitOK;
    });
  }
  // Unlike the plain picker, the base entry runs first and the help context is switched after it.
  rt::Cmd OnEnter(const std::any& param) override {
    auto cmd = Screen<Craft>::OnEnter(param);
    tipwell::SwitchContext(internal::route::help::Craft);
    return cmd;
  }

  // Two named groups and one with an empty name. The tests expect "Hidden" never to appear.
  std::vector<Group> groups = {
      {{{"Iron Sword"}, {"Iron Helmet"}}, "Smithing"},
      {{{"Oak Bow"}, {"Yew Bow"}, {"Arrows"}}, "Fletching"},
      {{{"Hidden"}}, ""},
  };
  bool submitOK = true;
  velko::ScreenID submitTo;
  std::vector<Craft> submitted;
};

class Plain : public velko::Screen {
 public:
  rt::Cmd OnEnter(const std::any&) override { return {}; }
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return nullptr; }
  rt::Cmd Update(const rt::Msg&) override { return {}; }
};

class SkillGroupedTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(testsupport::LoadTranslations(), std::nullopt); }
  // Dashboard and Inventory are registered so that leaving or submitting has somewhere to go. The
  // window is 80x40.
  void SetUp() override {
    quaro::SetLanguage("en");
    testsupport::ClearScreens();
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    testsupport::InitKeyBindings();
    craft = std::make_shared<CraftScreen>();
    velko::RegisterScreen(internal::route::Craft, craft);
    velko::RegisterScreen(internal::route::Dashboard, std::make_shared<Plain>());
    velko::RegisterScreen(internal::route::Inventory, std::make_shared<Plain>());
    velko::Update(rt::WindowSizeMsg{80, 40});
  }
  void TearDown() override { testsupport::ClearScreens(); }
  static void press(const std::string& key) { velko::Update(testsupport::Key(key)); }
  static std::string frame() { return platform::style::Strip(velko::Render()); }

  std::shared_ptr<CraftScreen> craft;
};

// The screen starts in group mode. Enter opens the selected group, and esc returns to the groups
// with the same group selected. Esc in group mode leaves for the previous screen. As in the plain
// list, a filter needs two escs, one to clear it and one to go back a step, and this holds inside
// a group too.
TEST_F(SkillGroupedTest, Keys) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;
    velko::ScreenID screen;
    std::vector<std::string> shown, hidden;
    widgetlist::FilterState state = widgetlist::FilterState::Unfiltered;
    bool showAll = false;
  };
  const Case cases[] = {
      {"groups first", {}, internal::route::Craft, {"Smithing", "Fletching"}, {"Iron Sword"}},
      {"enter opens a group", {"enter"}, internal::route::Craft, {"Iron Sword x1", "Iron Helmet"}, {"Fletching"}},
      {"esc returns to the groups, selection kept",
       {"down", "enter", "esc"},
       internal::route::Craft,
       {"Fletching"},
       {"Oak Bow"}},
      {"esc in group mode leaves", {"esc"}, internal::route::Dashboard, {}, {}},
      {"the group without a name stays shut",
       {"down", "down", "enter"},
       internal::route::Craft,
       {"Smithing"},
       {"Hidden"}},
      {"down never reaches the hidden list",
       {"enter", "down", "down", "esc", "enter"},
       internal::route::Craft,
       {"Iron Sword"},
       {}},
      {"a second group replaces the first",
       {"enter", "esc", "down", "enter"},
       internal::route::Craft,
       {"Oak Bow", "Arrows"},
       {"Iron Sword"}},
      {"enter while typing applies the filter",
       {"/", "f", "l", "enter"},
       internal::route::Craft,
       {"Fletching"},
       {"Smithing"},
       widgetlist::FilterState::FilterApplied},
      {"enter with a filter applied opens the match",
       {"/", "f", "l", "enter", "enter"},
       internal::route::Craft,
       {"Oak Bow"},
       {}},
      {"first esc clears the filter",
       {"/", "f", "l", "enter", "esc"},
       internal::route::Craft,
       {"Smithing", "Fletching"},
       {}},
      {"second esc leaves", {"/", "f", "l", "enter", "esc", "esc"}, internal::route::Dashboard, {}, {}},
      {"element filter, then back in two steps",
       {"enter", "/", "h", "e", "l", "enter", "esc", "esc"},
       internal::route::Craft,
       {"Smithing"},
       {"Iron"}},
      {"question mark is typed while filtering",
       {"/", "?"},
       internal::route::Craft,
       {"?"},
       {},
       widgetlist::FilterState::Filtering},
      {"question mark toggles the full help",
       {"enter", "?"},
       internal::route::Craft,
       {},
       {},
       widgetlist::FilterState::Unfiltered,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Switching to Dashboard first makes it the screen that esc leaves for.
    velko::SwitchScreen(internal::route::Dashboard);
    velko::SwitchScreen(internal::route::Craft);
    for (const auto& k : c.keys) press(k);
    EXPECT_EQ(velko::CurrentScreen, c.screen);
    EXPECT_EQ(tipwell::ShowAll, c.showAll);
    // Filter state and frame are checked only while Craft is still current.
    if (c.screen != internal::route::Craft) continue;
    EXPECT_EQ(craft->GetFilteringState(), c.state);
    const std::string f = frame();
    for (const auto& s : c.shown) EXPECT_THAT(f, HasSubstr(s));
    for (const auto& s : c.hidden) EXPECT_THAT(f, Not(HasSubstr(s)));
  }
}

// Traced: "down" selects Fletching and "enter" opens it, "down" moves to Yew Bow, two "right"
// presses raise 1 to 3, and "enter" submits. The submitted record carries the row's own data, so
// its amount is 3.
TEST_F(SkillGroupedTest, Submit) {
  struct Case {
    std::string name;
    bool ok;
    velko::ScreenID to;
    velko::ScreenID screen;
  };
  const Case cases[] = {
      {"done, back to where it came from", true, {}, internal::route::Dashboard},
      {"done, to the named screen", true, internal::route::Inventory, internal::route::Inventory},
      {"refused", false, internal::route::Inventory, internal::route::Craft},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    craft->submitOK = c.ok;
    craft->submitTo = c.to;
    velko::SwitchScreen(internal::route::Dashboard);
    velko::SwitchScreen(internal::route::Craft);
    for (const std::string k : {"down", "enter", "down", "right", "right", "enter"}) press(k);
    EXPECT_EQ(velko::CurrentScreen, c.screen);
    ASSERT_EQ(craft->submitted.size(), 1U);
    // The amount the player set in the row comes with the pick.
    EXPECT_EQ(craft->submitted[0].name, "Yew Bow");
    EXPECT_EQ(craft->submitted[0].amount, 3);
  }
  // Refused: still choosing among the elements, with the reason until the next key.
  EXPECT_THAT(frame(), HasSubstr("Not enough ore"));
  EXPECT_THAT(frame(), HasSubstr("Yew Bow x3"));
  press("x");
  EXPECT_THAT(frame(), Not(HasSubstr("Not enough ore")));
  EXPECT_THAT(frame(), HasSubstr("Yew Bow x3"));
}

// With no groups and no previous screen, enter opens nothing and esc stays. The selection is a
// default Craft with an empty name, and submit is never called.
TEST_F(SkillGroupedTest, EmptyGroupListAndNoPreviousScreen) {
  craft->groups.clear();
  velko::SwitchScreen(internal::route::Craft);
  press("enter");
  press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Craft);
  EXPECT_EQ(craft->GetSelectedItem().name, "");
  EXPECT_TRUE(craft->submitted.empty());
}

// OnEnter is called directly with an Error. It reloads the groups, returns to group mode and shows
// the error, even though a group was open before.
TEST_F(SkillGroupedTest, EntryReloadsAndShowsAnError) {
  velko::SwitchScreen(internal::route::Craft);
  press("enter");
  craft->groups = {{{{"Bread"}}, "Cooking"}};
  craft->OnEnter(internal::helper::Error{"The forge is cold"});
  const std::string f = frame();
  EXPECT_THAT(f, HasSubstr("Cooking"));
  EXPECT_THAT(f, Not(HasSubstr("Iron Sword")));
  EXPECT_THAT(f, HasSubstr("The forge is cold"));
  // Turning group selection off switches to the element view, so the group name disappears.
  craft->SetGroupSelection(false);
  EXPECT_THAT(frame(), Not(HasSubstr("Cooking")));
}

}  // namespace
}  // namespace screen::generic::skillgroupedselectionlist
