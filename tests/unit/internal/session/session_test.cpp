/*
 * Checks the session expiry flag. Expire sets it, IsExpired reads it, and TakeExpired returns it
 * and clears it, including when the flag was set from another thread.
 */
#include "internal/session/session.h"

#include <gtest/gtest.h>

#include <thread>

namespace session = internal::session;

TEST(SessionTest, TakeExpiredReturnsTheFlagOnce) {
  // The flag outlives a single test, so each test clears it first.
  session::Clear();
  EXPECT_FALSE(session::TakeExpired());
  session::Expire();
  EXPECT_TRUE(session::IsExpired());
  EXPECT_TRUE(session::TakeExpired());
  EXPECT_FALSE(session::IsExpired());
  EXPECT_FALSE(session::TakeExpired());
}

TEST(SessionTest, SetOnAnotherThreadIsSeen) {
  session::Clear();
  std::thread t([] { session::Expire(); });
  t.join();
  EXPECT_TRUE(session::TakeExpired());
}
