#include "internal/ticker/refresh.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

namespace rt = platform::runtime;
using internal::ticker::Refresh;

TEST(Refresh, OneFetchAtATimeAndOnlyItsOwnCurrentAnswerIsTaken) {
  Refresh refresh;
  Refresh other;
  int fetched = 0;
  auto fetch = [&fetched] { return std::string("answer ") + std::to_string(++fetched); };

  rt::Cmd first = refresh.Start<std::string>(fetch);
  ASSERT_TRUE(first);
  EXPECT_TRUE(refresh.Pending());
  EXPECT_FALSE(refresh.Start<std::string>(fetch)) << "a second fetch while one is under way";
  EXPECT_EQ(fetched, 0) << "the fetch runs with the command, not before";

  rt::Msg answer = first();
  EXPECT_EQ(fetched, 1);
  EXPECT_FALSE(other.Owns(answer));
  EXPECT_FALSE(other.Take<std::string>(answer));
  EXPECT_FALSE(refresh.Take<int>(answer)) << "a value of another type is no answer";
  EXPECT_TRUE(refresh.Owns(answer));
  EXPECT_EQ(refresh.Take<std::string>(answer), "answer 1");
  EXPECT_FALSE(refresh.Pending());
  EXPECT_FALSE(refresh.Take<std::string>(answer)) << "taken once";

  // Dropped while under way: its answer is still this refresh's, but never taken; the next one is.
  rt::Cmd dropped = refresh.Start<std::string>(fetch);
  refresh.Drop();
  EXPECT_FALSE(refresh.Pending());
  rt::Cmd next = refresh.Start<std::string>(fetch);
  ASSERT_TRUE(next);
  rt::Msg late = dropped();
  EXPECT_TRUE(refresh.Owns(late));
  EXPECT_FALSE(refresh.Take<std::string>(late));
  EXPECT_TRUE(refresh.Pending());
  EXPECT_EQ(refresh.Take<std::string>(next()), "answer 3");
}

// A fetch that throws still reports back, as a failure with its text: the refresh is over and the
// next one starts; a dropped failure is thrown away like any dropped answer.
TEST(Refresh, AFetchThatThrowsReportsAFailure) {
  Refresh refresh;
  bool fail = true;
  auto fetch = [&fail]() -> std::string {
    if (fail) throw std::runtime_error("no memory left");
    return "fine";
  };

  rt::Msg failed = refresh.Start<std::string>(fetch)();
  ASSERT_TRUE(refresh.Owns(failed));
  auto taken = refresh.Take<std::string>(failed);
  ASSERT_TRUE(taken);
  ASSERT_FALSE(*taken);
  EXPECT_EQ(taken->error(), "no memory left");
  EXPECT_FALSE(refresh.Pending());

  rt::Cmd dropped = refresh.Start<std::string>([]() -> std::string { throw 42; });
  ASSERT_TRUE(dropped);
  refresh.Drop();
  rt::Cmd next = refresh.Start<std::string>(fetch);
  rt::Msg late = dropped();
  EXPECT_FALSE(refresh.Take<std::string>(late));
  fail = false;
  auto fine = refresh.Take<std::string>(next());
  ASSERT_TRUE(fine && *fine);
  EXPECT_EQ(**fine, "fine");
}

}  // namespace
