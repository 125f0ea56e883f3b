#include "platform/clipboard/clipboard.h"

#include <gtest/gtest.h>

#include <chrono>

namespace platform::clipboard {
namespace {

using namespace std::chrono_literals;

std::string Tool(std::string_view name) {
  auto p = FindTool(name);
  if (!p) ADD_FAILURE() << name << " not found";
  return p.value_or("/nonexistent");
}

TEST(ClipboardTest, FindsToolsByAbsolutePathOnly) {
  auto sh = FindTool("sh");
  ASSERT_TRUE(sh);
  EXPECT_EQ(sh->front(), '/');
  EXPECT_FALSE(FindTool("kestrune-no-such-tool"));
  EXPECT_FALSE(FindTool("../bin/sh") && FindTool("../bin/sh")->find("..") == std::string::npos);
}

TEST(ClipboardTest, ReturnsOutputOfASuccessfulTool) {
  EXPECT_EQ(RunTool(Tool("printf"), {"a b;$(x)"}), "a b;$(x)");  // no shell between us and the tool
  EXPECT_EQ(RunTool(Tool("printf"), {""}), "");
}

TEST(ClipboardTest, FailuresGiveNothing) {
  EXPECT_FALSE(RunTool(Tool("false"), {}));
  EXPECT_FALSE(RunTool("/nonexistent/wl-paste", {}));
  EXPECT_FALSE(RunTool(Tool("head"), {"-c", "2000", "/dev/zero"}, {.MaxBytes = 1000, .Timeout = 2s}));
  EXPECT_EQ(RunTool(Tool("head"), {"-c", "1000", "/dev/zero"}, {.MaxBytes = 1000, .Timeout = 2s})->size(), 1000u);
}

TEST(ClipboardTest, SlowToolsAreKilledAtTheDeadline) {
  struct Case {
    const char* script;
  };
  for (const char* script : {"sleep 5", "exec >&-; sleep 5", "printf x; sleep 5"}) {
    SCOPED_TRACE(script);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunTool(Tool("sh"), {"-c", script}, {.MaxBytes = 100, .Timeout = 200ms}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  }
}

}  // namespace
}  // namespace platform::clipboard
