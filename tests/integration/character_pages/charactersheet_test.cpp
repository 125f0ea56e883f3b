// The character sheet through the screen manager against the fake game server.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "character_pages/fixture.h"
#include "screen/charactersheet/screen.h"

namespace characterpages {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class CharacterSheetTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    sheet = screen::charactersheet::New();
    velko::RegisterScreen("charactersheet", sheet);
    velko::RegisterScreen("dashboard", dashboard);
    velko::RegisterScreen("inventory", inventory);
    velko::SwitchScreen("dashboard");
  }

  std::shared_ptr<screen::charactersheet::Screen> sheet;
  std::shared_ptr<StubScreen> dashboard = std::make_shared<StubScreen>();
  std::shared_ptr<StubScreen> inventory = std::make_shared<StubScreen>();
};

TEST_F(CharacterSheetTest, EntryLoadsTheWholePage) {
  login();
  const rt::Cmd cmd = velko::SwitchScreen("charactersheet");
  EXPECT_TRUE(cmd) << "the spinner's first tick and the ticker's start";
  EXPECT_EQ(paths(), (std::vector<std::string>{"/character/info", "/character/currencyAmount", "/mail/haveUnread",
                                               "/script/active", "/data/equipmentSlots", "/task/running"}));
  const std::string page = frame();
  for (const char* text :
       {"Character", "Aldric Venn", "Careful fighter", "Head      : Leather Cap", "Weapon    : None", "Strength", "12",
        "Craftsmanship", "Mining", "(120 / 300)", "i inventory", "esc back", "ctrl+c quit"}) {
    EXPECT_THAT(page, HasSubstr(text));
  }
  EXPECT_THAT(page, Not(HasSubstr("page up"))) << "not essential";
  EXPECT_EQ(tipwell::CurrentContext(), "characterSheet");
  EXPECT_EQ(sheet->Focus().TabIndex(), 0);
  EXPECT_TRUE(sheet->Stats().IsFocused());

  // The cached character is reused on the next entry; the money is asked anew.
  ASSERT_TRUE(server_->ClearRequests());
  velko::SwitchScreen("charactersheet");
  EXPECT_EQ(paths().front(), "/character/currencyAmount");
}

TEST_F(CharacterSheetTest, EscapeAlwaysLeadsToTheDashboard) {
  login();
  velko::SwitchScreen("charactersheet");
  press("i");
  EXPECT_EQ(velko::CurrentScreen, "inventory");
  ASSERT_TRUE(server_->ClearRequests());
  velko::SwitchScreen("charactersheet");
  EXPECT_THAT(paths(), ::testing::Contains("/script/active")) << "reloaded";
  EXPECT_EQ(velko::PreviousScreen, "dashboard");
  press("esc");
  EXPECT_EQ(velko::CurrentScreen, "dashboard");
}

TEST_F(CharacterSheetTest, TabAlternatesTheSummariesAndArrowsScrollTheFocusedOne) {
  login();
  velko::Update(rt::WindowSizeMsg{140, 40});  // short enough for the skills to overflow
  velko::SwitchScreen("charactersheet");
  (void)frame();
  for (int i = 0; i < 3; ++i) {
    press("tab");
    EXPECT_EQ(sheet->Focus().TabIndex(), (i + 1) % 2);
  }
  press("shift+tab");
  EXPECT_EQ(sheet->Focus().TabIndex(), 0);
  press("tab");
  ASSERT_TRUE(sheet->Skills().IsFocused());
  const std::string before = frame();
  press("pgdown");
  press("pgup");
  EXPECT_EQ(frame(), before) << "listed in the help, but no action here";
  EXPECT_EQ(sheet->Skills().GetViewport().YOffset, 0);
  ASSERT_GT(sheet->Skills().GetViewport().MaxYOffset(), 0);
  press("j");
  EXPECT_EQ(sheet->Skills().GetViewport().YOffset, 1);
  EXPECT_EQ(sheet->Stats().GetViewport().YOffset, 0) << "only the focused summary scrolls";
  press("k");
  EXPECT_EQ(sheet->Skills().GetViewport().YOffset, 0);
  press("down");
  // A new entry starts at the top, with the stats focused.
  velko::SwitchScreen("charactersheet");
  EXPECT_EQ(sheet->Skills().GetViewport().YOffset, 0);
  EXPECT_TRUE(sheet->Stats().IsFocused());
  EXPECT_FALSE(sheet->Skills().IsFocused());
}

TEST_F(CharacterSheetTest, AFailedFirstLoadShowsTheErrorOverEmptyWidgets) {
  login();
  ASSERT_TRUE(next("GET", "/character/info", 500, R"({"Errors":[{"Message":"info down"}]})"));
  const rt::Cmd cmd = velko::SwitchScreen("charactersheet");
  EXPECT_TRUE(cmd) << "the ticker still starts";
  EXPECT_EQ(paths(), (std::vector<std::string>{"/character/info", "/task/running"}));
  const std::string page = frame();
  EXPECT_THAT(page, HasSubstr("info down"));
  EXPECT_THAT(page, HasSubstr("No active script selected"));
  EXPECT_THAT(page, Not(HasSubstr("Aldric")));
  EXPECT_THAT(page, Not(HasSubstr("Strength")));
  // Eight stat rows of value 0.
  int zeros = 0;
  for (std::size_t at = page.find(" 0│"); at != std::string::npos; at = page.find(" 0│", at + 1)) ++zeros;
  EXPECT_GE(zeros, 8);
}

TEST_F(CharacterSheetTest, AFailedMoneyRequestKeepsWhatWasShown) {
  login();
  velko::SwitchScreen("charactersheet");
  ASSERT_TRUE(next("GET", "/character/currencyAmount", 400, R"({"Errors":[{"Message":"no purse"}]})"));
  velko::SwitchScreen("charactersheet");
  const std::string page = frame();
  EXPECT_THAT(page, HasSubstr("no purse"));
  EXPECT_THAT(page, HasSubstr("Aldric Venn"));
  EXPECT_THAT(page, HasSubstr("Leather Cap"));
}

TEST_F(CharacterSheetTest, TheTickerRefreshesOnlyTheRunningTask) {
  login();
  velko::SwitchScreen("charactersheet");
  const auto tag = sheet->Ticker().Tag();
  ASSERT_TRUE(server_->ClearRequests());
  velko::Update(velko::TickMsg{{}, tag + 7});
  EXPECT_TRUE(paths().empty()) << "another chain's tick";

  ASSERT_TRUE(next("GET", "/task/running", 200, R"({"Title":"Mine copper","IsRunning":true,"RemainingTimeHours":1})"));
  const rt::Cmd nextTick = velko::Update(velko::TickMsg{{}, tag});
  EXPECT_TRUE(nextTick);
  EXPECT_EQ(paths(), std::vector<std::string>{"/task/running"});
  EXPECT_EQ(sheet->Ticker().Tag(), tag + 1);
  EXPECT_THAT(frame(), HasSubstr("Mine copper"));
  // The same tag again (a second chain started by a quick re-entry) is dropped.
  ASSERT_TRUE(server_->ClearRequests());
  EXPECT_FALSE(velko::Update(velko::TickMsg{{}, tag}));
  EXPECT_TRUE(paths().empty());
}

}  // namespace
}  // namespace characterpages
