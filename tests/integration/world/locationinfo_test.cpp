// The location page: what it shows of the cached location, its keys, and a change of language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "internal/context/context.h"
#include "internal/route/route.h"
#include "tipwell/tipwell.h"
#include "widget/simplelogviewer/widget.h"

namespace worldtest {
namespace {

namespace ctx = internal::context;

// Adds helpers that change the character's location in the fake world and refresh the cached
// context.
class LocationInfoTest : public WorldTest {
 protected:
  // What the dashboard does on each refresh.
  void refreshInfo() { ASSERT_TRUE(ctx::RefreshCharacterInfo(true).has_value()); }

  // Patches character 1's LocationID, then refreshes so the cache follows the new place.
  void moveTo(int locationID) {
    PatchCharacter(1, {{"LocationID", locationID}});
    refreshInfo();
  }

  // A viewer's lines without styling and without the padding of the block they were drawn in.
  static std::vector<std::string> plain(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
      // Styling is stripped first, so the trimming below sees only the block's space padding.
      std::string text = platform::style::Strip(line);
      text.erase(text.find_last_not_of(' ') + 1);
      out.push_back(text);
    }
    return out;
  }
};

TEST_F(LocationInfoTest, ShowsTheLocationWithItsFeaturesAndCards) {
  // Fills the cached character info that the page reads.
  refreshInfo();
  // Clearing the log first lets the check below prove that opening the page sends no request.
  ClearRequests();
  Open(internal::route::LocationInfo);
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::LocationInfo);
  EXPECT_TRUE(Requests().empty()) << "the page asks for nothing";
  const std::string s = Frame();
  for (const char* text :
       {"Eldmoor", "Description", "Eldmoor sits where three roads meet.", "Features", "Bank", "Keeps your goods safe.",
        "Valdren", "The western continent.", "Town", "A walled town.", "Plains", "Open grassland.", "esc back"}) {
    EXPECT_NE(s.find(text), std::string::npos) << text << "\n" << s;
  }
  // The short description is not shown when a long one exists.
  EXPECT_EQ(s.find("A busy market town."), std::string::npos) << "the long description wins";
  // Name over description, one empty line between two features.
  const auto features = plain(screen::locationinfo::detail::Features(*locationInfo_).GetContent());
  // The viewer holds one entry per feature, with name and description on separate lines.
  ASSERT_EQ(features.size(), 6u);
  EXPECT_EQ(features[0], "Bank\nKeeps your goods safe.");
  // Every feature after the first begins with "\n", which gives the empty line between two
  // features.
  EXPECT_EQ(features[1], "\nTavern\nRest and eat.");
  ExpectFrame("locationinfo", {.width = 120, .height = 40});
}

TEST_F(LocationInfoTest, DescriptionsAndFeatureListsOfOtherPlaces) {
  struct Case {
    int location;
    std::vector<std::string> description;
    std::vector<std::string> features;
  };
  const std::vector<Case> cases = {
      // Two line feeds, three lines.
      {5,
       {"Saltmere lives on the tide.", "Its quays smell of tar and fish,", "and its ships sail to every isle."},
       {"Mailbox\nSend and receive mail.", "\nTavern\nRest and eat.", "\nHarbour\nShips to the isles."}},
      // No long description: the short one.
      {4, {"A ferry crossing on the Brindle."}, {"Tavern\nRest and eat."}},
      {3, {"The keep guards the only pass through the Korvath range."}, {"No features in this location"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    // The page reads the cache only on entry, so each case refreshes before switching.
    moveTo(c.location);
    SwitchTo(internal::route::LocationInfo);
    EXPECT_EQ(plain(screen::locationinfo::detail::Description(*locationInfo_).GetContent()), c.description);
    EXPECT_EQ(plain(screen::locationinfo::detail::Features(*locationInfo_).GetContent()), c.features);
    Press("esc");
  }
}

TEST_F(LocationInfoTest, NothingCachedKeepsWhatWasShownAndANewRefreshShowsTheNewPlace) {
  Open(internal::route::LocationInfo);
  // With nothing cached, the first entry leaves both viewers empty.
  EXPECT_TRUE(screen::locationinfo::detail::Description(*locationInfo_).GetContent().empty());
  Press("esc");
  refreshInfo();
  SwitchTo(internal::route::LocationInfo);
  EXPECT_TRUE(Shows("Eldmoor sits where three roads meet."));
  Press("esc");
  // Clearing the context does not empty the page: it keeps what it last showed.
  ctx::Reset();
  SwitchTo(internal::route::LocationInfo);
  EXPECT_TRUE(Shows("Eldmoor sits where three roads meet.")) << "kept";
  Press("esc");
  moveTo(2);
  SwitchTo(internal::route::LocationInfo);
  EXPECT_TRUE(Shows("Sarn Hollow"));
  EXPECT_TRUE(Shows("Woodcutters and hunters"));
  EXPECT_FALSE(Shows("Eldmoor"));
}

TEST_F(LocationInfoTest, KeysMoveTheFocusScrollAndLeave) {
  refreshInfo();
  // Clearing both screen ids leaves esc with no screen to return to.
  velko::PreviousScreen = {};
  velko::CurrentScreen = {};
  // A window short enough for the features to overflow their viewer.
  SetWindowSize(120, 20);
  SwitchTo(internal::route::LocationInfo);
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::LocationInfo) << "nowhere to go back to";

  // The features overflow their viewer: tab to it and scroll down to the last one.
  EXPECT_FALSE(Shows("Horses for hire."));
  // The description holds the focus at first, so down scrolls it and not the features.
  Press("down");
  EXPECT_FALSE(Shows("Horses for hire.")) << "down scrolls the focused description";
  // tab moves the focus to the features viewer, which the following downs then scroll.
  Press("tab");
  for (int i = 0; i < 8; ++i) Press("down");
  EXPECT_TRUE(Shows("Horses for hire."));
  // None of these keys leaves the page or toggles the full help.
  for (const char* key : {"x", "enter", "?", "m"}) Press(key);
  EXPECT_EQ(CurrentScreen(), internal::route::LocationInfo);
  EXPECT_FALSE(tipwell::ShowAll);

  SwitchTo(internal::route::Dashboard);
  SwitchTo(internal::route::LocationInfo);
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Dashboard);
}

TEST_F(LocationInfoTest, ViewerTitlesFollowTheLanguageOnTheNextEntry) {
  refreshInfo();
  Open(internal::route::LocationInfo);
  SetLanguage("de");
  SwitchTo(internal::route::Dashboard);
  // The viewer titles pick up the new language only on the next entry.
  SwitchTo(internal::route::LocationInfo);
  EXPECT_TRUE(Shows("Beschreibung"));
  EXPECT_TRUE(Shows("Funktionen"));
}

}  // namespace
}  // namespace worldtest
