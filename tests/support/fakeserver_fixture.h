#pragma once

// A fixture base for tests against the fake game server: one server for each test suite, reset to its
// starting world before every test. The test program defines FAKESERVER_BIN. A fixture's own SetUp
// calls FakeServerTest::SetUp first and stops when it failed.
#include <gtest/gtest.h>

#include "support/fakeserver_process.h"

namespace testsupport {

class FakeServerTest : public ::testing::Test {
 public:  // what the tests call
  static void SetUpTestSuite() { server_ = new FakeServerProcess(FAKESERVER_BIN); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(server_->Ok()) << server_->Error();
    ASSERT_TRUE(server_->Reset());
  }
  [[nodiscard]] static FakeServerProcess& Server() { return *server_; }

 private:
  static inline FakeServerProcess* server_ = nullptr;
};

}  // namespace testsupport
