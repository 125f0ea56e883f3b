#include "tipwell/tipwell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/style/style.h"
#include "support/test_routes.h"

namespace tipwell {
namespace {

using platform::key::Binding;
namespace st = platform::style;

Binding makeBinding(const std::string& helpKey, const std::string& desc) {
  return Binding{{helpKey}, {helpKey, desc}, true};
}

// The separators the client's help style uses.
Style clientSeparators() {
  Style s = DefaultStyle;
  s.EssentialKeySeparatorValue = " ";
  s.FullKeySeparatorValue = " ";
  s.FullColSeparatorValue = "  ";
  return s;
}

// n keys "k1".."kn" with texts "d1".."dn", all essential.
KeymapPtr numbered(int n, int columns) {
  auto km = NewKeymap();
  km->ShowAllColumnCount = columns;
  km->Style = clientSeparators();
  for (int i = 1; i <= n; ++i)
    km->NewKeyBinding(
        makeBinding(std::string("k").append(std::to_string(i)), std::string("d").append(std::to_string(i))), true);
  return km;
}

class TipwellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    platform::log::SetSink([this](std::string_view line) { logged.emplace_back(line); });
  }
  void TearDown() override {
    platform::log::SetSink(nullptr);
    Reset();
  }
  std::vector<std::string> logged;
  Binding a = makeBinding("a", "alpha"), b = makeBinding("b", "beta"), c = makeBinding("c", "gamma");
};

TEST_F(TipwellTest, DefaultStyleAndNewKeymap) {
  const auto km = NewKeymap();
  EXPECT_TRUE(km->Bindings.empty());
  EXPECT_EQ(km->ShowAllColumnCount, 2);
  EXPECT_EQ(km->Style.EssentialKeySeparatorValue, " - ");
  EXPECT_EQ(km->Style.EssentialColSeparatorValue, " • ");
  EXPECT_EQ(km->Style.FullKeySeparatorValue, " - ");
  EXPECT_EQ(km->Style.FullColSeparatorValue, "   ");
  EXPECT_TRUE(km->Style.EssentialKey.GetBold());
  EXPECT_TRUE(km->Style.EssentialKeyDescription.GetItalic());
  EXPECT_TRUE(km->Style.FullKey.GetBold());
  EXPECT_TRUE(km->Style.FullColSeparator.GetItalic());
}

TEST_F(TipwellTest, KeyIsFoundByHelpKeyAlone) {
  auto km = NewKeymap();
  km->NewKeyBinding(a, true);
  // Same keys and text, another help key: not the same key.
  Binding other{a.Keys, {"A", a.HelpText.Desc}, true};
  km->SetVisible(other, false);
  EXPECT_TRUE(km->IsVisible(a));
  EXPECT_FALSE(km->IsVisible(other));
  // Other keys and text, same help key: the same key.
  km->SetVisible(Binding{{"x"}, {"a", "whatever"}, true}, false);
  EXPECT_FALSE(km->IsVisible(a));

  km->SetHelpDesc(a, "first");
  EXPECT_EQ(km->Bindings[0].GetHelpDesc(), "first");
  EXPECT_EQ(km->Bindings[0].Binding.HelpText.Key, "a");
  km->SetHelpDesc(b, "nobody");  // no key of b: nothing happens
  EXPECT_EQ(km->Bindings.size(), 1U);
}

TEST_F(TipwellTest, SwitchingTracksCurrentAndPrevious) {
  RegisterContext(testsupport::testroute::help::One, NewKeymap());
  RegisterContext(testsupport::testroute::help::Two, NewKeymap());
  EXPECT_TRUE(CurrentContext().Empty());
  SwitchContext(testsupport::testroute::help::One);
  SwitchContext(testsupport::testroute::help::Two);
  EXPECT_EQ(CurrentContext(), testsupport::testroute::help::Two);
  EXPECT_EQ(PreviousContext(), testsupport::testroute::help::One);
  SwitchToPreviousContext();
  EXPECT_EQ(CurrentContext(), testsupport::testroute::help::One);
  SwitchToPreviousContext();
  EXPECT_EQ(CurrentContext(), testsupport::testroute::help::Two);
  SwitchContext(testsupport::testroute::help::Two);
  EXPECT_EQ(PreviousContext(), testsupport::testroute::help::Two);
  EXPECT_TRUE(logged.empty());
}

TEST_F(TipwellTest, ShowAllIsClosedByHardSwitchesOnly) {
  RegisterContext(testsupport::testroute::help::One, NewKeymap());
  RegisterContext(testsupport::testroute::help::Two, NewKeymap());
  SwitchContext(testsupport::testroute::help::One);
  ShowAll = true;
  SoftSwitchContext(testsupport::testroute::help::Two);
  EXPECT_TRUE(ShowAll);
  EXPECT_EQ(PreviousContext(), testsupport::testroute::help::One);
  SwitchToPreviousContext();
  EXPECT_FALSE(ShowAll);
  ShowAll = true;
  SwitchContext(testsupport::testroute::help::Two);
  EXPECT_FALSE(ShowAll);
}

TEST_F(TipwellTest, HiddenKeysAndTemporaryTextsLastUntilTheContextIsLeft) {
  auto km = NewKeymap();
  km->NewKeyBinding(a, true);
  km->NewKeyBinding(b, true);
  RegisterContext(testsupport::testroute::help::One, km);
  RegisterContext(testsupport::testroute::help::Two, NewKeymap());
  SwitchContext(testsupport::testroute::help::One);

  km->SetHelpDesc(b, "permanent");
  SetKeybindVisible(a, false);
  UpdateKeybindHelpDesc(b, "temporary");
  EXPECT_FALSE(IsKeybindVisible(a));
  EXPECT_TRUE(IsKeybindVisible(b));
  EXPECT_FALSE(IsKeybindVisible(c));  // not in the keymap
  EXPECT_EQ(ViewEssential(*km, 0), st::Style().Bold().Render("b") + DefaultStyle.EssentialKeySeparator.Render(" - ") +
                                       st::Style().Italic().Render("temporary"));
  EXPECT_EQ(st::Strip(ViewAll(*km, 0)), "b - temporary");

  SwitchContext(testsupport::testroute::help::Two);
  SwitchContext(testsupport::testroute::help::One);
  EXPECT_TRUE(IsKeybindVisible(a));
  EXPECT_EQ(st::Strip(ViewAll(*km, 0)), "a - alpha    \nb - permanent");

  // Re-entering the current context resets it too.
  SetKeybindVisible(a, false);
  SwitchContext(testsupport::testroute::help::One);
  EXPECT_TRUE(IsKeybindVisible(a));

  UpdateKeybindHelpDesc(a, "x");
  UpdateKeybindHelpDesc(a, "");
  EXPECT_EQ(km->Bindings[0].GetHelpDesc(), "alpha");
}

TEST_F(TipwellTest, NamesSharingOneKeymapShareItsChanges) {
  auto km = NewKeymap();
  km->NewKeyBinding(a, true);
  RegisterContext(testsupport::testroute::help::First, km);
  RegisterContext(testsupport::testroute::help::Second, km);
  RegisterContext(testsupport::testroute::help::Other, NewKeymap());
  SwitchContext(testsupport::testroute::help::First);
  SetKeybindVisible(a, false);
  SwitchContext(testsupport::testroute::help::Second);  // leaving "first" resets the shared keymap
  EXPECT_TRUE(IsKeybindVisible(a));
  SetKeybindVisible(a, false);
  SwitchToPreviousContext();
  EXPECT_TRUE(IsKeybindVisible(a));
  SetKeybindVisible(a, false);
  EXPECT_EQ(GetCurrentContextKeymap(), km);
  EXPECT_FALSE(km->IsVisible(a));
}

TEST_F(TipwellTest, InitDropsRegistrationsButKeepsTheCurrentName) {
  RegisterContext(testsupport::testroute::help::One, NewKeymap());
  SwitchContext(testsupport::testroute::help::One);
  ShowAll = true;
  Init();
  EXPECT_EQ(CurrentContext(), testsupport::testroute::help::One);
  EXPECT_TRUE(ShowAll);
  EXPECT_EQ(GetCurrentContextKeymap(), nullptr);
  auto replacement = numbered(1, 2);
  RegisterContext(testsupport::testroute::help::One, replacement);
  EXPECT_EQ(GetCurrentContextKeymap(), replacement);
}

TEST_F(TipwellTest, UnknownContextRefusesEverything) {
  SwitchContext(testsupport::testroute::help::Nowhere);
  SwitchContext(testsupport::testroute::help::Nowhere);
  ASSERT_EQ(logged.size(), 2U);
  EXPECT_THAT(logged[0], ::testing::EndsWith("tipwell: context not found\n"));
  EXPECT_EQ(CurrentContext(), testsupport::testroute::help::Nowhere);
  EXPECT_EQ(View(80), "ERROR : UNKNOWN KEYMAP CONTEXT");
  ShowAll = true;
  EXPECT_EQ(View(80), "ERROR : UNKNOWN KEYMAP CONTEXT");
  SetKeybindVisible(a, true);
  UpdateKeybindHelpDesc(a, "x");
  EXPECT_FALSE(IsKeybindVisible(a));
}

TEST_F(TipwellTest, ViewFollowsShowAll) {
  RegisterContext(testsupport::testroute::help::One, numbered(3, 2));
  SwitchContext(testsupport::testroute::help::One);
  EXPECT_EQ(st::Strip(View(0)), "k1 d1 • k2 d2 • k3 d3");
  ShowAll = true;
  EXPECT_EQ(st::Strip(View(0)), "k1 d1  k3 d3\nk2 d2       ");
}

// Drawings are kept between frames: every change a help is drawn from shows at its next drawing.
TEST_F(TipwellTest, AKeptHelpFollowsEveryChangeItIsDrawnFrom) {
  RegisterContext(testsupport::testroute::help::One, numbered(3, 2));
  SwitchContext(testsupport::testroute::help::One);
  const KeymapPtr km = GetCurrentContextKeymap();
  const Binding k1 = makeBinding("k1", ""), k2 = makeBinding("k2", ""), k3 = makeBinding("k3", "");
  const st::Profile profile = st::ColorProfile();
  st::SetColorProfile(st::Profile::NoColor);
  km->Style = Style{};
  km->Style.EssentialKey = st::Style().Foreground("#FF0000");
  km->Style.EssentialKeySeparatorValue = km->Style.FullKeySeparatorValue = " ";
  km->Style.EssentialColSeparatorValue = " • ";
  km->Style.FullColSeparatorValue = "  ";
  struct Step {
    const char* what;
    std::function<void()> change;
    int width;
    const char* shown;  // in the drawing with its escapes stripped
    const char* gone;
  };
  const Step steps[] = {
      {"first drawing", [] {}, 0, "k1 d1 • k2 d2", "two"},
      {"a temporary text", [&] { UpdateKeybindHelpDesc(k2, "two"); }, 0, "k2 two", "d2"},
      {"a hidden key", [&] { SetKeybindVisible(k1, false); }, 0, "k2 two • k3 d3", "k1"},
      {"a key's own text", [&] { km->SetHelpDesc(k3, "three"); }, 0, "k3 three", "d3"},
      {"a separator", [&] { km->Style.EssentialColSeparatorValue = " | "; }, 0, "two | k3", "•"},
      {"the width", [] {}, 10, "k2 two", "|"},
      {"the full help", [] { ShowAll = true; }, 0, "k2 two  \nk3 three", "|"},
      {"a key shown again", [&] { SetKeybindVisible(k1, true); }, 0, "k1 d1   k3 three\nk2 two", "|"},
      {"the columns", [&] { km->ShowAllColumnCount = 3; }, 0, "k1 d1  k2 two  k3 three", "\n"},
      {"leaving the context", [] { SwitchContext(testsupport::testroute::help::One); }, 0, "k1 d1 | k2 d2", "two"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    (void)View(step.width);  // a second asking is handed the kept drawing
    const std::string drawn = st::Strip(View(step.width));
    EXPECT_NE(drawn.find(step.shown), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find(step.gone), std::string::npos) << drawn;
  }
  // The colour profile changes the escapes, not the text.
  EXPECT_EQ(View(0).find('\x1b'), std::string::npos);
  st::SetColorProfile(st::Profile::TrueColor);
  EXPECT_NE(View(0).find('\x1b'), std::string::npos);
  st::SetColorProfile(profile);
}

TEST_F(TipwellTest, EssentialLine) {
  auto km = NewKeymap();  // default separators
  km->NewKeyBinding(a, true);
  km->NewKeyBinding(b, false);
  km->NewKeyBinding(c, true);
  EXPECT_EQ(st::Strip(ViewEssential(*km, 0)), "a - alpha • c - gamma");
  // Centred in the width, odd cell to the right.
  EXPECT_EQ(st::Strip(ViewEssential(*km, 30)), "    a - alpha • c - gamma     ");

  km->SetVisible(a, false);
  km->SetVisible(c, false);
  EXPECT_EQ(st::Strip(ViewEssential(*km, 40)), std::string(40, ' '));
  EXPECT_EQ(ViewEssential(*km, 0), "");
}

// The line breaks between keys only: never between a help key and its text, whatever the width.
TEST_F(TipwellTest, EssentialLineWiderThanTheWidthWrapsIntoCentredLinesOfWholeKeys) {
  auto km = numbered(0, 2);
  for (int i = 0; i < 6; ++i)
    km->NewKeyBinding(makeBinding("key" + std::to_string(i), "does thing " + std::to_string(i)), true);
  ASSERT_EQ(st::Width(ViewEssential(*km, 0)), 117);
  const std::string wrapped = ViewEssential(*km, 60);
  EXPECT_EQ(st::Height(wrapped), 2);
  EXPECT_EQ(st::Width(wrapped), 60);
  EXPECT_EQ(st::Strip(wrapped),
            " key0 does thing 0 • key1 does thing 1 • key2 does thing 2  \n"
            " key3 does thing 3 • key4 does thing 4 • key5 does thing 5  ");

  auto login = numbered(0, 2);
  for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{{"ctrl+l", "switch languages"},
                                                                                  {"ctrl+n", "new account"},
                                                                                  {"ctrl+r", "check for updates"},
                                                                                  {"enter", "submit"},
                                                                                  {"ctrl+c", "quit"},
                                                                                  {"?", "help"}}) {
    login->NewKeyBinding(makeBinding(key, text), true);
  }
  const int full = st::Width(ViewEssential(*login, 0));
  for (int width = 12; width < full; ++width) {
    SCOPED_TRACE(width);
    const std::string lines = st::Strip(ViewEssential(*login, width));
    for (const char* item : {"ctrl+l switch languages", "ctrl+n new account", "ctrl+r check for updates",
                             "enter submit", "ctrl+c quit", "? help"}) {
      if (static_cast<int>(std::string_view(item).size()) <= width) {
        EXPECT_THAT(lines, ::testing::HasSubstr(item));
      }
    }
  }
}

TEST_F(TipwellTest, FullHelpColumnLayouts) {
  struct Case {
    int keys, columns;
    std::string want;
  };
  const std::vector<Case> cases = {
      {0, 2, ""},
      {1, 2, "k1 d1"},
      {2, 2, "k1 d1\nk2 d2"},
      {2, 3, "k1 d1\nk2 d2"},
      {3, 3, "k1 d1  k2 d2  k3 d3"},
      {4, 3, "k1 d1  k3 d3\nk2 d2  k4 d4"},
      {5, 3, "k1 d1  k3 d3  k5 d5\nk2 d2  k4 d4       "},
      {5, 4, "k1 d1  k3 d3       \nk2 d2  k4 d4  k5 d5"},
      {9, 2, "k1 d1  k6 d6\nk2 d2  k7 d7\nk3 d3  k8 d8\nk4 d4  k9 d9\nk5 d5       "},
      {9, 3, "k1 d1  k4 d4  k7 d7\nk2 d2  k5 d5  k8 d8\nk3 d3  k6 d6  k9 d9"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(std::to_string(tc.keys) + " keys in " + std::to_string(tc.columns) + " columns");
    EXPECT_EQ(st::Strip(ViewAll(*numbered(tc.keys, tc.columns), 0)), tc.want);
  }
}

TEST_F(TipwellTest, FullHelpAlignsSeparatorsAndTextsWithinAColumn) {
  auto km = NewKeymap();  // default separators
  km->NewKeyBinding(makeBinding("enter", "submit"), true);
  km->NewKeyBinding(makeBinding("?", "help"), false);
  km->NewKeyBinding(makeBinding("shift+tab", "prev"), false);
  km->NewKeyBinding(makeBinding("x", "y"), false);
  km->SetVisible(makeBinding("x", ""), false);
  EXPECT_EQ(st::Strip(ViewAll(*km, 0)),
            "enter - submit   shift+tab - prev\n"
            "?     - help                     ");
}

// A window narrower than the columns gets fewer of them; in one column a line too wide ends in "…".
TEST_F(TipwellTest, FullHelpTakesFewerColumnsWhereTheWidthIsShort) {
  const auto km = numbered(5, 3);
  struct Case {
    int width;
    std::string want;
  };
  const Case cases[] = {
      {19, "k1 d1  k3 d3  k5 d5\nk2 d2  k4 d4       "},
      {18, "k1 d1  k4 d4\nk2 d2  k5 d5\nk3 d3       "},
      {5, "k1 d1\nk2 d2\nk3 d3\nk4 d4\nk5 d5"},
      {4, "k1 …\nk2 …\nk3 …\nk4 …\nk5 …"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const std::string view = ViewAll(*km, c.width);
    EXPECT_EQ(st::Strip(view), c.want);
    EXPECT_LE(st::Width(view), c.width);
  }
}

// Short of the rows it needs, the full help keeps the table's order in columns of the rows it has while every key
// fits the width; where some must be cut, it puts the keys of the one-line help first, as many columns as the width
// holds, and its last place says so with "…".
TEST_F(TipwellTest, FullHelpInFewerRowsKeepsItsOrderUntilKeysMustBeCut) {
  auto km = NewKeymap();
  km->ShowAllColumnCount = 2;
  km->Style = clientSeparators();
  for (int i = 1; i <= 6; ++i) {
    const std::string n = std::to_string(i);
    km->NewKeyBinding(makeBinding("k" + n, "d" + n), i >= 4);  // k4..k6 essential
  }
  struct Case {
    int width, rows;
    std::string want;
  };
  const Case cases[] = {
      {0, 3, "k1 d1  k4 d4\nk2 d2  k5 d5\nk3 d3  k6 d6"},  // room enough: the help as it is
      {40, 2, "k1 d1  k3 d3  k5 d5\nk2 d2  k4 d4  k6 d6"},
      {19, 2, "k1 d1  k3 d3  k5 d5\nk2 d2  k4 d4  k6 d6"},  // every key just fits
      {18, 2, "k4 d4  k6 d6  …\nk5 d5  k1 d1   "},
      {15, 2, "k4 d4  k6 d6  …\nk5 d5  k1 d1   "},  // the mark opens a column where it fits
      {14, 2, "k4 d4  k6 d6\nk5 d5  …    "},
      {12, 1, "k4 d4  …"},
      {5, 1, "k4 d4"},  // the key the one-line help shows there stays whole, with no room for the mark
      {4, 1, "k4 …"},   // a lone key is cut to make room for its mark
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.rows));
    const std::string view = ViewAllIn(*km, c.width, c.rows);
    EXPECT_EQ(st::Strip(view), c.want);
    if (c.width > 0) {
      EXPECT_LE(st::Width(view), c.width);
    }
  }
}

// Where its columns would leave out a key the one-line help shows in the same rows, the full help's keys flow as
// there, the one-line help's first: opening the full help never shows fewer keys.
TEST_F(TipwellTest, FullHelpFlowsWhereItsColumnsLeaveOutAKeyOfTheOneLineHelp) {
  auto km = NewKeymap();
  km->Style = clientSeparators();
  km->NewKeyBinding(makeBinding("a", "x"), true);
  km->NewKeyBinding(makeBinding("b", "long description text"), true);
  km->NewKeyBinding(makeBinding("c", "y"), true);
  km->NewKeyBinding(makeBinding("d", "z"), true);
  km->NewKeyBinding(makeBinding("f1", "more"), false);
  struct Case {
    int width, rows;
    std::string want;
  };
  const Case cases[] = {
      // The columns a b | c … would drop d.
      {30, 2, "a x • b long description text \n     c y • d z • f1 more      "},
      // Short of a row, the flow keeps the keys the one-line help shows and leaves the mark out.
      {30, 1, "a x • b long description text "},
      // Columns that hold every key of the one-line help stay.
      {40, 2, "a x                      c y  f1 more\nb long description text  d z         "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.rows));
    EXPECT_EQ(st::Strip(ViewAllIn(*km, c.width, c.rows)), c.want);
  }
}

// The rows a full help asks for: the fewest that show every key in the table's order at the width, or the whole
// help's where none fewer do.
TEST_F(TipwellTest, FullHelpRowsAreTheFewestThatShowEveryKeyInOrder) {
  const auto km = numbered(5, 3);
  const std::pair<int, int> cases[] = {{33, 1}, {32, 2}, {19, 2}, {18, 3}, {12, 3}, {11, 5}, {4, 5}};
  for (const auto& [width, rows] : cases) {
    SCOPED_TRACE(width);
    EXPECT_EQ(FullHelpRows(*km, width), rows);
  }
}

// A key that spends is on screen only where the help drew its entry whole in the frame: the rows kept of the
// one-line help, the columns shown of the full help, never an entry cut or replaced by "…".
TEST_F(TipwellTest, KeysDrawnWholeAreNotedForTheFrame) {
  auto km = NewKeymap();
  km->Style = clientSeparators();
  km->NewKeyBinding(a, true);
  km->NewKeyBinding(b, true, Spend::Text);
  km->NewKeyBinding(c, true, Spend::Amount);
  RegisterContext(testsupport::testroute::help::One, km);
  SwitchContext(testsupport::testroute::help::One);
  const Key& beta = km->Bindings[1];
  const Key& gamma = km->Bindings[2];
  struct Case {
    bool full;
    int width, rows;
    bool bShown, cShown;
  };
  const Case cases[] = {
      {false, 0, 1, true, true},    // one line, all of it
      {false, 9, 1, false, false},  // "a alpha" alone on the first row
      {false, 9, 2, true, false},  {false, 9, 3, true, true},
      {true, 0, 3, true, true},    {true, 24, 1, true, true},  // one row of three columns
      {true, 20, 1, true, false},                              // "a alpha  b beta  …"
      {true, 14, 1, false, false},                             // "a alpha  …"
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::to_string(tc.full) + " " + std::to_string(tc.width) + "x" + std::to_string(tc.rows));
    ShowAll = tc.full;
    ForgetDrawn();
    (void)ViewIn(tc.width, tc.rows);
    EXPECT_EQ(KeyDrawn(beta), tc.bShown);
    EXPECT_EQ(KeyDrawn(gamma), tc.cShown);
    EXPECT_EQ(OnScreen(beta), tc.bShown);
    // Its amount is the screen's to note.
    EXPECT_FALSE(OnScreen(gamma));
    NoteAmountDrawn(c, true);
    EXPECT_EQ(OnScreen(gamma), tc.cShown);
  }
  // A key left out of the help for the frame is not on screen, whatever was noted.
  ShowAll = false;
  km->Bindings[2].Trial = Trial::Withheld;
  ForgetDrawn();
  EXPECT_EQ(st::Strip(ViewIn(0, 1)), "a alpha • b beta");
  // Squeezed in, it is drawn but measures nothing: the help asks the rows it took without it.
  km->Bindings[2].Trial = Trial::Squeezed;
  EXPECT_EQ(st::Strip(ViewEssential(*km, 0)), "a alpha • b beta");
  EXPECT_EQ(st::Strip(ViewIn(0, 1)), "a alpha • b beta • c gamma");
  km->Bindings[2].Trial = Trial::Out;
  NoteAmountDrawn(c, true);
  EXPECT_FALSE(OnScreen(gamma));
  EXPECT_TRUE(DrawnInCurrentContext());
  RegisterContext(testsupport::testroute::help::Two, NewKeymap());
  SwitchContext(testsupport::testroute::help::Two);
  EXPECT_FALSE(DrawnInCurrentContext());
}

}  // namespace
}  // namespace tipwell
