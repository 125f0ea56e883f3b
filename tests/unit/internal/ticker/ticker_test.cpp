/*
 * Checks a ticker that runs its action when a tick message carries its current tag, then moves the
 * tag on by one and arms the next tick. Ticks of an older tag, and messages that are not ticks,
 * are left unhandled. Start arms a tick of the current tag without changing the tag, while Restart
 * moves the tag on without running the action. The helper inspect runs an armed command to read
 * the delay and tag the runtime would use, and the table test replays Start, Restart, tick and key
 * steps, checking the state after each one.
 */
#include "internal/ticker/ticker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/keys.h"
#include "velko/screen.h"

namespace {

namespace rt = platform::runtime;
using namespace std::chrono_literals;

// What a tick command asks of the runtime: its delay, and the tag of the message it yields.
struct Armed {
  rt::Clock::duration delay;
  std::uint64_t tag;
};

// Runs the command once; it must yield a TickRequestMsg, whose Fn is then called with the current
// time to build the tick message and read its Tag. A missing request gives a zeroed Armed, and a
// message that is not a TickMsg gives the tag ~0, which no step expects.
Armed inspect(const rt::Cmd& cmd) {
  rt::Msg msg = cmd();
  const auto* req = rt::As<rt::TickRequestMsg>(msg);
  EXPECT_NE(req, nullptr);
  if (req == nullptr) return {};
  rt::Msg tick = req->Fn(rt::Clock::now());
  const auto* t = rt::As<velko::TickMsg>(tick);
  EXPECT_NE(t, nullptr);
  return {req->Delay, t != nullptr ? t->Tag : ~0ULL};
}

enum class Op { Start, Restart, Deliver, Key };

struct Step {
  std::string name;
  Op op;
  int armedIndex;  // Deliver: which armed tick arrives
  bool handled;
  // A running total across all steps, not a count for this step alone.
  int fired;  // actions run so far
  std::uint64_t tag;
  bool arms;  // a new tick is armed
};

TEST(Ticker, SequenceOfTicksStartsAndRestarts) {
  // The tags trace like this: two Starts arm two ticks of tag 0. The first of them fires and moves
  // the tag to 1, so the second, still tagged 0, is dropped. Restart at tag 2 jumps to 3, which
  // strands armed #3 with tag 2.
  const std::vector<Step> steps = {
      {"start", Op::Start, 0, false, 0, 0, true},                          // armed #0, tag 0
      {"start again before a tick", Op::Start, 0, false, 0, 0, true},      // armed #1, tag 0
      {"first tick fires and re-arms", Op::Deliver, 0, true, 1, 1, true},  // armed #2, tag 1
      {"second tick of the old tag is dropped", Op::Deliver, 1, false, 1, 1, false},
      {"a key is not a tick", Op::Key, 0, false, 1, 1, false},
      {"the re-armed tick fires", Op::Deliver, 2, true, 2, 2, true},             // armed #3, tag 2
      {"restart while a tick is under way", Op::Restart, 0, false, 2, 3, true},  // armed #4, tag 3
      {"the tick from before the restart is dropped", Op::Deliver, 3, false, 2, 3, false},
      {"the restarted tick fires", Op::Deliver, 4, true, 3, 4, true},
  };
  int fired = 0;
  auto t = internal::ticker::New(60, [&] { ++fired; });
  EXPECT_EQ(t.Tag(), 0U);
  std::vector<Armed> armed;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    rt::Cmd cmd;
    bool handled = false;
    switch (s.op) {
      case Op::Start:
        cmd = t.Start();
        break;
      case Op::Restart:
        cmd = t.Restart();
        break;
      case Op::Deliver: {
        // A Deliver row may only name a tick armed by an earlier row.
        ASSERT_LT(static_cast<std::size_t>(s.armedIndex), armed.size());
        std::tie(handled, cmd) = t.Handle(velko::TickMsg{rt::Clock::now(), armed[s.armedIndex].tag});
        break;
      }
      case Op::Key:
        std::tie(handled, cmd) = t.Handle(testsupport::Key("a"));
        break;
    }
    EXPECT_EQ(handled, s.handled);
    EXPECT_EQ(fired, s.fired);
    EXPECT_EQ(t.Tag(), s.tag);
    ASSERT_EQ(static_cast<bool>(cmd), s.arms);
    if (cmd) {
      Armed a = inspect(cmd);
      EXPECT_EQ(a.tag, s.tag);
      // Each delay is at most the 60 second interval and over 59 seconds, so up to a second may
      // pass between arming and this check.
      EXPECT_LE(a.delay, rt::Clock::duration(60s));
      EXPECT_GT(a.delay, rt::Clock::duration(59s));
      armed.push_back(a);
    }
  }
}

TEST(Ticker, ActionRunsBeforeTheTagMovesOn) {
  std::uint64_t seen = 99;
  // The action needs the ticker it belongs to, so it reads it through a pointer filled in once New
  // has returned.
  internal::ticker::Ticker* self = nullptr;
  auto t = internal::ticker::New(1, [&] { seen = self->Tag(); });
  self = &t;
  auto [handled, cmd] = t.Handle(velko::TickMsg{rt::Clock::now(), 0});
  EXPECT_TRUE(handled);
  EXPECT_EQ(seen, 0U);
  Armed a = inspect(cmd);
  EXPECT_EQ(a.tag, 1U);
  EXPECT_GT(a.delay, rt::Clock::duration(0s));
  EXPECT_LE(a.delay, rt::Clock::duration(1s));
}

TEST(Ticker, AnyTickWithTheCurrentTagIsAccepted) {
  int a = 0;
  int b = 0;
  auto first = internal::ticker::New(15, [&] { ++a; });
  auto second = internal::ticker::New(60, [&] { ++b; });
  // Ticks carry no owner: the other ticker's tick of tag 0 counts as this one's.
  Armed other = inspect(second.Start());
  EXPECT_TRUE(first.Handle(velko::TickMsg{rt::Clock::now(), other.tag}).first);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST(Ticker, IntervalIsWholeSecondsAtLeastOne) {
  EXPECT_EQ(internal::ticker::New(1, {}).Interval(), 1s);
  // Intervals of zero or below are raised to one second.
  EXPECT_EQ(internal::ticker::New(0, {}).Interval(), 1s);
  EXPECT_EQ(internal::ticker::New(-5, {}).Interval(), 1s);
}

}  // namespace
