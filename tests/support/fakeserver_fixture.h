#pragma once

// A fixture base for tests against the fake game server: one server for each test suite, reset to its
// starting world before every test. The test program defines FAKESERVER_BIN. A fixture's own SetUp
// calls FakeServerTest::SetUp first and stops when it failed.
#include <gtest/gtest.h>

#include "support/fakeserver_process.h"

namespace testsupport {

class FakeServerTest : public ::testing::Test {
 public:  // what the tests call
  static void SetUpTestSuite() { sharedServer = new FakeServerProcess(FAKESERVER_BIN); }
  static void TearDownTestSuite() {
    delete sharedServer;
    sharedServer = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(sharedServer->Ok()) << sharedServer->Error();
    ASSERT_TRUE(sharedServer->Reset());
  }
  [[nodiscard]] static FakeServerProcess& Server() { return *sharedServer; }

 private:
  static inline FakeServerProcess* sharedServer = nullptr;
};

}  // namespace testsupport
