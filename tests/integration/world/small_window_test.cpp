// Long names in a small window: the lists keep their frames and the status and help lines stay on
// the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "internal/context/context.h"

namespace worldtest {
namespace {

using SmallWindowTest = WorldTest;

TEST_F(SmallWindowTest, LongNamesLeaveTheHelpLineOnTheScreen) {
  json npcs = json::array();
  json travels = json::array();
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    npcs.push_back({{"ID", i},
                    {"FirstName", ""},
                    {"LastName", ""},
                    {"Name", "Bartholomew the Exceedingly Long-Winded Storyteller " + n},
                    {"RaceName", "Nyman"},
                    {"Description", ""}});
    travels.push_back({{"ID", i},
                       {"DestLocation", {{"Name", "The Long And Winding Road To The Far Northern Mountains " + n}}},
                       {"Duration", 1},
                       {"Price", 1}});
  }
  ASSERT_TRUE(Next("GET", "/npc/available", {200, npcs.dump()}));
  ASSERT_TRUE(Next("GET", "/travel/available", {200, travels.dump(), 0}));
  ASSERT_TRUE(Next("POST", "/npc/talkTo", {400, R"({"Errors":[{"Message":"He is asleep"}]})"}));
  SetWindowSize(80, 24);

  Open(internal::route::Npc);
  Press("enter");
  EXPECT_TRUE(Shows("He is asleep")) << Frame();
  EXPECT_TRUE(Shows("enter speak to npc • esc back")) << Frame();
  // The side margins made way: more of the name shows, and it still ends in "…".
  EXPECT_TRUE(Shows("Bartholomew the Exc…")) << Frame();

  for (int height : {24, 27, 30, 33}) {
    SCOPED_TRACE(height);
    SetWindowSize(80, height);
    Open(internal::route::Travel);
    EXPECT_TRUE(Shows("ctrl+c quit")) << Frame();
  }
  EXPECT_TRUE(Shows("Far Northern Mountains 1")) << "the name wraps whole";
}

TEST_F(SmallWindowTest, TheLocationPageGivesUpItsPanelsBeforeItsHelpLine) {
  ASSERT_TRUE(internal::context::RefreshCharacterInfo(true).has_value());
  struct Case {
    int width, height;
    bool description, features;
  };
  // The description goes before the features; where the features cannot have their minimum it comes back.
  const std::vector<Case> cases = {
      {120, 40, true, true}, {70, 18, false, true}, {60, 14, false, true}, {60, 8, true, false}, {60, 7, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    SetWindowSize(c.width, c.height);
    Open(internal::route::LocationInfo);
    EXPECT_TRUE(Shows("esc back • ctrl+c quit")) << Frame();
    EXPECT_TRUE(Shows("Eldmoor"));
    EXPECT_EQ(Shows("Eldmoor sits where three roads meet."), c.description) << Frame();
    EXPECT_EQ(Shows("Features"), c.features) << Frame();
  }
}

}  // namespace
}  // namespace worldtest

namespace worldtest {
namespace {

// At 80x24 the spacers around the page make way while the features are cut, and the help names the keys that
// scroll them.
TEST_F(SmallWindowTest, AtHomeSizeTheSpacersGoBeforeTheFeaturesAreCut) {
  ASSERT_TRUE(internal::context::RefreshCharacterInfo(true).has_value());
  SetWindowSize(80, 24);
  Open(internal::route::LocationInfo);
  int blank = 0;
  for (const auto& row : Cells()) {
    bool empty = true;
    for (const auto& c : row) empty = empty && (c.grapheme == " " || c.grapheme.empty());
    blank += empty;
  }
  // A spacer row stays only where nothing drawn is short of rows: every feature shows.
  EXPECT_LE(blank, 1) << Frame();
  for (const char* feature : {"Bank", "Tavern", "Merchant", "Mailbox", "Auction house", "Stable"}) {
    EXPECT_TRUE(Shows(feature)) << Frame();
  }
  EXPECT_TRUE(Shows("tab next focus • ↑/↓ scroll • esc back • ctrl+c quit")) << Frame();
}

}  // namespace
}  // namespace worldtest
