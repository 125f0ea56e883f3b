#include "platform/process/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace process = platform::process;

namespace {

TEST(Process, ExecutablePathIsThisTestProgram) {
  auto path = process::ExecutablePath();
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(path->front(), '/');
  EXPECT_EQ(std::filesystem::path(*path).filename(), "platform_unit_test");
  EXPECT_TRUE(std::filesystem::equivalent(*path, "/proc/self/exe"));
}

TEST(Process, ExecReplacesTheProcessOrReportsWhyNot) {
  EXPECT_NE(process::Exec("/nonexistent/program", {"program"}).find("/nonexistent/program"), std::string::npos);

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    process::Exec("/bin/sh", {"sh", "-c", "exit 7"});
    ::_exit(99);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
