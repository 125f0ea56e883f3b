// The harness itself: styled cells read back from the renderer's escapes, and the whole-frame files.
#include "support/harness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/style/style.h"
#include "velko/renderable.h"

namespace {

using platform::style::Profile;
using platform::style::Style;
using testsupport::ParseCells;

// Renders whatever text it is given, on the whole window.
class TextLayout : public velko::BaseLayout {
 public:
  // Returns the text untouched, escapes included, so tests control every byte of the frame.
  std::string Render() override { return text; }
  std::string text;
};

// A screen that ignores all input and always shows its one layout.
class TextScreen : public velko::Screen {
 public:
  platform::runtime::Cmd OnEnter(const std::any&) override { return {}; }
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg&) override { return {}; }
  std::shared_ptr<TextLayout> layout = std::make_shared<TextLayout>();
};

TEST(ParseCellsTest, ColoursOfEveryProfileComeBackAsTheRendererWroteThem) {
  struct Case {
    Profile profile;
    const char* color;
    const char* fg;
  };
  // Each case pairs a profile and a requested colour with the fg the renderer writes for it;
  // NoColor writes none, so fg comes back "".
  for (const Case& c : {Case{Profile::TrueColor, "#ff8000", "#ff8000"}, Case{Profile::ANSI256, "#ff0000", "196"},
                        Case{Profile::ANSI16, "#ff0000", "9"}, Case{Profile::ANSI16, "3", "3"},
                        Case{Profile::ANSI256, "200", "200"}, Case{Profile::NoColor, "#ff0000", ""}}) {
    SCOPED_TRACE(c.color);
    platform::style::SetColorProfile(c.profile);
    // Width 4 and height 2 against three characters check both the padding of a row and the added
    // empty row.
    const std::string drawn = Style().Foreground(c.color).Background(c.color).Render("ab") + "c";
    const auto rows = ParseCells(drawn, 4, 2);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 4u);
    EXPECT_EQ(rows[0][0].grapheme, "a");
    EXPECT_EQ(rows[0][1].fg, c.fg);
    EXPECT_EQ(rows[0][1].bg, c.fg);
    EXPECT_TRUE(rows[0][2].Plain()) << "reset after the styled run: " << rows[0][2].StyleText();
    EXPECT_EQ(rows[0][2].grapheme, "c");
    EXPECT_EQ(rows[0][3].grapheme, " ") << "padded to the width";
  }
  // The profile is process-wide, so it goes back to the harness default.
  platform::style::SetColorProfile(Profile::NoColor);
}

TEST(ParseCellsTest, AttributesNestingAndWideGraphemes) {
  platform::style::SetColorProfile(Profile::ANSI256);
  // A styled block inside a bold one: the inner reset must not end the outer bold.
  const std::string inner = Style().Italic().Underline().Render("i");
  // The profile only matters while rendering; the strings are complete before it is reset.
  const std::string drawn = Style().Bold().Render("b" + inner + "b") + "\n" +
                            Style().Reverse().Strikethrough().Faint().Render("日x") + "e\u0301";
  platform::style::SetColorProfile(Profile::NoColor);
  const auto rows = ParseCells(drawn, 6, 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0].StyleText(), "bold");
  EXPECT_EQ(rows[0][1].StyleText(), "bold italic underline");
  EXPECT_EQ(rows[0][2].StyleText(), "bold");
  EXPECT_EQ(rows[0][2].grapheme, "b");
  EXPECT_EQ(rows[1][0].grapheme, "日");
  EXPECT_EQ(rows[1][1].grapheme, "") << "the second cell of a wide grapheme";
  EXPECT_EQ(rows[1][1].StyleText(), "faint reverse strikethrough");
  EXPECT_EQ(rows[1][2].grapheme, "x");
  EXPECT_EQ(rows[1][3].grapheme, "e\u0301") << "a combining mark stays with its letter";
  EXPECT_TRUE(rows[1][3].Plain());
  EXPECT_EQ(rows[1].size(), 6u);
}

TEST(ParseCellsTest, ExplicitSgrCodes) {
  // 22 clears bold, 39 restores the default fg, 38;2 and 48;5 give true and 256 colours, a bare m
  // resets everything, and the OSC title ended by BEL is skipped without taking a cell.
  const auto rows = ParseCells("\x1b[1;31;44mA\x1b[22;39mB\x1b[38;2;1;2;3;48;5;17mC\x1b[mD\x1b]0;title\aE", 5, 1);
  EXPECT_EQ(rows[0][0].StyleText(), "fg=1 bg=4 bold");
  EXPECT_EQ(rows[0][1].StyleText(), "bg=4");
  EXPECT_EQ(rows[0][2].StyleText(), "fg=#010203 bg=17");
  EXPECT_TRUE(rows[0][3].Plain());
  EXPECT_EQ(rows[0][4].grapheme, "E") << "other escapes are skipped";
}

class FrameFileTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    // Set after Harness::SetUp has succeeded, so expect only runs on a fully set up fixture.
    current = this;
    shownScreen = Register(testsupport::testroute::Text, std::make_shared<TextScreen>());
    SwitchTo(testsupport::testroute::Text);
    SetColorProfile(Profile::ANSI256);
    // The trailing spaces after "world" and the empty line check the trimming in the frame file.
    shownScreen->layout->text = Style().Bold().Foreground("2").Render("Hello") + " world  \n\nlast";
  }
  void TearDown() override {
    ::unsetenv("KESTRUNE_ACCEPT_FRAMES");
    current = nullptr;
    Harness::TearDown();
  }
  // For the failure checks, whose statements cannot reach the fixture otherwise.
  static void expect(const char* name) { current->ExpectFrame(name, {.width = 20, .height = 5, .styles = true}); }
  static inline FrameFileTest* current = nullptr;
  std::shared_ptr<TextScreen> shownScreen;
};

TEST_F(FrameFileTest, MatchesTheFileBesideTheTestAtItsSize) {
  // The window starts at another size; expect resizes it to 20x5 and the size stays afterwards.
  SetWindowSize(80, 24);
  expect("harness-selftest");
  EXPECT_EQ(velko::WindowSize.Width, 20);
}

TEST_F(FrameFileTest, ADifferenceFailsWithTheLinesThatDiffer) {
  shownScreen->layout->text = "Hello there\n\nlast";
  // A text difference is reported by line number with the expected and actual text.
  EXPECT_NONFATAL_FAILURE(expect("harness-selftest"),
                          "line 2:\n    expected |Hello world|\n    actual   |Hello there|");
  shownScreen->layout->text = Style().Bold().Foreground("3").Render("Hello") + " world\n\nlast";
  // Same text, other colour: the difference shows in the styles legend.
  EXPECT_NONFATAL_FAILURE(expect("harness-selftest"), "a fg=3 bold");
}

TEST_F(FrameFileTest, AMissingFileFailsUnlessAcceptingWhichWritesIt) {
  // The process id keeps runs of the binary from sharing one scratch file.
  const std::string name = "harness-scratch-" + std::to_string(::getpid());
  // EXPECT_NONFATAL_FAILURE's statement cannot refer to local variables, so the name goes through
  // a static.
  static std::string scratch;
  scratch = name;
  EXPECT_NONFATAL_FAILURE(expect(scratch.c_str()), "no expected frame");

  ::setenv("KESTRUNE_ACCEPT_FRAMES", "1", 1);
  expect(name.c_str());
  ::unsetenv("KESTRUNE_ACCEPT_FRAMES");
  EXPECT_FALSE(HasFailure());
  // A frame written in accept mode compares equal afterwards.
  expect(name.c_str());  // now written
  EXPECT_FALSE(HasFailure());

  // Accepting rewrites a file that differs.
  shownScreen->layout->text = "changed";
  ::setenv("KESTRUNE_ACCEPT_FRAMES", "1", 1);
  expect(name.c_str());
  ::unsetenv("KESTRUNE_ACCEPT_FRAMES");
  expect(name.c_str());
  EXPECT_FALSE(HasFailure());

  // Where it went: the frames folder beside this test in the source tree.
  const char* root = std::getenv("KESTRUNE_SOURCE_DIR");
  // KESTRUNE_SOURCE_DIR in the environment overrides the source directory built into the test.
  const std::filesystem::path file = std::filesystem::path(root != nullptr ? root : KESTRUNE_TEST_SOURCE_DIR) /
                                     "tests/support/frames" / (name + ".txt");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // Size line, the text, then styles and legend sections that are empty because "changed" is
  // plain.
  EXPECT_EQ(text.str(), "20x5\nchanged\n-- styles --\n-- legend --\n");
  std::filesystem::remove(file);
}

}  // namespace
