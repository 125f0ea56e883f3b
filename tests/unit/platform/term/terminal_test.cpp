/*
 * Tests SetupTerminal, RestoreTerminal, TeardownTerminal, WindowSize and the resize notice fd
 * against a pseudo-terminal opened fresh for each test. Setup puts the terminal into raw mode and
 * writes mode sequences, which the test reads back from the master side. A restore writes Restore,
 * puts the saved termios flags back and writes nothing on a second call. Exits by signal, abort or
 * fatal log line run in a forked child whose terminal is the pty. The parent checks the child's
 * wait status and looks for Restore in the output.
 */
#include "platform/term/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/log/log.h"

namespace platform::term {
namespace {

// These are the sequences a restore must write. Tests search for them with find, since other
// output may come before them.
constexpr std::string_view Restore = "\x1b[?2004l\x1b[?25h\x1b[?1049l";

// A pseudo-terminal standing in for the player's terminal; the test reads what the program writes.
class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize ws{};
    ws.ws_col = 100;
    ws.ws_row = 30;
    // The pty is 100 columns by 30 rows, which WindowSizeOfTheTerminal reads back.
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  }
  void TearDown() override {
    ::close(master);
    if (slave >= 0) ::close(slave);
  }

  // readOutput waits up to timeoutMs for the first data, then only 50 ms between later chunks. It
  // returns once the pty falls quiet or a read fails.
  std::string readOutput(int timeoutMs = 200) {
    std::string out;
    char buf[4096];
    pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) > 0) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
      timeoutMs = 50;
    }
    return out;
  }

  // Runs body in a child whose terminal is the pty; returns its wait status.
  template <typename F>
  int inChild(F body) {
    // The child sets up the terminal itself and exits with 99 if setup fails, so a failed setup
    // shows as exit status 99.
    pid_t pid = fork();
    if (pid == 0) {
      auto r = SetupTerminal({slave, slave, true});
      if (!r) _exit(99);
      body();
      _exit(0);
    }
    int status = 0;
    // The parent drains the master for up to 2 s before reaping the child, then reads once more
    // for anything written late.
    output = readOutput(2000);
    waitpid(pid, &status, 0);
    output += readOutput(50);
    return status;
  }

  int master = -1;
  int slave = -1;
  std::string output;
};

TEST_F(PtyTest, SetupEntersProgramModeAndRestoreUndoesItOnce) {
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  ASSERT_TRUE(SetupTerminal({slave, slave, true}).has_value());
  // A second setup is refused.
  EXPECT_FALSE(SetupTerminal({slave, slave, true}).has_value()) << "a second setup must be refused";

  termios raw{};
  ASSERT_EQ(tcgetattr(slave, &raw), 0);
  // Raw mode turns off canonical input, echo and signal generation.
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  // Setup writes exactly these three sequences, in this order.
  EXPECT_EQ(readOutput(), "\x1b[?1049h\x1b[?2004h\x1b[?25l");

  RestoreTerminal();
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  // Only lflag and iflag are compared with the state saved before setup.
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  std::string restored = readOutput();
  EXPECT_NE(restored.find(Restore), std::string::npos) << restored;

  RestoreTerminal();
  EXPECT_EQ(readOutput(100), "") << "restoring twice writes nothing";
  TeardownTerminal();
}

TEST_F(PtyTest, WithoutAlternateScreenLeavesItAlone) {
  ASSERT_TRUE(SetupTerminal({slave, slave, false}).has_value());
  std::string entered = readOutput();
  TeardownTerminal();
  std::string restored = readOutput();
  EXPECT_EQ(entered.find("1049"), std::string::npos);
  EXPECT_EQ(restored.find("1049"), std::string::npos);
  // Even without the alternate screen, teardown shows the cursor again.
  EXPECT_NE(restored.find("\x1b[?25h"), std::string::npos);
}

TEST_F(PtyTest, RestoreWithoutSetupDoesNothing) {
  RestoreTerminal();
  EXPECT_EQ(readOutput(100), "");
}

TEST_F(PtyTest, WindowSizeOfTheTerminal) {
  auto size = WindowSize(slave);
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->Width, 100);
  EXPECT_EQ(size->Height, 30);
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  // A pipe has no window size, so WindowSize returns no value.
  EXPECT_FALSE(WindowSize(p[0]).has_value());
  ::close(p[0]);
  ::close(p[1]);
}

TEST_F(PtyTest, ResizeSignalIsNoticed) {
  ASSERT_TRUE(SetupTerminal({slave, slave, true}).has_value());
  ASSERT_GE(ResizeNoticeFd(), 0);
  // A SIGWINCH sent to this process must make the notice fd readable within a second.
  kill(getpid(), SIGWINCH);
  pollfd p{ResizeNoticeFd(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 1000), 1);
  DrainResizeNotices();
  // Draining empties the fd, so a poll with a zero timeout sees nothing.
  EXPECT_EQ(poll(&p, 1, 0), 0);
  TeardownTerminal();
}

// Every way out restores the terminal and ends with the status the way out calls for.
TEST_F(PtyTest, TerminatingSignalRestoresAndEndsBySignal) {
  // Each signal must end the child by that same signal, after the restore sequences are written.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    int status = inChild([sig] {
      kill(getpid(), sig);
      pause();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_NE(output.find(Restore), std::string::npos);
  }
}

TEST_F(PtyTest, CrashSignalRestoresAndIsRaisedAgain) {
  // abort raises SIGABRT. The child must still die by SIGABRT, with the restore written first.
  int status = inChild([] { std::abort(); });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_NE(output.find(Restore), std::string::npos);
}

TEST_F(PtyTest, FatalLogLineRestoresFirst) {
  // Fatal ends the child with exit status 1 after restoring the terminal.
  int status = inChild([] { platform::log::Fatal("boom"); });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(output.find(Restore), std::string::npos);
}

}  // namespace
}  // namespace platform::term
