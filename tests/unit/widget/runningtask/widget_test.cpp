/*
 * Tests the running-task box: its 15 spinner frames, and its sizes and text with no task, with a
 * task under way, and with a task waiting for its claim. It also covers the one-line form used
 * when rows fall short, cutting long titles with "…", and the rule that a spinner takes only the
 * latest tick of its own chain and marks the view changed only while a task is under way.
 */
#include "widget/runningtask/widget.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/msg.h"
#include "platform/runtime/program.h"
#include "platform/style/style.h"
#include "platform/widget/spinner.h"
#include "quaro/quaro.h"
#include "support/unit.h"

namespace widget::runningtask {
namespace {

using testsupport::Key;

namespace rt = platform::runtime;
namespace st = platform::style;

namespace api = core::data::api;

class RunningTaskTest : public testsupport::WidgetTest {
 protected:
  // The box is sized to 40 columns at its minimum height, then its styling is stripped.
  static std::string shown(Widget& w) {
    w.Resize(velko::Size{40, w.GetMinSize().Height});
    return st::Strip(w.Render());
  }
};

TEST_F(RunningTaskTest, SpinnerFramesMoveABandAcross) {
  const auto frames = SpinnerFrames();
  // There are 15 frames of 10 cells each: frame 0 is empty, frame 5 holds the whole ▒▓█▓▒ band at
  // the left, and frame 14 leaves one ▒ at the right end.
  ASSERT_EQ(frames.size(), 15u);
  EXPECT_EQ(frames[0], "░░░░░░░░░░");
  EXPECT_EQ(frames[5], "▒▓█▓▒░░░░░");
  EXPECT_EQ(frames[14], "░░░░░░░░░▒");
}

TEST_F(RunningTaskTest, StatesAndSizes) {
  auto w = New();
  EXPECT_EQ(w->GetMinSize(), (velko::Size{10, 3}));
  // Before any data, the minimum is 10x3 and the kind is Decoration.
  EXPECT_EQ(w->GetKind(), velko::layout::Kind::Decoration);
  EXPECT_NE(shown(*w).find("No running task"), std::string::npos);

  struct Case {
    double hours;
    const char* text;
    bool spinner;
  };
  // 0.001 hours still shows 1m and 1.5 shows 1h 30m; zero or negative hours shows the claim text
  // with no spinner. The second field is true only when hours are positive.
  for (const Case& c : {Case{0.5, "Remaining time : 30m", true}, Case{0.001, "Remaining time : 1m", true},
                        Case{1.5, "Remaining time : 1h 30m", true}, Case{0, "Completed! Waiting for claim!", false},
                        Case{-2, "Completed! Waiting for claim!", false}}) {
    SCOPED_TRACE(c.hours);
    w->UpdateData(api::TaskResponse{"Mine copper", c.hours > 0, c.hours});
    // The minimum reads no data; the whole box is what the task adds.
    EXPECT_EQ(w->GetMinSize(), (velko::Size{10, 3}));
    // The preferred height is 7 while running (frame, title, time and the three-line spinner box)
    // and 4 while waiting (frame, title and claim text); the preferred width stays 10.
    EXPECT_EQ(w->GetPreferredSize(), (velko::Size{10, c.spinner ? 7 : 4}));
    w->Resize({40, w->GetPreferredSize().Height});
    const std::string out = st::Strip(w->Render());
    EXPECT_NE(out.find("Mine copper"), std::string::npos);
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
    EXPECT_EQ(out.find("░░░░░░░░░░") != std::string::npos, c.spinner) << out;
    EXPECT_EQ(st::Height(out), c.spinner ? 7 : 4);
  }
}

// The rows given choose the form, whatever screen holds the box: the whole box, else one line where the title
// makes way for the time left or the claim.
TEST_F(RunningTaskTest, TheRowsGivenChooseTheForm) {
  struct Case {
    const char* name;
    double hours;
    int width, rows;
    const char* drawn;
  };
  // Seven rows give the whole running form, and one row less falls to the one-line form. At width
  // 32 the 30 inner columns hold the 21-column cut title and " : 1h 30m". A waiting task needs 4
  // rows for its whole form, and on 3 rows its title is cut to make room for the claim.
  const Case cases[] = {
      {"running, whole", 1.5, 32, 7,
       "╭──────────────────────────────╮\n"
       "│  Forge a long mithril sword  │\n"
       "│   Remaining time : 1h 30m    │\n"
       "│         ╭──────────╮         │\n"
       "│         │░░░░░░░░░░│         │\n"
       "│         ╰──────────╯         │\n"
       "╰──────────────────────────────╯"},
      {"running, a row short", 1.5, 32, 6,
       "╭──────────────────────────────╮\n"
       "│Forge a long mithril… : 1h 30m│\n"
       "╰──────────────────────────────╯"},
      {"running, its least", 1.5, 44, 3,
       "╭──────────────────────────────────────────╮\n"
       "│   Forge a long mithril sword : 1h 30m    │\n"
       "╰──────────────────────────────────────────╯"},
      {"waiting for its claim, whole", 0, 34, 4,
       "╭────────────────────────────────╮\n"
       "│   Forge a long mithril sword   │\n"
       "│ Completed! Waiting for claim!  │\n"
       "╰────────────────────────────────╯"},
      {"waiting for its claim, one line", 0, 44, 3,
       "╭──────────────────────────────────────────╮\n"
       "│Forge a l… : Completed! Waiting for claim!│\n"
       "╰──────────────────────────────────────────╯"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = New();
    w->UpdateData(api::TaskResponse{"Forge a long mithril sword", c.hours > 0, c.hours});
    w->Resize({c.width, c.rows});
    EXPECT_EQ(st::Strip(w->Render()), c.drawn);
  }
}

// The box is as tall as its size says, whatever the title: a title wider than the box ends in "…".
TEST_F(RunningTaskTest, ALongTitleEndsInAnEllipsisAndTheBoxKeepsItsHeight) {
  auto w = New();
  for (const double hours : {1.0, 0.0}) {
    SCOPED_TRACE(hours);
    w->UpdateData(api::TaskResponse{"Gather every copper ore of the quarry and the hills", hours > 0, hours});
    // Width 32 leaves 30 inner columns, so the title keeps 29 characters plus "…". A waiting task
    // draws 4 rows even when given 7.
    w->Resize({32, 7});
    const std::string out = st::Strip(w->Render());
    EXPECT_EQ(st::Width(out), 32);
    EXPECT_EQ(st::Height(out), hours > 0 ? 7 : 4);
    EXPECT_NE(out.find("│Gather every copper ore of th…│"), std::string::npos) << out;
  }
  // There is no Resize here, so the earlier 32x7 size still applies.
  w->UpdateData(api::TaskResponse{"Mine copper ore", true, 1});
  const std::string fits = st::Strip(w->Render());
  EXPECT_NE(fits.find("Mine copper ore"), std::string::npos);
  EXPECT_EQ(fits.find("…"), std::string::npos) << "a title that fits is whole";
}

TEST_F(RunningTaskTest, EachSpinnerTakesOnlyItsOwnTicks) {
  auto a = New();
  auto b = New();
  // Init returns a command, and running it yields the first tick, which belongs to a's chain.
  const rt::Msg tickA = a->Init()();
  // b refuses a's tick, and its frame stays at 0.
  EXPECT_FALSE(b->Update(tickA)) << "another spinner's tick";
  EXPECT_EQ(b->GetSpinner().Frame(), 0);
  EXPECT_TRUE(a->Update(tickA));
  EXPECT_EQ(a->GetSpinner().Frame(), 1);
  // Once a has taken this tick, a second delivery of it counts as an old chain and is refused.
  EXPECT_FALSE(a->Update(tickA)) << "a tick of an old chain";
  EXPECT_FALSE(a->Update(Key("a")));
}

// A turn of the spinner draws a frame only while the spinner is shown: with a task under way.
TEST_F(RunningTaskTest, TheSpinnersTurnChangesTheViewOnlyWhileItIsShown) {
  auto w = New();
  auto turn = [&w] {
    // The flag is cleared before each Update, so ViewLeftUnchanged reports on that call alone.
    rt::LeavesViewUnchanged(false);
    EXPECT_TRUE(w->Update(w->Init()())) << "the spinner moves on in every state";
    return !rt::ViewLeftUnchanged();
  };
  EXPECT_FALSE(turn()) << "no task";
  w->UpdateData(api::TaskResponse{"Mine copper", true, 1.5});
  EXPECT_TRUE(turn()) << "under way";
  w->UpdateData(api::TaskResponse{"Mine copper", false, 0});
  EXPECT_FALSE(turn()) << "waiting for its claim";
  // A key that is not a tick leaves the flag cleared.
  rt::LeavesViewUnchanged(false);
  (void)w->Update(Key("a"));
  EXPECT_FALSE(rt::ViewLeftUnchanged()) << "not a tick";
}

}  // namespace
}  // namespace widget::runningtask
