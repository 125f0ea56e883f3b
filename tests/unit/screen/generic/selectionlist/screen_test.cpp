// The selection screen driven through the screen manager, as a derived screen would use it.
#include "screen/generic/selectionlist/screen.h"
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
#include "support/test_routes.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace screen::generic::selectionlist {
namespace {

namespace rt = platform::runtime;
namespace kb = internal::keybind;
using ::testing::HasSubstr;
using ::testing::Not;

// Selection screen over strings. Its load callback counts loads and either sets an error or sets
// rows as the items. Its submit callback records the selected item, may set an error and a target
// screen, and returns whether the screen may leave.
class Picker : public Screen<std::string> {
 public:
  Picker() : Screen<std::string>("Pick a town", widgetlist::SimpleListItemConstructor) {
    SetLoadDataCallback([this] {
      ++loads;
      if (loadError) {
        SetStatusError(internal::helper::Error{"The towns are closed"});
      } else {
        SetItems(rows);
      }
    });
    SetSubmitCallback([this] {
      picks.push_back(GetSelectedItem());
      if (!submitOK) SetStatusError(internal::helper::Error{"Not that one"});
      if (!submitTo.Empty()) SetSubmitScreenID(submitTo);
      return submitOK;
    });
  }
  // The help context is switched before the base entry runs. The tests show that each entry loads
  // the data once.
  rt::Cmd OnEnter(const std::any& param) override {
    tipwell::SwitchContext(internal::route::help::FilterSelectionListBasic);
    return Screen<std::string>::OnEnter(param);
  }

  // Five towns in order. A filter on "x" keeps Brixham, Coxwold and Exbury.
  std::vector<std::string> rows = {"Ashford", "Brixham", "Coxwold", "Dunwich", "Exbury"};
  bool loadError = false;
  bool submitOK = true;
  // When empty, the submit callback names no target screen.
  velko::ScreenID submitTo;
  int loads = 0;
  std::vector<std::string> picks;
};

// Stands for the screens around the picker.
class Plain : public velko::Screen {
 public:
  rt::Cmd OnEnter(const std::any&) override { return {}; }
  // Whatever exitValue holds is what the next screen receives on entry. In
  // EntryReloadsClearsTheFilterAndShowsAnError, an Error set here is shown by the picker.
  std::any OnExit() override { return exitValue; }
  std::shared_ptr<velko::Layout> Render() override { return nullptr; }
  std::any exitValue;
  rt::Cmd Update(const rt::Msg&) override { return {}; }
};

class SelectionListTest : public ::testing::Test {
 protected:
  // Translations load once for the whole suite. nullopt means no error.
  static void SetUpTestSuite() { ASSERT_EQ(testsupport::LoadTranslations(), std::nullopt); }
  // Clears every registration and registers the picker, Prev and MailReader anew, on an 80x30
  // window. Keys and Submit call this again for each case.
  void SetUp() override {
    quaro::SetLanguage("en");
    testsupport::ClearScreens();
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    testsupport::InitKeyBindings();
    picker = std::make_shared<Picker>();
    velko::RegisterScreen(testsupport::testroute::Pick, picker);
    prev = std::make_shared<Plain>();
    velko::RegisterScreen(testsupport::testroute::Prev, prev);
    velko::RegisterScreen(internal::route::MailReader, std::make_shared<Plain>());
    velko::Update(rt::WindowSizeMsg{80, 30});
  }
  void TearDown() override { testsupport::ClearScreens(); }
  // Entering from previous first makes it the screen that esc and submit return to. An empty id
  // enters the picker with no previous screen.
  void enterFrom(const velko::ScreenID& previous) {
    if (!previous.Empty()) velko::SwitchScreen(previous);
    velko::SwitchScreen(testsupport::testroute::Pick);
  }
  // Returns the command without running it, so the caller can check whether a key produced one at
  // all.
  static rt::Cmd press(const std::string& key) { return velko::Update(testsupport::Key(key)); }
  static std::string frame() { return platform::style::Strip(velko::Render()); }

  std::shared_ptr<Picker> picker;
  std::shared_ptr<Plain> prev;
};

// Both "x" and "X" match Brixham, so the filter ignores case. With a filter applied, the first esc
// only clears it and the second leaves the screen. While typing a filter, "?" goes into the filter
// text, and otherwise it toggles tipwell::ShowAll.
TEST_F(SelectionListTest, Keys) {
  struct Case {
    std::string name;
    velko::ScreenID previous;
    std::vector<std::string> keys;
    velko::ScreenID screen;  // current afterwards
    std::vector<std::string> shown, hidden;
    bool showAll = false;
    widgetlist::FilterState state = widgetlist::FilterState::Unfiltered;
  };
  const Case cases[] = {
      {"esc goes back", testsupport::testroute::Prev, {"esc"}, testsupport::testroute::Prev, {}, {}},
      {"esc without a previous screen", {}, {"esc"}, testsupport::testroute::Pick, {"Ashford"}, {}},
      {"enter picks and goes back",
       testsupport::testroute::Prev,
       {"down", "enter"},
       testsupport::testroute::Prev,
       {},
       {}},
      {"filter by substring, any case",
       testsupport::testroute::Prev,
       {"/", "X", "enter"},
       testsupport::testroute::Pick,
       {"Brixham", "Coxwold", "Exbury"},
       {"Ashford", "Dunwich"},
       false,
       widgetlist::FilterState::FilterApplied},
      {"first esc clears the filter",
       testsupport::testroute::Prev,
       {"/", "x", "enter", "esc"},
       testsupport::testroute::Pick,
       {"Ashford", "Exbury"},
       {}},
      {"second esc leaves",
       testsupport::testroute::Prev,
       {"/", "x", "enter", "esc", "esc"},
       testsupport::testroute::Prev,
       {},
       {}},
      {"enter while typing applies",
       testsupport::testroute::Prev,
       {"/", "d", "u", "enter"},
       testsupport::testroute::Pick,
       {"Dunwich"},
       {"Ashford"},
       false,
       widgetlist::FilterState::FilterApplied},
      {"esc while typing cancels",
       testsupport::testroute::Prev,
       {"/", "d", "esc"},
       testsupport::testroute::Pick,
       {"Ashford", "Dunwich"},
       {}},
      {"question mark is typed while filtering",
       testsupport::testroute::Prev,
       {"/", "?"},
       testsupport::testroute::Pick,
       {"?"},
       {},
       false,
       widgetlist::FilterState::Filtering},
      {"question mark toggles the full help",
       testsupport::testroute::Prev,
       {"?"},
       testsupport::testroute::Pick,
       {},
       {},
       true},
      {"and back", testsupport::testroute::Prev, {"?", "?"}, testsupport::testroute::Pick, {}, {}, false},
      {"with a filter applied too",
       testsupport::testroute::Prev,
       {"/", "x", "enter", "?"},
       testsupport::testroute::Pick,
       {},
       {},
       true,
       widgetlist::FilterState::FilterApplied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, so the registrations, the filter and ShowAll start fresh.
    SetUp();
    enterFrom(c.previous);
    for (const auto& k : c.keys) press(k);
    EXPECT_EQ(velko::CurrentScreen, c.screen);
    EXPECT_EQ(tipwell::ShowAll, c.showAll);
    EXPECT_EQ(picker->GetFilteringState(), c.state);
    // Frame contents are checked only while the picker is still on screen.
    if (c.screen == testsupport::testroute::Pick) {
      const std::string f = frame();
      for (const auto& s : c.shown) EXPECT_THAT(f, HasSubstr(s));
      for (const auto& s : c.hidden) EXPECT_THAT(f, Not(HasSubstr(s)));
    }
  }
}

// With no screen to go back to, esc yields no command and the picker stays current.
TEST_F(SelectionListTest, EscWithoutPreviousScreenGivesNoCommand) {
  enterFrom({});
  EXPECT_FALSE(press("esc"));
  EXPECT_EQ(velko::CurrentScreen, testsupport::testroute::Pick);
}

// The callback's return value decides whether the screen leaves. It goes to the named screen if
// there is one, and otherwise to the previous screen. When nothing matches, the pick is an empty,
// default-built string.
TEST_F(SelectionListTest, Submit) {
  struct Case {
    std::string name;
    bool ok;
    velko::ScreenID to;
    std::vector<std::string> keys;
    velko::ScreenID screen;
    std::string pick;
  };
  const Case cases[] = {
      {"to the previous screen", true, {}, {"down", "enter"}, testsupport::testroute::Prev, "Brixham"},
      {"to the screen the callback names",
       true,
       internal::route::MailReader,
       {"enter"},
       internal::route::MailReader,
       "Ashford"},
      {"refused", false, internal::route::MailReader, {"enter"}, testsupport::testroute::Pick, "Ashford"},
      {"the first match", true, {}, {"/", "bury", "enter", "enter"}, testsupport::testroute::Prev, "Exbury"},
      {"nothing matches: the zero record", true, {}, {"/", "q", "enter", "enter"}, testsupport::testroute::Prev, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    picker->submitOK = c.ok;
    picker->submitTo = c.to;
    enterFrom(testsupport::testroute::Prev);
    for (const auto& k : c.keys) {
      // Multi-character keys other than "enter" and "down" are typed one character at a time, so
      // "bury" becomes four key presses.
      if (k.size() > 1 && k != "enter" && k != "down") {
        for (char ch : k) press(std::string(1, ch));
      } else {
        press(k);
      }
    }
    EXPECT_EQ(velko::CurrentScreen, c.screen);
    // Each case must run the submit callback exactly once, including the refused case.
    ASSERT_EQ(picker->picks.size(), 1U);
    EXPECT_EQ(picker->picks[0], c.pick);
  }
  // A refusal keeps the callback's message until the next key.
  EXPECT_THAT(frame(), Not(HasSubstr("Not that one")));
  // Fresh picker with a refusing callback. After enter it stays current and shows the message, and
  // the next key ("j") clears it.
  SetUp();
  picker->submitOK = false;
  enterFrom(testsupport::testroute::Prev);
  press("enter");
  EXPECT_THAT(frame(), HasSubstr("Not that one"));
  press("j");
  EXPECT_THAT(frame(), Not(HasSubstr("Not that one")));
}

// A failed load leaves the picker current with the error shown. Any next key, here "x" rather than
// the filter key, clears it.
TEST_F(SelectionListTest, FailedLoadShowsTheErrorUntilTheNextKey) {
  picker->loadError = true;
  enterFrom(testsupport::testroute::Prev);
  EXPECT_THAT(frame(), HasSubstr("The towns are closed"));
  press("x");
  EXPECT_THAT(frame(), Not(HasSubstr("The towns are closed")));
  EXPECT_EQ(velko::CurrentScreen, testsupport::testroute::Pick);
}

// After filtering on "x", one "down" lands on Coxwold, the second match. Re-entering calls load a
// second time, drops the filter, selects the first new row and shows Prev's Error exit value as
// the status. A non-Error exit value shows nothing, and the earlier error is gone.
TEST_F(SelectionListTest, EntryReloadsClearsTheFilterAndShowsAnError) {
  enterFrom(testsupport::testroute::Prev);
  press("/");
  press("x");
  press("enter");
  press("down");
  ASSERT_EQ(picker->GetSelectedItem(), "Coxwold");
  velko::SwitchScreen(testsupport::testroute::Prev);

  picker->rows = {"Fenwick", "Grimsby"};
  prev->exitValue = internal::helper::Error{"No road there"};
  velko::SwitchScreen(testsupport::testroute::Pick);
  EXPECT_EQ(picker->loads, 2);
  EXPECT_EQ(picker->GetFilteringState(), widgetlist::FilterState::Unfiltered);
  EXPECT_EQ(picker->GetSelectedItem(), "Fenwick");
  EXPECT_THAT(frame(), HasSubstr("No road there"));

  velko::SwitchScreen(testsupport::testroute::Prev);
  prev->exitValue = std::string("not an error");
  velko::SwitchScreen(testsupport::testroute::Pick);
  EXPECT_THAT(frame(), Not(HasSubstr("No road there")));
  EXPECT_THAT(frame(), Not(HasSubstr("not an error")));
}

// Only Hexham contains an "x", so Ilkley and Jarrow being shown proves that SetItems dropped the
// filter.
TEST_F(SelectionListTest, SetItemsClearsAnAppliedFilter) {
  enterFrom(testsupport::testroute::Prev);
  press("/");
  press("x");
  press("enter");
  picker->SetItems({"Hexham", "Ilkley", "Jarrow"});
  EXPECT_EQ(picker->GetFilteringState(), widgetlist::FilterState::Unfiltered);
  const std::string f = frame();
  for (const auto* town : {"Hexham", "Ilkley", "Jarrow"}) EXPECT_THAT(f, HasSubstr(town));
}

// The title is above the list and the list is above the help line, and SetTitle takes effect on
// the next frame. With NewWithHeader, the header goes between the title and the list. The
// callbacks here do nothing and always accept.
TEST_F(SelectionListTest, LayoutHasTitleListStatusAndHelp) {
  enterFrom(testsupport::testroute::Prev);
  const std::string f = frame();
  EXPECT_THAT(f, HasSubstr("Pick a town"));
  EXPECT_THAT(f, HasSubstr("Press '/' to filter"));
  EXPECT_THAT(f, HasSubstr("enter submit"));
  EXPECT_LT(f.find("Pick a town"), f.find("Ashford"));
  EXPECT_LT(f.find("Ashford"), f.find("enter submit"));
  picker->SetTitle("Pick a village");
  EXPECT_THAT(frame(), HasSubstr("Pick a village"));

  auto header = velko::layout::NewVBoxLayout(0, velko::NewSimpleRenderable("HEADER"));
  auto withHeader = NewWithHeader<std::string>(
      "Titled", widgetlist::SimpleListItemConstructor, [] {}, [] { return true; }, header);
  velko::RegisterScreen(testsupport::testroute::Header, withHeader);
  velko::SwitchScreen(testsupport::testroute::Header);
  withHeader->SetItems({"Kendal"});
  const std::string h = frame();
  EXPECT_LT(h.find("Titled"), h.find("HEADER"));
  EXPECT_LT(h.find("HEADER"), h.find("Kendal"));
}

}  // namespace
}  // namespace screen::generic::selectionlist
