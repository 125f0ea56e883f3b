/*
 * Tests Progress, a bar that animates toward a target, and Spinner, which cycles frames. Both are
 * driven by commands that yield tick messages. SetPercent clamps the target and returns a command.
 * Fire turns that command into a frame message for Update, which answers with the next command
 * until the bar rests. A message from an older chain or from another bar is refused. Spinner works
 * the same way with SpinnerTickMsg, matched by Id and Tag, so only the current chain advances the
 * frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/style/style.h"
#include "platform/widget/progress.h"
#include "platform/widget/spinner.h"
#include "unit/platform/widget/keys.h"

namespace platform::widget {
namespace {

using testing::Fire;

TEST(ProgressTest, TargetIsClamped) {
  struct Case {
    double in, want;
  };
  // NaN counts as 0 and infinity as 1.
  for (auto c : {Case{1.5, 1}, Case{-0.2, 0}, Case{0.25, 0.25}, Case{NAN, 0}, Case{INFINITY, 1}}) {
    SCOPED_TRACE(c.in);
    Progress p;
    EXPECT_TRUE(p.SetPercent(c.in));
    EXPECT_EQ(p.Percent(), c.want);
  }
  Progress p;
  p.SetPercent(0.95);
  // 0.95 plus 0.1 is clamped to 1.
  p.IncrPercent(0.1);
  EXPECT_EQ(p.Percent(), 1.0);
  p.DecrPercent(0.25);
  EXPECT_DOUBLE_EQ(p.Percent(), 0.75);
}

TEST(ProgressTest, StaleAndForeignFramesAreDropped) {
  Progress p;
  auto old = Fire(p.SetPercent(0.5));
  // Setting a new target starts a new chain, so the frame taken from the first chain is stale.
  auto current = p.SetPercent(0.8);
  EXPECT_FALSE(p.Update(old));
  EXPECT_EQ(p.ShownPercent(), 0.0);

  Progress other;
  EXPECT_FALSE(p.Update(Fire(other.SetPercent(1))));
  EXPECT_FALSE(p.Update(std::string("not a frame")));
  EXPECT_EQ(p.ShownPercent(), 0.0);

  // The current chain runs until the bar rests at the target.
  auto cmd = current;
  int frames = 0;
  // The 1000-frame cap stops the loop if the chain never ends.
  while (cmd && frames < 1000) {
    cmd = p.Update(Fire(cmd));
    ++frames;
  }
  EXPECT_GT(frames, 5);
  EXPECT_LT(frames, 200);
  EXPECT_FALSE(p.IsAnimating());
  EXPECT_NEAR(p.ShownPercent(), 0.8, 0.001);
  EXPECT_LE(p.ShownPercent(), 0.8 + 0.001);  // critically damped: no overshoot past the tolerance
}

TEST(ProgressTest, ViewFillsTheShownFraction) {
  struct Case {
    int width;
    bool percentage;
    double at;
    std::string want;
  };
  const std::vector<Case> cases = {
      {10, false, 0.5, "█████░░░░░"},
      {10, false, 0, "░░░░░░░░░░"},
      {10, false, 1.7, "██████████"},
      {15, true, 0.5, "█████░░░░░  50%"},
      {14, true, 0.5, "█████░░░░  50%"},  // half of 9 cells rounds up
      {9, true, 1, "████ 100%"},
      {9, true, -1, "░░░░   0%"},
      {3, true, 0.5, "  50%"},
      {0, false, 0.5, ""},
      {-4, false, 0.5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " " << c.percentage << " " << c.at);
    Progress p;
    p.Width = c.width;
    p.ShowPercentage = c.percentage;
    // ViewAs draws the bar at the given fraction, and Strip removes the styling so only the
    // characters are compared.
    EXPECT_EQ(style::Strip(p.ViewAs(c.at)), c.want);
  }
}

TEST(SpinnerTest, TicksAdvanceOnlyTheirOwnChain) {
  Spinner s;
  auto first = s.Tick()();
  const auto* tick = runtime::As<SpinnerTickMsg>(first);
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick->Id, s.ID());

  auto next = s.Update(first);
  ASSERT_TRUE(next);
  EXPECT_EQ(s.Frame(), 1);
  // Feeding the same tick again does not advance the frame.
  EXPECT_FALSE(s.Update(first));  // stale
  EXPECT_EQ(s.Frame(), 1);

  Spinner other;
  EXPECT_FALSE(s.Update(other.Tick()()));

  // Starting again while a tick is pending does not double the speed.
  auto pending = Fire(next);
  auto restart = s.Tick()();
  EXPECT_TRUE(s.Update(pending));
  // The restart's tick is refused because the pending chain is the current one.
  EXPECT_FALSE(s.Update(restart));
  EXPECT_EQ(s.Frame(), 2);

  EXPECT_TRUE(s.Update(SpinnerTickMsg{}));  // no id, no tag: anyone's
  EXPECT_EQ(s.Frame(), 3);
  EXPECT_TRUE(s.Update(SpinnerTickMsg{.Time = {}, .Id = 0, .Tag = 0}));
  EXPECT_EQ(s.Frame(), 0);  // wraps after the fourth frame
  EXPECT_EQ(style::Strip(s.View()), "|");

  // A spinner with no frames still ticks but renders nothing.
  Spinner empty(SpinnerFrames{{}, std::chrono::milliseconds(10)});
  empty.Update(empty.Tick()());
  EXPECT_EQ(empty.View(), "");
}

}  // namespace
}  // namespace platform::widget
