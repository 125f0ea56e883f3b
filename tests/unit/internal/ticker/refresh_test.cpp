#include "internal/ticker/refresh.h"

#include <gtest/gtest.h>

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

}  // namespace
