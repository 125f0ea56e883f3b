// The fight inspector: each kind of opponent once, sorted, with the description of the one under the
// cursor, opened from the fights screen or directly over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fights_test.h"
#include "internal/route/route.h"
#include "screen/dialog/fightinspector/screen.h"
#include "tipwell/tipwell.h"
#include "widget/simplelogviewer/widget.h"

namespace fightstest {
namespace {

namespace api = core::data::api;
namespace fi = screen::dialog::fightinspector;

// Builds one opponent with its power fixed at 1; the cases below show that a special one is listed
// under its own name and any other under its race, where several share one entry.
api::FightActorResponse opponent(std::string name, std::string race, std::string description, bool special) {
  api::FightActorResponse a;
  a.Name = std::move(name);
  a.RaceName = std::move(race);
  a.Description = std::move(description);
  a.Power = 1;
  a.SpecialDescription = special;
  return a;
}

// Adds a way to open the inspector on chosen opponents instead of the ones a fight on the fights
// screen holds.
class FightInspectorTest : public FightsTest {
 protected:
  // The inspector opened over the fights screen on the given opponents.
  velko::ScreenPtr inspect(const std::vector<api::FightActorResponse>& opponents) {
    // The fights screen comes first so that the dialog opens over it and "esc" has a screen to
    // return to.
    openFights();
    // The screen is returned so the detail accessors can read its entries and description.
    auto dialog = fi::New(opponents);
    OpenDialog(fi::DialogID, dialog);
    return dialog;
  }
};

TEST_F(FightInspectorTest, Frame) {
  openFights();
  // Two rows down is the wolves' fight, whose opponents are a named leader and several wolves.
  Press({"down", "down", "i"});
  ExpectFrame("fightinspector", {.width = 120, .height = 40});
}

TEST_F(FightInspectorTest, APackIsOneEntryBesideItsNamedLeader) {
  openFights();
  Press({"down", "down", "i"});
  // Reaching the dialog through the key, not through inspect, shows that "i" opens it.
  ASSERT_TRUE(velko::CurrentDialog.has_value());
  ASSERT_EQ(velko::CurrentDialog->DialogID, fi::DialogID);
  const auto dialog = velko::CurrentDialog->Screen;
  EXPECT_EQ(fi::detail::Actors(*dialog), (std::vector<std::string>{"Greyfang", "Wolf"}));
  // The named one first; its description keeps the empty line between two markers.
  EXPECT_EQ(fi::detail::Description(*dialog).GetContent(),
            (std::vector<std::string>{"The old leader of the pack.", "", "Scarred muzzle, one ear torn."}));
  Press("down");
  // The first wolf's description, split at the marker.
  EXPECT_EQ(fi::detail::Description(*dialog).GetContent(),
            (std::vector<std::string>{"Grey hunters of the plains.", "They never hunt alone."}));
  EXPECT_TRUE(Shows("They never hunt alone."));
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::FightInspector);
}

TEST_F(FightInspectorTest, EntriesAndDescriptions) {
  struct Case {
    std::string name;
    std::vector<api::FightActorResponse> opponents;
    std::vector<std::string> entries;
    std::vector<std::string> firstDescription;
  };
  // Each case lists the entries in sorted order and the description of the first entry, which the
  // cursor starts on; an empty list of opponents gives no entries and no description.
  const std::vector<Case> cases = {
      {"two named alike keep the first",
       {opponent("Morg", "Kaar", "First.", true), opponent("Morg", "Kaar", "Second.", true)},
       {"Morg"},
       {"First."}},
      {"capitals sort before small letters",
       {opponent("x", "wolf", "small", false), opponent("y", "Wolf", "capital", false),
        opponent("zed", "Rat", "named", true)},
       {"Wolf", "wolf", "zed"},
       {"capital"}},
      {"a line feed stays inside its line", {opponent("a", "Rat", "One.\nTwo.", false)}, {"Rat"}, {"One.\nTwo."}},
      {"no marker, one line", {opponent("a", "Rat", "Just a rat.", false)}, {"Rat"}, {"Just a rat."}},
      {"nobody", {}, {}, {}},
  };
  // Each case opens a new dialog, and "esc" must close it so the next case starts with none.
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto dialog = inspect(tc.opponents);
    EXPECT_EQ(fi::detail::Actors(*dialog), tc.entries);
    EXPECT_EQ(fi::detail::Description(*dialog).GetContent(), tc.firstDescription);
    Press("esc");
    EXPECT_FALSE(velko::CurrentDialog.has_value());
  }
}

TEST_F(FightInspectorTest, ALineFeedInADescriptionIsShownOnTwoLines) {
  // The description holds one line with a line feed in it, yet the frame draws its two parts on
  // separate rows.
  inspect({opponent("a", "Rat", "One rat.\nTwo rats.", false)});
  EXPECT_FALSE(lineWith("One rat.").empty());
  EXPECT_EQ(lineWith("One rat.").find("Two rats."), std::string::npos);
  EXPECT_FALSE(lineWith("Two rats.").empty());
}

TEST_F(FightInspectorTest, ALongDescriptionScrollsAndStaysWhereItWasScrolled) {
  std::string text;
  // Sixty lines, more than the dialog can show, so the description must scroll.
  for (int i = 1; i <= 60; ++i) text += "Line " + std::to_string(i) + (i < 60 ? "/n" : "");
  auto dialog = inspect({opponent("a", "Rat", text, false)});
  EXPECT_TRUE(Shows("Line 1 "));
  // "tab" gives the description the focus, so the following "down" presses scroll it rather than
  // move the list cursor.
  Press("tab");
  Press({"down", "down", "down"});
  EXPECT_EQ(fi::detail::Description(*dialog).YOffset(), 3);
  EXPECT_FALSE(Shows("Line 2 "));
  EXPECT_TRUE(Shows("Line 4 "));
  // The text is set again after every message, and the view does not jump.
  Press("x");
  EXPECT_EQ(fi::detail::Description(*dialog).YOffset(), 3);
  Press("up");
  EXPECT_EQ(fi::detail::Description(*dialog).YOffset(), 2);
}

TEST_F(FightInspectorTest, AShortWindowDropsTheSpacersBeforeTheKeysOrSaysWhatItNeeds) {
  openFights();
  Press({"down", "down", "i"});
  // At 60x14 the spacers before the keys are dropped so that the title, the entry, its description
  // and the way back still fit.
  SetWindowSize(60, 14);
  for (const char* text : {"Fight information", "Greyfang", "The old leader of the pack.", "esc back"}) {
    EXPECT_TRUE(Shows(text)) << text;
  }
  // The opponents' list keeps one row in a short window: all of it still fits in 40x10.
  SetWindowSize(40, 10);
  for (const char* text : {"Fight information", "Greyfang", "The old leader of the", "esc back"}) {
    EXPECT_TRUE(Shows(text)) << text << "\n" << Frame();
  }
  // At 30x6 even one row of the list no longer fits, so the too-small view must name a size at
  // which the dialog draws.
  SetWindowSize(30, 6);
  ExpectTooSmallThenDrawsAtTheNamedSize();
}

TEST_F(FightInspectorTest, QuestionMarkDoesNothingAndCtrlCQuits) {
  inspect({opponent("a", "Rat", "r", false)});
  // Over this dialog "?" must not toggle the full help, and only "ctrl+c" ends the program.
  Press("?");
  EXPECT_FALSE(tipwell::ShowAll);
  EXPECT_FALSE(quit_);
  Press("ctrl+c");
  EXPECT_TRUE(quit_);
}

}  // namespace
}  // namespace fightstest
