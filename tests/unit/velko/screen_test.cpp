/*
 * Tests the screen manager, whose state is global: the screen registry, CurrentScreen and
 * PreviousScreen, the open dialog, WindowSize, the quit keybind, the theme and the too-small view.
 * FakeScreen records each enter, exit, parameter and message it gets, and its commands carry its
 * name, so handledBy can tell which screen took a message. The fixture clears the current,
 * previous and dialog state and calls Init before and after each test, then registers fresh
 * screens a and b. Further fixtures and layouts drive the search for the smallest size a screen
 * draws at. The last tests cover TickCmd and GetKeyMsg.
 */
#include "velko/screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/style/style.h"
#include "support/keys.h"
#include "support/test_routes.h"
#include "velko/toosmall.h"

namespace velko {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;
using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

// A layout that shows fixed text and remembers the size it was given.
class TextLayout : public BaseLayout {
 public:
  explicit TextLayout(std::string text) : text(std::move(text)) {}
  std::string Render() override { return text; }
  std::string text;
};

// Snapshots of the global CurrentScreen and PreviousScreen taken inside OnEnter and OnExit. They
// show whether the manager updates those values before or after each callback.
struct Seen {
  ScreenID screenAtEnter, previousAtEnter, screenAtExit;
};

// Records what the manager hands it; Update answers with a command that echoes the screen's name.
class FakeScreen : public Screen {
 public:
  explicit FakeScreen(std::string name) : name(std::move(name)) {}

  rt::Cmd OnEnter(const std::any& param) override {
    ++enters;
    const auto* s = std::any_cast<std::string>(&param);
    params.push_back(s != nullptr ? *s : "<none>");
    seen.screenAtEnter = CurrentScreen;
    seen.previousAtEnter = PreviousScreen;
    if (onEnter) onEnter();
    // The returned command yields "entered <name>", which tells tests whose OnEnter produced a
    // switch's command.
    return [n = name]() -> rt::Msg { return "entered " + n; };
  }
  // Whatever is stored in exitValue is what the manager hands to the next screen's OnEnter.
  std::any OnExit() override {
    ++exits;
    seen.screenAtExit = CurrentScreen;
    return exitValue;
  }
  // Empty text yields no layout. Otherwise a new layout is stored so tests can read the size the
  // manager gave it.
  std::shared_ptr<Layout> Render() override {
    if (text.empty()) return nullptr;
    layout = std::make_shared<TextLayout>(text);
    return layout;
  }
  // The onUpdate hook runs inside the manager's Update call, which lets a dialog close itself
  // mid-message.
  rt::Cmd Update(const rt::Msg& msg) override {
    received.push_back(msg);
    if (onUpdate) onUpdate(msg);
    return [n = name]() -> rt::Msg { return n; };
  }

  // Counts the received messages that rt::As can read as T.
  template <typename T>
  [[nodiscard]] int Count() const {
    int n = 0;
    for (const auto& m : received) n += rt::As<T>(m) != nullptr ? 1 : 0;
    return n;
  }

  std::string name;
  std::string text;
  std::any exitValue;
  std::function<void()> onEnter;
  std::function<void(const rt::Msg&)> onUpdate;
  int enters = 0, exits = 0;
  std::vector<std::string> params;
  std::vector<rt::Msg> received;
  Seen seen;
  std::shared_ptr<TextLayout> layout;
};

// The name a screen's Update command carries, which tells who handled a message.
std::string handledBy(const rt::Cmd& cmd) {
  if (!cmd) return "<none>";
  rt::Msg m = cmd();
  const auto* s = rt::As<std::string>(m);
  return s != nullptr ? *s : "<other>";
}

class ScreenManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Init leaves CurrentScreen unchanged (see RegisteringAgainReplacesAndInitDropsTheRegistry),
    // so the current, previous and dialog state are cleared here by hand.
    CurrentScreen = {};
    PreviousScreen = {};
    CurrentDialog.reset();
    Init();
    // Builds a and b and registers them under routes A and B.
    for (auto* s : {&a, &b}) {
      *s = std::make_shared<FakeScreen>(s == &a ? "a" : "b");
      RegisterScreen(s == &a ? testsupport::testroute::A : testsupport::testroute::B, *s);
    }
  }
  // Clears the same global state so the next test starts with no screen, no dialog and default
  // settings.
  void TearDown() override {
    CurrentScreen = {};
    PreviousScreen = {};
    CurrentDialog.reset();
    Init();
  }

  std::shared_ptr<FakeScreen> a, b;
};

// With no current screen, Render shows a fixed message and Update returns no command. A window
// size is still stored.
TEST_F(ScreenManagerTest, NothingHappensBeforeTheFirstSwitch) {
  EXPECT_EQ(Render(), "Velko : No Current Screen");
  EXPECT_FALSE(Update(Key("x")));
  EXPECT_FALSE(Update(rt::WindowSizeMsg{80, 24}));
  EXPECT_EQ(WindowSize, NewSize(80, 24));
  EXPECT_TRUE(a->received.empty());
}

// The first switch enters A with no parameter and an empty previous screen. The second exits A
// while CurrentScreen is still A, then enters B with A's exit value, CurrentScreen already B and
// PreviousScreen A.
TEST_F(ScreenManagerTest, SwitchHandsTheExitResultToTheNextScreen) {
  a->exitValue = std::string("from a");
  EXPECT_EQ(handledBy(SwitchScreen(testsupport::testroute::A)), "entered a");
  EXPECT_EQ(a->params, std::vector<std::string>{"<none>"});
  EXPECT_EQ(a->seen.screenAtEnter, testsupport::testroute::A);
  EXPECT_TRUE(a->seen.previousAtEnter.Empty());

  rt::Cmd cmd = SwitchScreen(testsupport::testroute::B);
  ASSERT_TRUE(cmd);
  EXPECT_EQ(*rt::As<std::string>(cmd()), "entered b");
  EXPECT_EQ(a->exits, 1);
  EXPECT_EQ(a->seen.screenAtExit, testsupport::testroute::A);
  EXPECT_EQ(b->params, std::vector<std::string>{"from a"});
  EXPECT_EQ(b->seen.screenAtEnter, testsupport::testroute::B);
  EXPECT_EQ(b->seen.previousAtEnter, testsupport::testroute::A);
  EXPECT_EQ(CurrentScreen, testsupport::testroute::B);
  EXPECT_EQ(PreviousScreen, testsupport::testroute::A);
}

TEST_F(ScreenManagerTest, ExitResultOfAnotherTypeReadsAsAbsent) {
  a->exitValue = 42;
  (void)SwitchScreen(testsupport::testroute::A);
  (void)SwitchScreen(testsupport::testroute::B);
  EXPECT_EQ(b->params, std::vector<std::string>{"<none>"});
}

// With no previous screen, going back returns false and does nothing, and A is not exited. After A
// then B, each step back swaps current and previous, giving A, B, A.
TEST_F(ScreenManagerTest, PreviousScreenNavigation) {
  EXPECT_FALSE(SwitchToPreviousScreen());
  EXPECT_TRUE(CurrentScreen.Empty());

  (void)SwitchScreen(testsupport::testroute::A);
  EXPECT_FALSE(SwitchToPreviousScreen());
  EXPECT_EQ(CurrentScreen, testsupport::testroute::A);
  EXPECT_EQ(a->exits, 0);

  (void)SwitchScreen(testsupport::testroute::B);
  const std::vector<ScreenID> expected = {testsupport::testroute::A, testsupport::testroute::B,
                                          testsupport::testroute::A};
  for (const auto& want : expected) {
    EXPECT_TRUE(SwitchToPreviousScreen());
    EXPECT_EQ(CurrentScreen, want);
  }
}

// Switching to the current screen still runs OnExit and OnEnter, and makes the screen its own
// previous screen.
TEST_F(ScreenManagerTest, SwitchingToTheCurrentScreenReentersIt) {
  (void)SwitchScreen(testsupport::testroute::A);
  (void)SwitchScreen(testsupport::testroute::A);
  EXPECT_EQ(a->exits, 1);
  EXPECT_EQ(a->enters, 2);
  EXPECT_EQ(PreviousScreen, testsupport::testroute::A);
}

// PreviousScreen is already A when OnEnter runs, and a SetPreviousScreen call inside OnEnter
// overrides it, so going back leads to Elsewhere.
TEST_F(ScreenManagerTest, SetPreviousScreenInOnEnterDecidesWhereBackLeads) {
  (void)SwitchScreen(testsupport::testroute::A);
  b->onEnter = [] { SetPreviousScreen(testsupport::testroute::Elsewhere); };
  auto other = std::make_shared<FakeScreen>("elsewhere");
  RegisterScreen(testsupport::testroute::Elsewhere, other);
  (void)SwitchScreen(testsupport::testroute::B);
  EXPECT_EQ(b->seen.previousAtEnter, testsupport::testroute::A);
  (void)SwitchToPreviousScreen();
  EXPECT_EQ(CurrentScreen, testsupport::testroute::Elsewhere);
}

// Registering again replaces the entry without entering the new screen, and the old one is no
// longer reached. Init empties the registry but keeps CurrentScreen.
TEST_F(ScreenManagerTest, RegisteringAgainReplacesAndInitDropsTheRegistry) {
  auto replacement = std::make_shared<FakeScreen>("a2");
  RegisterScreen(testsupport::testroute::A, replacement);
  EXPECT_EQ(replacement->enters, 0);
  (void)SwitchScreen(testsupport::testroute::A);
  EXPECT_EQ(replacement->enters, 1);
  EXPECT_EQ(a->enters, 0);

  Init();
  EXPECT_TRUE(ScreenRegistry.empty());
  EXPECT_EQ(CurrentScreen, testsupport::testroute::A);
}

// SetTheme(nullptr) leaves the current theme in place. Init resets the quit key to an enabled
// ctrl+c with no help text, the window to 100x100, and the theme to a new default dark theme.
TEST_F(ScreenManagerTest, InitRestoresTheDefaults) {
  class Custom : public theme::DefaultDarkTheme {};
  auto custom = std::make_shared<Custom>();
  SetTheme(custom);
  EXPECT_EQ(GetTheme(), custom);
  SetTheme(nullptr);
  EXPECT_EQ(GetTheme(), custom);

  QuitKeybindEnabled = false;
  QuitKeybind.Keys = {"q"};
  WindowSize = NewSize(3, 3);
  Init();
  EXPECT_TRUE(QuitKeybindEnabled);
  EXPECT_EQ(QuitKeybind.Keys, std::vector<std::string>{"ctrl+c"});
  EXPECT_EQ(QuitKeybind.HelpText.Desc, "");
  EXPECT_EQ(WindowSize, NewSize(100, 100));
  ASSERT_NE(GetTheme(), nullptr);
  EXPECT_NE(GetTheme(), custom);
  EXPECT_NE(dynamic_cast<theme::DefaultDarkTheme*>(GetTheme().get()), nullptr);
}

// Uses write(2) with a length of 18, which must match the literal, so the text reaches stderr
// without stdio buffering before the process exits.
void announceRestore() {
  (void)!::write(STDERR_FILENO, "terminal restored ", 18);
}

// Switching to an unregistered route runs the fatal hook, logs the missing ID and exits with code
// 1. The current screen's OnExit is never called, so "onexit" is absent. The threadsafe death-test
// style runs the block in a freshly started child process.
TEST_F(ScreenManagerTest, UnknownScreenRestoresTheTerminalAndExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::log::SetFatalHook(announceRestore);
        a->exitValue = std::string("x");
        (void)SwitchScreen(testsupport::testroute::A);
        struct Loud : FakeScreen {
          using FakeScreen::FakeScreen;
          std::any OnExit() override {
            (void)!::write(STDERR_FILENO, "onexit ", 7);
            return {};
          }
        };
        RegisterScreen(testsupport::testroute::Loud, std::make_shared<Loud>("loud"));
        (void)SwitchScreen(testsupport::testroute::Loud);
        (void)SwitchScreen(testsupport::testroute::Nowhere);
      },
      ::testing::ExitedWithCode(1),
      AllOf(ContainsRegex("terminal restored .*Velko : Screen with ID nowhere does not exist"),
            Not(HasSubstr("onexit"))));
}

// The layout first gets the default 100x100. A WindowSizeMsg is stored, forwarded to the screen,
// and used for the next frame.
TEST_F(ScreenManagerTest, WindowSizeIsStoredAndForwarded) {
  a->text = "hello";
  (void)SwitchScreen(testsupport::testroute::A);
  (void)Render();
  EXPECT_EQ(a->layout->GetSize(), NewSize(100, 100));

  EXPECT_EQ(handledBy(Update(rt::WindowSizeMsg{80, 24})), "a");
  EXPECT_EQ(a->Count<rt::WindowSizeMsg>(), 1);
  EXPECT_EQ(WindowSize, NewSize(80, 24));
  (void)Render();
  EXPECT_EQ(a->layout->GetSize(), NewSize(80, 24));
}

// A dialog is not registered and does not change CurrentScreen. Every message, including a window
// size, goes to it alone, although WindowSize is still updated, and Render draws only the dialog.
TEST_F(ScreenManagerTest, DialogReceivesEveryMessageAndIsDrawnAlone) {
  a->text = "screen";
  (void)SwitchScreen(testsupport::testroute::A);
  auto d = std::make_shared<FakeScreen>("dialog");
  d->text = "dialog";
  EXPECT_EQ(*rt::As<std::string>(OpenDialog(testsupport::testroute::dialog::Confirm, d)()), "entered dialog");
  EXPECT_EQ(d->params, std::vector<std::string>{"<none>"});
  EXPECT_FALSE(ScreenRegistry.contains(testsupport::testroute::Confirm));
  EXPECT_EQ(CurrentScreen, testsupport::testroute::A);

  const std::vector<rt::Msg> msgs = {Key("x"), rt::WindowSizeMsg{50, 20}, TickMsg{{}, 7}, std::string("result")};
  for (const auto& m : msgs) EXPECT_EQ(handledBy(Update(m)), "dialog");
  EXPECT_EQ(d->received.size(), msgs.size());
  EXPECT_TRUE(a->received.empty());
  EXPECT_EQ(WindowSize, NewSize(50, 20));
  EXPECT_EQ(platform::style::Strip(Render()), "dialog");

  // A switch leaves the dialog on top.
  (void)SwitchScreen(testsupport::testroute::B);
  EXPECT_EQ(handledBy(Update(Key("y"))), "dialog");
}

// CloseDialog runs the dialog's OnExit and clears CurrentDialog. The returned command yields a
// DialogExitMsg with the dialog's ID and exit value. That message reaches the screen below only
// when passed to Update. With no dialog open, CloseDialog returns an empty command.
TEST_F(ScreenManagerTest, ClosingDeliversTheExitMessageToTheScreenBelow) {
  (void)SwitchScreen(testsupport::testroute::A);
  auto d = std::make_shared<FakeScreen>("dialog");
  d->exitValue = 1U;
  (void)OpenDialog(testsupport::testroute::dialog::Confirm, d);
  rt::Cmd done = CloseDialog();
  EXPECT_EQ(d->exits, 1);
  EXPECT_FALSE(CurrentDialog.has_value());
  ASSERT_TRUE(done);

  rt::Msg exitMsg = done();
  const auto* m = rt::As<DialogExitMsg>(exitMsg);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->DialogID, testsupport::testroute::dialog::Confirm);
  ASSERT_NE(std::any_cast<unsigned>(&m->Param), nullptr);
  EXPECT_EQ(std::any_cast<unsigned>(m->Param), 1U);

  EXPECT_EQ(handledBy(Update(exitMsg)), "a");
  EXPECT_EQ(a->Count<DialogExitMsg>(), 1);
  EXPECT_FALSE(CloseDialog());
}

// A second OpenDialog replaces the first without calling its OnExit, and closing reports the
// second dialog's ID.
TEST_F(ScreenManagerTest, OpeningASecondDialogReplacesTheFirstSilently) {
  (void)SwitchScreen(testsupport::testroute::A);
  auto first = std::make_shared<FakeScreen>("first");
  auto second = std::make_shared<FakeScreen>("second");
  (void)OpenDialog(testsupport::testroute::dialog::One, first);
  (void)OpenDialog(testsupport::testroute::dialog::Two, second);
  EXPECT_EQ(first->exits, 0);
  rt::Msg exitMsg = CloseDialog()();
  EXPECT_EQ(rt::As<DialogExitMsg>(exitMsg)->DialogID, testsupport::testroute::dialog::Two);
  EXPECT_EQ(first->exits, 0);
  EXPECT_FALSE(CloseDialog());
}

// Once d goes out of scope, CloseDialog inside the dialog's own Update drops the last outside
// reference. The manager still finishes that Update and returns the dialog's command.
TEST_F(ScreenManagerTest, DialogMayCloseItselfWhileHandlingAMessage) {
  (void)SwitchScreen(testsupport::testroute::A);
  rt::Cmd closed;
  {
    auto d = std::make_shared<FakeScreen>("dialog");
    d->onUpdate = [&closed](const rt::Msg&) { closed = CloseDialog(); };
    (void)OpenDialog(testsupport::testroute::dialog::Self, d);
  }  // the manager holds the only reference now
  EXPECT_EQ(handledBy(Update(Key("enter"))), "dialog");
  ASSERT_TRUE(closed);
  EXPECT_EQ(rt::As<DialogExitMsg>(closed())->DialogID, testsupport::testroute::dialog::Self);
}

// ctrl+c quits with no screen, with a screen, and with a dialog open, and in each case reaches
// neither the screen nor the dialog. With QuitKeybindEnabled false it goes to the dialog like any
// other key.
TEST_F(ScreenManagerTest, QuitKeyEndsTheProgramFromEveryState) {
  auto isQuit = [](const rt::Cmd& cmd) { return cmd && rt::As<rt::QuitMsg>(cmd()) != nullptr; };
  EXPECT_TRUE(isQuit(Update(Key("ctrl+c"))));

  (void)SwitchScreen(testsupport::testroute::A);
  EXPECT_TRUE(isQuit(Update(Key("ctrl+c"))));
  auto d = std::make_shared<FakeScreen>("dialog");
  (void)OpenDialog(testsupport::testroute::dialog::Confirm, d);
  EXPECT_TRUE(isQuit(Update(Key("ctrl+c"))));
  EXPECT_TRUE(d->received.empty());
  EXPECT_TRUE(a->received.empty());

  QuitKeybindEnabled = false;
  EXPECT_EQ(handledBy(Update(Key("ctrl+c"))), "dialog");
}

// The 6x3 text in a 4x2 window keeps the first 4 cells of the first 2 lines.
TEST_F(ScreenManagerTest, RenderCutsTheFrameToTheWindow) {
  a->text = "abcdef\nghijkl\nmnopqr";
  (void)SwitchScreen(testsupport::testroute::A);
  (void)Update(rt::WindowSizeMsg{4, 2});
  EXPECT_EQ(platform::style::Strip(Render()), "abcd\nghij");
}

// A screen whose Render returns no layout draws an empty frame.
TEST_F(ScreenManagerTest, NoLayoutGivesAnEmptyFrame) {
  (void)SwitchScreen(testsupport::testroute::A);
  EXPECT_EQ(Render(), "");
}

// A layout that draws a fixed block where it has room for it and otherwise says it is too small, asking for
// the size it claims (which may be less than it needs).
class ClaimingLayout : public BaseLayout {
 public:
  ClaimingLayout(Size needs, Size claims) : needs(needs), claims(claims) {}
  std::string Render() override {
    // Draws the needed block only when both dimensions fit; otherwise it reports the smaller size
    // it claims.
    if (size.Width >= needs.Width && size.Height >= needs.Height) return Block(needs);
    NoteTooSmall(claims);
    return RenderTooSmall(size, claims);
  }
  // Draws s.Height lines of s.Width 'x' characters joined by newlines, so a zero height gives an
  // empty string.
  static std::string Block(Size s) {
    std::string out;
    for (int r = 0; r < s.Height; ++r) {
      if (r > 0) out += '\n';
      out.append(static_cast<std::size_t>(s.Width), 'x');
    }
    return out;
  }
  Size needs, claims;
};

// A paragraph of cells wrapped to the width given: it needs more rows as the window narrows.
class WrappingLayout : public BaseLayout {
 public:
  explicit WrappingLayout(int cells) : cells(cells) {}
  std::string Render() override {
    // The width is clamped to 1 so the division cannot be by zero. The rows are cells/w rounded
    // up: 100 cells at width 20 give 5 rows.
    const int w = std::max(size.Width, 1);
    return ClaimingLayout::Block(Size{std::min(w, cells), (cells + w - 1) / w});
  }
  int cells;
};

// Below a width, a line that wraps once more than the layout counts: its drawing is always a row taller than the
// window, however tall. From that width on it draws in a fixed block.
class OverflowingLayout : public BaseLayout {
 public:
  // Below width 30 it always draws one row more than it is given, so no height alone satisfies it
  // and only widening to 30 does, giving 30x10.
  std::string Render() override {
    if (size.Width >= 30) return ClaimingLayout::Block(Size{30, 10});
    return ClaimingLayout::Block(Size{size.Width, size.Height + 1});
  }
};

// Returns the same layout object every frame, so a test can read the size the manager left on it.
class LayoutScreen : public FakeScreen {
 public:
  explicit LayoutScreen(std::shared_ptr<Layout> l) : FakeScreen("l"), own(std::move(l)) {}
  std::shared_ptr<Layout> Render() override { return own; }
  std::shared_ptr<Layout> own;
};

// Installs a too-small view that prints the needed size and a way out that accepts only "esc".
// TearDown clears both because they are global.
class TooSmallTest : public ScreenManagerTest {
 protected:
  void SetUp() override {
    ScreenManagerTest::SetUp();
    TooSmallView = [](Size needed) {
      return "needs " + std::to_string(needed.Width) + "x" + std::to_string(needed.Height);
    };
    TooSmallWayOut = [](const rt::KeyMsg& key) { return key.String() == "esc"; };
  }
  void TearDown() override {
    TooSmallView = nullptr;
    TooSmallWayOut = nullptr;
    ScreenManagerTest::TearDown();
  }
  // Registers the layout's screen under Probe, switches to it and sends the window size, in that
  // order, so the first frame is drawn at the test's size.
  std::shared_ptr<LayoutScreen> show(std::shared_ptr<Layout> layout, Size window) {
    auto screen = std::make_shared<LayoutScreen>(std::move(layout));
    RegisterScreen(testsupport::testroute::Probe, screen);
    (void)SwitchScreen(testsupport::testroute::Probe);
    (void)Update(rt::WindowSizeMsg{window.Width, window.Height});
    return screen;
  }
};

// The named size is measured, not taken from the layout's claim. A claim of 23x5 that really needs
// 40x8 is named 40x8. A layout fitting a 60-wide window but needing 7 rows is named 25x7. 100
// cells at width 20 keep the width and need 5 rows. OverflowingLayout only draws once widened, at
// 30x10.
TEST_F(TooSmallTest, TheSizeNamedIsTheSmallestAtWhichTheScreenDraws) {
  const struct {
    const char* name;
    std::shared_ptr<Layout> layout;
    Size window;
    const char* named;
  } cases[] = {
      {"a frame wider and taller than the window",
       std::make_shared<TextLayout>(ClaimingLayout::Block({30, 10})),
       {20, 5},
       "needs 30x10"},
      {"a layout asking for less than it needs",
       std::make_shared<ClaimingLayout>(Size{40, 8}, Size{23, 5}),
       {30, 6},
       "needs 40x8"},
      {"a layout asking for what it needs",
       std::make_shared<ClaimingLayout>(Size{25, 7}, Size{25, 7}),
       {60, 6},
       "needs 25x7"},
      {"text that wraps into more rows than the window has",
       std::make_shared<WrappingLayout>(100),
       {20, 4},
       "needs 20x5"},
      {"a drawing a row taller than any window below a width",
       std::make_shared<OverflowingLayout>(),
       {20, 8},
       "needs 30x10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.layout, c.window);
    EXPECT_THAT(Render(), HasSubstr(c.named));
    EXPECT_TRUE(TooSmallShown());
    // The search leaves the layout at the window's size, and the next frame says the same.
    EXPECT_EQ(c.layout->GetSize(), c.window);
    EXPECT_THAT(Render(), HasSubstr(c.named));
  }
}

// While the view shows, keys other than the way out and the quit key return no command and do not
// reach the screen. "esc" is passed through and ctrl+c still quits.
TEST_F(TooSmallTest, WhileTheViewShowsOnlyItsWayOutActs) {
  auto screen = show(std::make_shared<ClaimingLayout>(Size{40, 8}, Size{40, 8}), {30, 6});
  (void)Render();
  ASSERT_TRUE(TooSmallShown());
  for (const char* key : {"ctrl+s", "enter", "a", "tab"}) {
    EXPECT_EQ(handledBy(Update(Key(key))), "<none>") << key;
  }
  EXPECT_TRUE(screen->received.empty() || screen->Count<rt::KeyMsg>() == 0);
  EXPECT_EQ(handledBy(Update(Key("esc"))), "l");
  EXPECT_TRUE(rt::As<rt::QuitMsg>(Update(Key("ctrl+c"))()) != nullptr);
  // Other messages still reach it. A key that comes before the frame of a new size is judged by that size:
  // still too small, it does not act; large enough, every key acts again.
  EXPECT_EQ(handledBy(Update(rt::WindowSizeMsg{35, 7})), "l");
  EXPECT_EQ(handledBy(Update(Key("ctrl+s"))), "<none>");
  EXPECT_EQ(handledBy(Update(rt::WindowSizeMsg{50, 10})), "l");
  EXPECT_EQ(handledBy(Update(Key("ctrl+s"))), "l");
  EXPECT_FALSE(TooSmallShown());
}

// TickCmd counts from the call: 20ms of a 50ms delay have passed, so the request asks for at most
// 30ms more, and never less than zero. Its Fn turns the firing time into a TickMsg with the tag
// and that same time. A zero delay asks for zero.
TEST(TickCmdTest, YieldsATickWithTheTagAndCountsFromTheCall) {
  using namespace std::chrono_literals;
  rt::Cmd cmd = TickCmd(50ms, 7);
  std::this_thread::sleep_for(20ms);
  rt::Msg request = cmd();
  const auto* tick = rt::As<rt::TickRequestMsg>(request);
  ASSERT_NE(tick, nullptr);
  EXPECT_LE(tick->Delay, 30ms);
  EXPECT_GE(tick->Delay, 0ms);
  const auto fired = rt::Clock::now();
  rt::Msg result = tick->Fn(fired);
  const auto* t = rt::As<TickMsg>(result);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Tag, 7U);
  EXPECT_EQ(t->Time, fired);

  rt::Msg immediate = TickCmd(0ms, 1)();
  EXPECT_EQ(rt::As<rt::TickRequestMsg>(immediate)->Delay, rt::Clock::duration::zero());
}

// A non-key message gives false with an empty KeyMsg, even a string equal to a key's text or an
// empty Msg.
TEST(GetKeyMsgTest, OnlyKeyMessagesAreKeys) {
  auto [k, ok] = GetKeyMsg(Key("enter"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(k.Text, "enter");
  const std::vector<rt::Msg> others = {rt::WindowSizeMsg{1, 1}, std::string("enter"), rt::Msg{}};
  for (const auto& m : others) {
    auto [empty, isKey] = GetKeyMsg(m);
    EXPECT_FALSE(isKey);
    EXPECT_EQ(empty.Text, "");
  }
}

}  // namespace
}  // namespace velko
