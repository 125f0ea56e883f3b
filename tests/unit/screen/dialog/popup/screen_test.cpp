// The popup opened as the dialog over a screen, answered through the screen manager.
#include "screen/dialog/popup/screen.h"
#include "internal/route/route.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "internal/keybind/keybind.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/test_routes.h"
#include "support/unit.h"
#include "velko/screen.h"

namespace screen::dialog::popup {
namespace {

namespace rt = platform::runtime;
namespace kb = internal::keybind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the answers that reach it.
class Below : public velko::Screen {
 public:
  rt::Cmd OnEnter(const std::any&) override { return {}; }
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return nullptr; }
  rt::Cmd Update(const rt::Msg& msg) override {
    if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) {
      // any_cast on a pointer yields null when Param holds no unsigned, and "?" is recorded in
      // that case. A yes to the delete confirmation is recorded as "deleteConfirm=1".
      const auto* answer = std::any_cast<unsigned>(&exit->Param);
      answers.push_back(exit->DialogID.Text() + "=" + (answer != nullptr ? std::to_string(*answer) : "?"));
    }
    return {};
  }
  std::vector<std::string> answers;
};

class PopupTest : public testsupport::TranslatedTest {
 protected:
  // Builds a fresh Below, registers it and makes it current so every popup opens over it, on an
  // 80x24 window. Answers calls this again for each case to start from a clean state.
  void SetUp() override {
    TranslatedTest::SetUp();
    kb::Init();
    velko::Init();
    velko::CurrentDialog.reset();
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    below = std::make_shared<Below>();
    velko::RegisterScreen(testsupport::testroute::Below, below);
    velko::SwitchScreen(testsupport::testroute::Below);
    velko::Update(rt::WindowSizeMsg{80, 24});
  }
  // Clearing the current and previous screen ids keeps this test's screens from being seen as the
  // previous screen in the next test.
  void TearDown() override {
    velko::CurrentDialog.reset();
    velko::CurrentScreen = {};
    velko::PreviousScreen = {};
    velko::Init();
  }
  // Delivers what the command yields, as the runtime would; tells whether it was the quit command.
  static bool press(const std::string& key) {
    rt::Cmd cmd = velko::Update(testsupport::Key(key));
    if (!cmd) return false;
    rt::Msg result = cmd();
    // A quit message is reported to the caller instead of being fed back to velko.
    if (rt::As<rt::QuitMsg>(result) != nullptr) return true;
    // Any other result goes back through velko, which is how a DialogExitMsg reaches Below.
    velko::Update(result);
    return false;
  }

  std::shared_ptr<Below> below;
};

// "y" answers 1 and "n" answers 2, and either one closes the popup. Uppercase letters, esc, enter,
// space and tab answer nothing and leave it open. In the last case esc does nothing, "n" answers
// and closes the popup, and the later "y" is lost.
TEST_F(PopupTest, Answers) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> answers;
    bool open;  // still open afterwards
  };
  const Case cases[] = {
      {{"y"}, {"deleteConfirm=1"}, false},
      {{"n"}, {"deleteConfirm=2"}, false},
      {{"Y", "N", "esc", "enter", " ", "tab"}, {}, true},
      {{"esc", "n", "y"}, {"deleteConfirm=2"}, false},  // a closed popup answers nothing more
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.front());
    // SetUp runs again here without TearDown, so each case gets a new Below with an empty answer
    // list and no dialog.
    SetUp();
    velko::OpenDialog(internal::route::dialog::ScriptDeleteConfirm, NewYesNo("Delete the script?"));
    for (const auto& k : c.keys) press(k);
    EXPECT_EQ(below->answers, c.answers);
    EXPECT_EQ(velko::CurrentDialog.has_value(), c.open);
  }
}

// ctrl+c quits both through velko and through the popup's own Update, and no answer reaches Below.
TEST_F(PopupTest, QuitWithoutAnswer) {
  auto popup = NewYesNo("Leave?");
  velko::OpenDialog(testsupport::testroute::dialog::Leave, popup);
  EXPECT_TRUE(press("ctrl+c"));
  // The popup's own handling of the key gives the same command.
  rt::Cmd cmd = popup->Update(testsupport::Key("ctrl+c"));
  ASSERT_TRUE(cmd);
  EXPECT_NE(rt::As<rt::QuitMsg>(cmd()), nullptr);
  EXPECT_THAT(below->answers, IsEmpty());
  // Closed by the framework without an answer.
  EXPECT_EQ(std::any_cast<unsigned>(popup->OnExit()), 0U);
}

// Both options share one binding, so "a" resolves to the first option (answer 7, never 9). A popup
// with no options cannot be answered by any key and stays open, and only ctrl+c gets out of it.
TEST_F(PopupTest, FirstOptionOfASharedKeyWinsAndNoOptionsCannotBeAnswered) {
  platform::key::Binding a{{"a"}, {"a", ""}, true};
  velko::OpenDialog(testsupport::testroute::dialog::Pick,
                    New("Which one?", {Option{a, "First", 7}, Option{a, "Second", 9}}));
  press("a");
  EXPECT_THAT(below->answers, ElementsAre("pick=7"));

  velko::OpenDialog(testsupport::testroute::dialog::None, New("Stuck?", {}));
  for (const std::string k : {"y", "n", "esc", "enter"}) press(k);
  EXPECT_TRUE(velko::CurrentDialog.has_value());
  EXPECT_TRUE(press("ctrl+c"));
}

// Splits on newlines. getline does not produce an empty last element after a trailing newline, and
// empty input gives an empty vector.
std::vector<std::string> lines(const std::string& frame) {
  std::vector<std::string> out;
  std::istringstream in(frame);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Removes spaces only, on both ends. For example, "  ab " has b=2 and its last non-space at 3, so
// substr(2, 2) gives "ab". A line of only spaces gives "".
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The question keeps its own width while the window has room for it beside the box's margin; only a
// narrower window wraps it, between words, every line centred.
TEST_F(PopupTest, MessageKeepsItsWidthAndWrapsOnlyInANarrowWindow) {
  // At the fixture's 80 columns the question fits on one line.
  velko::OpenDialog(testsupport::testroute::dialog::Logout, NewYesNo("Are you sure you want to logout?"));
  // Keeps only the non-blank rows, trimmed, which leaves the message lines and the option line.
  const auto messageLines = [] {
    std::vector<std::string> text;
    for (const auto& line : lines(platform::style::Strip(velko::Render()))) {
      if (!trim(line).empty()) text.push_back(trim(line));
    }
    return text;
  };
  EXPECT_EQ(messageLines(), (std::vector<std::string>{"Are you sure you want to logout?", "y Yes \u2022 n No"}));

  velko::Update(rt::WindowSizeMsg{30, 24});  // 20 cells for the question
  const auto text = messageLines();
  // In the narrow window this gives two message lines followed by the option line.
  ASSERT_EQ(text.size(), 3U);
  for (int i = 0; i < 2; ++i) EXPECT_LE(platform::style::Width(text[i]), 20) << text[i];
  // Joining the two lines with a single space restores the question, so the wrap fell on a space
  // and no word was split.
  EXPECT_EQ(text[0] + " " + text[1], "Are you sure you want to logout?");
  EXPECT_EQ(text[2], "y Yes \u2022 n No");

  // Both message lines are centred in the same cells; a blank line parts them from the options.
  const auto all = lines(platform::style::Strip(velko::Render()));
  // Keeps the last row whose trimmed text equals the first message line.
  int first = -1;
  for (int i = 0; i < static_cast<int>(all.size()); ++i) {
    if (trim(all[i]) == text[0]) first = i;
  }
  ASSERT_GE(first, 0);
  // The row after first holds the second message line, then comes the blank row, then the options.
  EXPECT_EQ(trim(all[first + 2]), "");
  EXPECT_EQ(trim(all[first + 3]), text[2]);
  // Returns twice the midpoint column, which avoids halves. For example, 5 leading cells and 10
  // cells of text give 20, a midpoint at 10. The tolerance of 1 allows half a cell of difference
  // when the two widths differ by an odd number.
  const auto centre = [](const std::string& line) {
    const auto b = line.find_first_not_of(' ');
    const int lead = platform::style::Width(line.substr(0, b));
    return 2 * lead + platform::style::Width(trim(line));
  };
  EXPECT_LE(std::abs(centre(all[first]) - centre(all[first + 1])), 1);
}

// In German, the "Yes" label comes out as "Ja". With only one option there is no bullet before it,
// and a message containing "\n" shows its lines apart.
TEST_F(PopupTest, MultiLineMessageAndOptionLineLook) {
  quaro::SetLanguage("de");
  auto popup = New("Line one\nthe second line, longer", {Option{kb::KeyY, quaro::L("Yes"), AnswerYes}});
  velko::OpenDialog(testsupport::testroute::dialog::Multi, popup);
  const std::string frame = platform::style::Strip(velko::Render());
  EXPECT_THAT(frame, testing::HasSubstr("y Ja"));
  EXPECT_THAT(frame, testing::Not(testing::HasSubstr("\u2022")));  // no separator before the first option
  EXPECT_THAT(frame, testing::HasSubstr("Line one"));
  // TearDown does not reset the language, so it is set back to "en" here.
  quaro::SetLanguage("en");
}

}  // namespace
}  // namespace screen::dialog::popup
