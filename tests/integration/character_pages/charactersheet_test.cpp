// The character sheet through the screen manager against the fake game server.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "internal/route/route.h"
#include "pages_test.h"
#include "screen/charactersheet/screen.h"
#include "widget/skillssummary/widget.h"
#include "widget/statssummary/widget.h"

namespace characterpages {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace probe = screen::charactersheet::detail;

class CharacterSheetTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    if (HasFatalFailure()) return;
    sheet = screen::charactersheet::New();
    velko::RegisterScreen(internal::route::CharacterSheet, sheet);
    velko::RegisterScreen(internal::route::Dashboard, dashboard);
    velko::RegisterScreen(internal::route::Inventory, inventory);
    SwitchTo(internal::route::Dashboard);
  }

  velko::ScreenPtr sheet;
  std::shared_ptr<StubScreen> dashboard = std::make_shared<StubScreen>();
  std::shared_ptr<StubScreen> inventory = std::make_shared<StubScreen>();
};

TEST_F(CharacterSheetTest, EntryLoadsTheWholePage) {
  LogIn();
  const rt::Cmd cmd = velko::SwitchScreen(internal::route::CharacterSheet);
  EXPECT_TRUE(cmd) << "the spinner's first tick and the ticker's start";
  EXPECT_EQ(Paths(),
            (std::vector<std::string>{"GET /character/info", "GET /character/currencyAmount", "GET /mail/haveUnread",
                                      "GET /script/active", "GET /data/equipmentSlots", "GET /task/running"}));
  const std::string page = Frame();
  for (const char* text :
       {"Character", "Aldric Venn", "Careful fighter", "Head      : Leather Cap", "Weapon    : None", "Strength", "12",
        "Craftsmanship", "Mining", "(120 / 300)", "i inventory", "esc back", "ctrl+c quit"}) {
    EXPECT_THAT(page, HasSubstr(text));
  }
  EXPECT_THAT(page, Not(HasSubstr("page up"))) << "not essential";
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::CharacterSheet);
  EXPECT_EQ(probe::FocusIndex(*sheet), 0);
  EXPECT_TRUE(probe::Stats(*sheet).IsFocused());

  // The cached character is reused on the next entry; the money is asked anew.
  ClearRequests();
  SwitchTo(internal::route::CharacterSheet);
  EXPECT_EQ(Paths().front(), "GET /character/currencyAmount");
}

TEST_F(CharacterSheetTest, EscapeAlwaysLeadsToTheDashboard) {
  LogIn();
  SwitchTo(internal::route::CharacterSheet);
  Press("i");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Inventory);
  ClearRequests();
  SwitchTo(internal::route::CharacterSheet);
  EXPECT_THAT(Paths(), ::testing::Contains("GET /script/active")) << "reloaded";
  EXPECT_EQ(velko::PreviousScreen, internal::route::Dashboard);
  Press("esc");
  EXPECT_EQ(velko::CurrentScreen, internal::route::Dashboard);
}

TEST_F(CharacterSheetTest, TabAlternatesTheSummariesAndArrowsScrollTheFocusedOne) {
  LogIn();
  SetWindowSize(140, 14);  // short enough for the skills to overflow
  SwitchTo(internal::route::CharacterSheet);
  (void)Frame();
  for (int i = 0; i < 3; ++i) {
    Press("tab");
    EXPECT_EQ(probe::FocusIndex(*sheet), (i + 1) % 2);
  }
  Press("shift+tab");
  EXPECT_EQ(probe::FocusIndex(*sheet), 0);
  Press("tab");
  ASSERT_TRUE(probe::Skills(*sheet).IsFocused());
  const std::string before = Frame();
  Press("pgdown");
  Press("pgup");
  EXPECT_EQ(Frame(), before) << "listed in the help, but no action here";
  EXPECT_EQ(probe::Skills(*sheet).GetViewport().YOffset, 0);
  ASSERT_GT(probe::Skills(*sheet).GetViewport().MaxYOffset(), 0);
  Press("j");
  EXPECT_EQ(probe::Skills(*sheet).GetViewport().YOffset, 1);
  EXPECT_EQ(probe::Stats(*sheet).GetViewport().YOffset, 0) << "only the focused summary scrolls";
  Press("k");
  EXPECT_EQ(probe::Skills(*sheet).GetViewport().YOffset, 0);
  Press("down");
  // A new entry starts at the top, with the stats focused.
  SwitchTo(internal::route::CharacterSheet);
  EXPECT_EQ(probe::Skills(*sheet).GetViewport().YOffset, 0);
  EXPECT_TRUE(probe::Stats(*sheet).IsFocused());
  EXPECT_FALSE(probe::Skills(*sheet).IsFocused());
}

TEST_F(CharacterSheetTest, AFailedFirstLoadShowsTheErrorOverEmptyWidgets) {
  LogIn();
  ASSERT_TRUE(Next("GET", "/character/info", {500, R"({"Errors":[{"Message":"info down"}]})"}));
  const rt::Cmd cmd = velko::SwitchScreen(internal::route::CharacterSheet);
  EXPECT_TRUE(cmd) << "the ticker still starts";
  EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /character/info", "GET /task/running"}));
  const std::string page = Frame();
  EXPECT_THAT(page, HasSubstr("info down"));
  EXPECT_THAT(page, HasSubstr("No active script selected"));
  EXPECT_THAT(page, Not(HasSubstr("Aldric")));
  EXPECT_THAT(page, Not(HasSubstr("Strength")));
  // No stats known: no stat rows, rather than rows of 0 that read as values.
  int zeros = 0;
  for (std::size_t at = page.find(" 0│"); at != std::string::npos; at = page.find(" 0│", at + 1)) ++zeros;
  EXPECT_EQ(zeros, 0);
}

TEST_F(CharacterSheetTest, AFailedMoneyRequestKeepsWhatWasShown) {
  LogIn();
  SwitchTo(internal::route::CharacterSheet);
  ASSERT_TRUE(Next("GET", "/character/currencyAmount", {400, R"({"Errors":[{"Message":"no purse"}]})"}));
  SwitchTo(internal::route::CharacterSheet);
  const std::string page = Frame();
  EXPECT_THAT(page, HasSubstr("no purse"));
  EXPECT_THAT(page, HasSubstr("Aldric Venn"));
  EXPECT_THAT(page, HasSubstr("Leather Cap"));
}

TEST_F(CharacterSheetTest, TheTickerRefreshesOnlyTheRunningTask) {
  LogIn();
  SwitchTo(internal::route::CharacterSheet);
  const auto tag = probe::TickerTag(*sheet);
  ClearRequests();
  velko::Update(velko::TickMsg{{}, tag + 7});
  EXPECT_TRUE(Paths().empty()) << "another chain's tick";

  ASSERT_TRUE(
      Next("GET", "/task/running", {200, R"({"Title":"Mine copper","IsRunning":true,"RemainingTimeHours":1})"}));
  const rt::Cmd nextTick = velko::Update(velko::TickMsg{{}, tag});
  EXPECT_TRUE(nextTick);
  EXPECT_TRUE(Paths().empty()) << "the request goes out on a worker, with the tick's command";
  Run(nextTick);
  EXPECT_EQ(Paths(), std::vector<std::string>{"GET /task/running"});
  EXPECT_EQ(probe::TickerTag(*sheet), tag + 1);
  EXPECT_THAT(Frame(), HasSubstr("Mine copper"));
  // The same tag again (a second chain started by a quick re-entry) is dropped.
  ClearRequests();
  EXPECT_FALSE(velko::Update(velko::TickMsg{{}, tag}));
  EXPECT_TRUE(Paths().empty());
}

}  // namespace
}  // namespace characterpages

namespace characterpages {
namespace {

// A language switch shows at once on what is already on screen, without entering the page again.
TEST_F(CharacterSheetTest, PanelTitlesAndBarsFollowALanguageSwitchAtOnce) {
  LogIn();
  SwitchTo(internal::route::CharacterSheet);
  struct Case {
    const char* lang;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"de", {"LP (80/100)", "MP (30/50)", "Aktives Skript", "Ausrüstung", "Werte", "Fertigkeiten"}},
      {"fr", {"PV (80/100)", "PM (30/50)", "Script actif", "Équipement", "Caractéristiques", "Compétences"}},
      {"en", {"HP (80/100)", "MP (30/50)", "Active script", "Equipment", "Stats", "Skills"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    SetLanguage(c.lang);
    for (const auto& text : c.texts) EXPECT_THAT(Frame(), HasSubstr(text)) << text;
  }
}

}  // namespace
}  // namespace characterpages

namespace characterpages {
namespace {

// At 80x24 the panels make way and the key help stays on screen.
TEST_F(CharacterSheetTest, ASmallWindowKeepsTheHelpLine) {
  LogIn();
  SetWindowSize(80, 24);
  SwitchTo(internal::route::CharacterSheet);
  EXPECT_THAT(Frame(), HasSubstr("ctrl+c quit"));
  EXPECT_THAT(Frame(), HasSubstr("Aldric Venn"));
  EXPECT_THAT(Frame(), HasSubstr("Strength"));
}

}  // namespace
}  // namespace characterpages

namespace characterpages {
namespace {

// At 80x24 the stats and skills scroll, and the help line names the keys that reach them.
TEST_F(CharacterSheetTest, AtHomeSizeTheHelpNamesTheKeysThatScrollThePanels) {
  LogIn();
  for (const char* language : {"en", "de", "fr"}) {
    SCOPED_TRACE(language);
    SetLanguage(language);
    SetWindowSize(80, 24);
    SwitchTo(internal::route::CharacterSheet);
    EXPECT_TRUE(Shows("tab ")) << Frame();
    EXPECT_TRUE(Shows("↑/↓ ")) << Frame();
    EXPECT_TRUE(Shows("ctrl+c")) << Frame();
    SwitchTo(internal::route::Dashboard);
  }
}

}  // namespace
}  // namespace characterpages

namespace characterpages {
namespace {

// Short of rows, the header keeps its bars' full height only while the running task shows: the task's spinner
// loses its box and the header goes to its name line before the task goes whole.
TEST_F(CharacterSheetTest, TheHeaderShrinksBeforeTheRunningTaskGoes) {
  LogIn();
  ASSERT_TRUE(
      Next("GET", "/task/running", {200, R"({"Title":"Mine copper","IsRunning":true,"RemainingTimeHours":1})"}));
  SwitchTo(internal::route::CharacterSheet);
  int taskBesideShrunkHeader = 0;
  for (int height = 24; height <= 44; ++height) {
    SCOPED_TRACE(height);
    SetWindowSize(120, height);
    const bool wholeHeader = Shows("Power :");
    const bool task = Shows("Mine copper");
    EXPECT_TRUE(task || !wholeHeader) << Frame();
    taskBesideShrunkHeader += task && !wholeHeader ? 1 : 0;
  }
  EXPECT_GT(taskBesideShrunkHeader, 0);
}

}  // namespace
}  // namespace characterpages

namespace characterpages {
namespace {

// Sixty columns wide, the side margins make way for the stats panel: every stat keeps its value beside its name,
// also where the rows leave the margins in place (45 rows).
TEST_F(CharacterSheetTest, SixtyColumnsWideTheStatsKeepTheirValues) {
  LogIn();
  for (const int height : {16, 30, 45}) {
    SCOPED_TRACE(height);
    SetWindowSize(60, height);
    SwitchTo(internal::route::CharacterSheet);
    const std::string frame = Frame();
    EXPECT_THAT(frame, ::testing::ContainsRegex("Strength +12")) << frame;
    EXPECT_THAT(frame, ::testing::ContainsRegex("Initiative +7")) << frame;
    SwitchTo(internal::route::Dashboard);
  }
}

}  // namespace
}  // namespace characterpages
