// The dashboard in windows smaller than it would like: the panels make way, the status and help lines
// and a full help stay whole, and below what it needs to work it says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "home_test.h"
#include "internal/route/route.h"

namespace hometest {
namespace {

using SmallWindowTest = HomeTest;

TEST_F(SmallWindowTest, StatusAndHelpLinesStayInAWindowTooShortForThePanels) {
  giveTask(0);
  SetWindowSize(80, 24);
  SwitchTo(internal::route::Dashboard);
  Press("t");
  EXPECT_TRUE(Shows("A task is running. Claim the reward before doing this.")) << Frame();
  EXPECT_TRUE(Shows("ctrl+c quit")) << Frame();
  EXPECT_TRUE(Shows("Completed! Waiting for claim!")) << Frame();
}

TEST_F(SmallWindowTest, TheFullHelpShowsEveryKeyBesideTheLocation) {
  for (const auto& [width, height] : {std::pair{120, 40}, std::pair{80, 24}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SetWindowSize(width, height);
    SwitchTo(internal::route::Dashboard);
    Press("?");
    // Every key, however many columns the help is set in (a key and its text may stand apart); the location and
    // the events stay beside it.
    std::string frame = Frame();
    frame.erase(std::unique(frame.begin(), frame.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
                frame.end());
    for (const char* text :
         {"enter open", "location service", "npcs", "? help", "esc character selection", "Eldmoor", "Events"}) {
      EXPECT_NE(frame.find(text), std::string::npos) << text << "\n" << Frame();
    }
    Press("?");
    Press("l");
    for (const char* text : {"auction house", "regen HP and MP", "shop", "mailbox", "close", "ctrl+c quit"}) {
      EXPECT_TRUE(Shows(text)) << text << "\n" << Frame();
    }
    Press("esc");
  }
}

TEST_F(SmallWindowTest, BelowWhatItNeedsItSaysSoWithTheSize) {
  const std::pair<const char*, const char*> languages[] = {
      {"en", "The window is too small: this screen needs at least 35 columns and"},
      {"de", "Das Fenster ist zu klein: Dieser Bildschirm braucht mindestens 35 Spalten"},
      {"fr", "La fenêtre est trop petite : cet écran a besoin d'au moins 35 colonnes"},
  };
  for (const auto& [lang, sentence] : languages) {
    SCOPED_TRACE(lang);
    SetLanguage(lang);
    SetWindowSize(34, 30);
    SwitchTo(internal::route::Dashboard);
    std::string flat = Frame();
    std::erase(flat, '\n');
    for (auto at = flat.find("  "); at != std::string::npos; at = flat.find("  ")) flat.erase(at, 1);
    EXPECT_NE(flat.find(sentence), std::string::npos) << Frame();
    SetWindowSize(100, 30);
    EXPECT_FALSE(Shows(sentence)) << Frame();
  }
}

// Under the too-small message the player cannot see the overlay, but the key that opened the full help closes it,
// and esc closes the location services; other keys still do nothing.
TEST_F(SmallWindowTest, BelowWhatItNeedsTheOverlayClosesWithItsKey) {
  struct Case {
    const char* opens;
    const char* closes;
    const char* shownWhileOpen;
  };
  for (const Case& c : {Case{"?", "?", "npcs"}, Case{"l", "esc", "Location services"}}) {
    SCOPED_TRACE(c.opens);
    SetWindowSize(100, 30);
    SwitchTo(internal::route::Dashboard);
    Press(c.opens);
    ASSERT_TRUE(Shows(c.shownWhileOpen)) << Frame();
    SetWindowSize(34, 30);
    ASSERT_TRUE(Shows("The window is too small")) << Frame();
    Press("y");  // would open the chat
    Press(c.closes);
    SetWindowSize(100, 30);
    EXPECT_FALSE(Shows(c.shownWhileOpen)) << Frame();
    EXPECT_TRUE(Shows("Events")) << "still on the dashboard\n" << Frame();
  }
}

// The too-small message names the key that closes the full help, beside esc and the quit key.
TEST_F(SmallWindowTest, TheTooSmallMessageNamesTheHelpKeyWhileTheHelpIsOpen) {
  SetWindowSize(100, 30);
  SwitchTo(internal::route::Dashboard);
  SetWindowSize(34, 30);
  EXPECT_FALSE(Shows("? help")) << Frame();
  SetWindowSize(100, 30);
  Press("?");
  SetWindowSize(34, 30);
  EXPECT_TRUE(Shows("? help")) << Frame();
}

}  // namespace
}  // namespace hometest

namespace hometest {
namespace {

// The header shrinks toward its name line before the event log makes way: at 80x24 the log shows in German and
// French, and in English with a character name of fifty letters.
TEST_F(SmallWindowTest, AtHomeSizeTheHeaderShrinksBeforeTheEventLogGoes) {
  struct Case {
    const char* language;
    const char* title;
    bool longName;
  };
  const Case cases[] = {{"de", "Ereignisse", false}, {"fr", "Événements", false}, {"en", "Events", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    SetLanguage(c.language);
    if (c.longName) PatchCharacter(1, {{"FirstName", "Aldricander-Maximilian"}, {"LastName", "Vennington-Oakshield"}});
    SetWindowSize(80, 24);
    SwitchTo(internal::route::Dashboard);
    EXPECT_TRUE(Shows(c.title)) << Frame();
    EXPECT_TRUE(Shows("You mined 12 Copper Ore.")) << Frame();
    EXPECT_TRUE(Shows("Eldmoor")) << Frame();
    SetWindowSize(150, 60);
    EXPECT_TRUE(Shows("12500")) << "with room the header is whole\n" << Frame();
  }
}

}  // namespace
}  // namespace hometest
