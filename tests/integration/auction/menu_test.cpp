// The auction house menu: focus moves, the buttons and their letters, and "esc" to the dashboard.
#include <gtest/gtest.h>

#include <memory>

#include "fixture.h"
#include "internal/route/route.h"
#include "screen/auctionhouse/menu/screen.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace auctiontest {
namespace {

// Reads the menu's focus straight from the registered screen instance rather than from the drawn
// frame.
class MenuTest : public AuctionTest {
 protected:
  void SetUp() override {
    AuctionTest::SetUp();
    // Looked up after the base SetUp has registered the menu, so this is the instance the tests
    // switch to.
    menuScreen = velko::ScreenRegistry[internal::route::AuctionMenu];
  }
  // Index 0 is sell, 1 buy and 2 manage, as the wrap test and the cases below show.
  [[nodiscard]] int focusIndex() const { return screen::auctionhouse::menu::detail::FocusIndex(*menuScreen); }
  velko::ScreenPtr menuScreen;
};

TEST_F(MenuTest, EntryFocusesSellAndShowsTheButtons) {
  SwitchTo(internal::route::AuctionMenu);
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::AuctionMenu);
  EXPECT_EQ(focusIndex(), 0);
  ExpectFrame("menu", {.width = 120, .height = 40});
  EXPECT_TRUE(Requests().empty()) << "the menu sends nothing";
}

TEST_F(MenuTest, FocusWrapsOnUpAndDownOnly) {
  SwitchTo(internal::route::AuctionMenu);
  Press({"up"});
  EXPECT_EQ(focusIndex(), 2) << "up on sell wraps to manage";
  Press({"down"});
  EXPECT_EQ(focusIndex(), 0) << "down on manage wraps to sell";
  // Starting from sell, "j" moves focus down to buy (index 1), while tab and shift+tab leave it
  // there.
  Press({"j", "tab", "shift+tab"});
  EXPECT_EQ(focusIndex(), 1) << "tab and shift+tab move nothing";
}

TEST_F(MenuTest, ButtonsAndLettersOpenTheirScreens) {
  struct Case {
    std::vector<std::string> keys;
    velko::ScreenID screen;
  };
  // Each case starts from a fresh entry, focused on sell. Enter and space open the focused button.
  // A letter opens its screen wherever the focus is, so focus on manage plus "s" still opens sell.
  const Case cases[] = {
      {{"enter"}, internal::route::AuctionSell},
      {{"down", " "}, internal::route::AuctionBuy},
      {{"down", "down", "enter"}, internal::route::AuctionManage},
      {{"down", "down", "s"}, internal::route::AuctionSell},
      {{"b"}, internal::route::AuctionBuy},
      {{"m"}, internal::route::AuctionManage},
  };
  for (const auto& c : cases) {
    SwitchTo(internal::route::AuctionMenu);
    Press(c.keys);
    EXPECT_EQ(CurrentScreen(), c.screen) << c.keys.back();
    // Whichever way a screen is opened, the menu is recorded as its previous screen.
    EXPECT_EQ(velko::PreviousScreen, internal::route::AuctionMenu);
  }
  SwitchTo(internal::route::AuctionMenu);
  Press({"S", "B", "M"});
  EXPECT_EQ(CurrentScreen(), internal::route::AuctionMenu) << "upper-case letters do nothing";
}

TEST_F(MenuTest, EscGoesToTheDashboardWhereverTheMenuWasEnteredFrom) {
  // Entering from sell first checks that esc ignores the previous screen and always goes to the
  // dashboard.
  SwitchTo(internal::route::AuctionSell);
  SwitchTo(internal::route::AuctionMenu);
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
}

}  // namespace
}  // namespace auctiontest

namespace auctiontest {
namespace {

// Every screen sets its texts on entry, so a language chosen after start-up shows at once.
TEST_F(AuctionTest, TitlesFollowALanguageChosenAfterStartUp) {
  struct Case {
    const char* language;
    velko::ScreenID screen;
    const char* text;
  };
  const Case cases[] = {
      {"de", internal::route::AuctionMenu, "(S) Verkaufen"},
      {"de", internal::route::AuctionSell, "Auktion erstellen"},
      {"fr", internal::route::AuctionManage, "Vos enchères"},
      {"fr", internal::route::AuctionBuy, "Hôtel des ventes"},
  };
  // The language is set before switching, so the text only shows if the screen reads it on entry.
  for (const auto& c : cases) {
    SetLanguage(c.language);
    SwitchTo(c.screen);
    EXPECT_TRUE(Shows(c.text)) << c.language << " " << c.screen;
  }
}

}  // namespace
}  // namespace auctiontest
