#include "platform/runtime/program.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.h"

namespace platform::runtime {
namespace {

using namespace std::chrono_literals;

struct Note {
  std::string Text;
};

Cmd note(std::string text, std::chrono::milliseconds delay = 0ms) {
  return [text, delay]() -> Msg {
    std::this_thread::sleep_for(delay);
    return Note{text};
  };
}

// Polls until the condition holds; false when the deadline passed first. The drivers below only expect it, so
// the program is always told to quit in the end.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = 5s) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Logs every message it is given as text; quits on the key "q" or the note "quit".
class FakeModel : public Model {
 public:
  Cmd init;
  std::function<Cmd(const Msg&)> onUpdate;
  std::vector<std::string> log;
  std::vector<size_t> updatesAtView;  // how many updates each frame had seen
  std::string view = "frame";
  std::atomic<std::size_t> updates{0};  // read by the driving thread while the program runs
  std::atomic<std::size_t> views{0};    // likewise

  Cmd Init() override { return init; }
  Cmd Update(const Msg& msg) override {
    ++updates;
    if (const auto* k = As<KeyMsg>(msg)) {
      log.push_back("key:" + k->Text);
      if (k->Text == "q") return Quit();
    } else if (const auto* p = As<PasteMsg>(msg)) {
      log.push_back("paste:" + p->Text);
    } else if (const auto* w = As<WindowSizeMsg>(msg)) {
      log.push_back("size:" + std::to_string(w->Width) + "x" + std::to_string(w->Height));
    } else if (const auto* n = As<Note>(msg)) {
      log.push_back(n->Text);
      if (n->Text == "quit") return Quit();
    }
    if (onUpdate) return onUpdate(msg);
    return {};
  }
  std::string View() override {
    updatesAtView.push_back(log.size());
    ++views;
    return view;
  }

  [[nodiscard]] std::vector<std::string> Notes() const {
    std::vector<std::string> out;
    for (const auto& l : log) {
      if (!l.starts_with("key:") && !l.starts_with("size:") && !l.starts_with("paste:")) out.push_back(l);
    }
    return out;
  }
};

// The program runs on a pseudo-terminal; a thread collects everything it writes.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize ws{};
    ws.ws_col = 40;
    ws.ws_row = 10;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
    readerThread = std::thread([this] {
      char buf[4096];
      for (;;) {
        pollfd p{master, POLLIN, 0};
        int r = poll(&p, 1, 20);
        if (r > 0) {
          ssize_t n = ::read(master, buf, sizeof buf);
          if (n <= 0) break;
          std::lock_guard lock(mu);
          outputText.append(buf, static_cast<size_t>(n));
        } else if (stop) {
          break;
        }
      }
    });
  }
  void TearDown() override {
    stop = true;
    readerThread.join();
    ::close(master);
    ::close(slave);
  }

  std::expected<void, std::string> run(FakeModel& m, const std::function<void(Program&)>& drive = {},
                                       std::function<void()> onQuit = {}) {
    Program p(m,
              {.InputFd = slave, .OutputFd = slave, .AltScreen = true, .OnInterrupt = {}, .OnQuit = std::move(onQuit)});
    std::thread driver;
    if (drive) driver = std::thread([&] { drive(p); });
    auto r = p.Run();
    if (driver.joinable()) driver.join();
    // The reader collects what the program wrote last: leaving the alternate screen.
    EXPECT_TRUE(waitUntil([&] { return output().ends_with("\x1b[?1049l"); })) << output();
    return r;
  }

  void type(std::string_view bytes) { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

  std::string output() {
    std::lock_guard lock(mu);
    return outputText;
  }
  // Waits for the first frame, drawn once the terminal is set up and keys are read.
  bool firstFrame() {
    return waitUntil([&] { return output().find("frame") != std::string::npos; });
  }

  int master = -1;
  int slave = -1;
  std::thread readerThread;
  std::atomic<bool> stop{false};
  std::mutex mu;
  std::string outputText;
};

TEST_F(ProgramTest, SizeFirstThenKeysAndPasteAndQuitRestoresTheTerminal) {
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  FakeModel m;
  auto r = run(m, [&](Program&) {
    EXPECT_TRUE(firstFrame());
    type("a\x1b[1;5D\x1b[200~y q\x1b[201~\x03");
    EXPECT_TRUE(waitUntil([&] { return m.updates == 5; }));  // the size and the four keys before it
    type("q");
  });
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(m.log,
            (std::vector<std::string>{"size:40x10", "key:a", "key:ctrl+left", "paste:y q", "key:ctrl+c", "key:q"}));
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  std::string out = output();
  EXPECT_TRUE(out.starts_with("\x1b[?1049h")) << out;
  EXPECT_TRUE(out.ends_with("\x1b[?1049l")) << out;
  EXPECT_NE(out.find("frame"), std::string::npos);
}

TEST_F(ProgramTest, BatchRunsConcurrentlySequenceInOrder) {
  FakeModel m;
  m.init = Batch({note("slow batch", 300ms), note("fast batch"),
                  Sequence({note("seq 1", 60ms), note("seq 2"), note("seq 3", 10ms)}), note("quit", 500ms)});
  auto r = run(m);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(m.Notes(), (std::vector<std::string>{"fast batch", "seq 1", "seq 2", "seq 3", "slow batch", "quit"}));
}

TEST_F(ProgramTest, TicksFireInDeadlineOrderWithTheirTime) {
  FakeModel m;
  auto start = Clock::now();
  std::vector<Clock::time_point> fired;
  auto tick = [&](std::chrono::milliseconds d, std::string name) {
    return Tick(d, [name, &fired](Clock::time_point t) -> Msg {
      fired.push_back(t);  // the timer thread is the only writer
      return Note{name};
    });
  };
  m.init = Batch({tick(90ms, "t90"), tick(30ms, "t30"), tick(60ms, "t60"), tick(0ms, "t0"), tick(150ms, "quit")});
  auto r = run(m);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(m.Notes(), (std::vector<std::string>{"t0", "t30", "t60", "t90", "quit"}));
  ASSERT_EQ(fired.size(), 5u);
  EXPECT_GE(fired[2] - start, 60ms);  // t60 fired no earlier than asked
}

TEST_F(ProgramTest, SendFromAnotherThreadAndMessagesQueuedBeforeRunAreDrainedIntoOneFrame) {
  FakeModel m;
  Program p(m, {.InputFd = slave, .OutputFd = slave, .AltScreen = true, .OnInterrupt = {}, .OnQuit = {}});
  for (int i = 0; i < 50; ++i) p.Send(Note{"early"});
  std::thread sender([&] {
    EXPECT_TRUE(firstFrame());
    p.Send(Note{"late"});
    p.Send(Note{"quit"});
  });
  auto r = p.Run();
  sender.join();
  ASSERT_TRUE(r.has_value()) << r.error();
  ASSERT_FALSE(m.updatesAtView.empty());
  EXPECT_EQ(m.updatesAtView.front(), 51u) << "the size and all 50 queued Notes come before the first frame";
  EXPECT_EQ(m.log.back(), "quit");
  EXPECT_EQ(m.log[m.log.size() - 2], "late");
}

// The program writes in order, so a frame that changes the view marks the end of all it wrote before:
// between the first frame and that one, neither the idle time nor a message that leaves the view as
// it was may have written anything.
TEST_F(ProgramTest, NothingIsWrittenWhileIdleOrWhenTheViewStaysTheSame) {
  FakeModel m;
  m.onUpdate = [&m](const Msg& msg) -> Cmd {
    if (const auto* n = As<Note>(msg); n != nullptr && n->Text == "change") m.view = "CHANGED";
    return {};
  };
  std::string afterFirstFrame, afterChange;
  auto r = run(m, [&](Program& p) {
    EXPECT_TRUE(waitUntil([&] { return output().find("\x1b[?2026l") != std::string::npos; }));  // the frame ended
    afterFirstFrame = output();
    const std::size_t viewsBefore = m.views;
    p.Send(Note{"no visible change"});
    EXPECT_TRUE(waitUntil([&] { return m.views > viewsBefore; }));  // its frame was made, on its own
    p.Send(Note{"change"});
    EXPECT_TRUE(waitUntil([&] { return output().find("CHANGED") != std::string::npos; }));
    afterChange = output();
    p.Send(Note{"quit"});
  });
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_NE(afterFirstFrame.find("frame"), std::string::npos);
  ASSERT_TRUE(afterChange.starts_with(afterFirstFrame)) << afterChange;
  const std::string written = afterChange.substr(afterFirstFrame.size());
  EXPECT_TRUE(written.starts_with("\x1b[?2026h")) << written;
  EXPECT_EQ(written.find("\x1b[?2026h", 1), std::string::npos) << "one frame only: " << written;
}

// A timer to set or commands to start (what a key in a text field asks for its cursor) leave the model as it was:
// no frame is made for them.
TEST_F(ProgramTest, MessagesTheLoopHandlesItselfMakeNoFrame) {
  FakeModel m;
  std::size_t viewsBefore = 0;
  std::size_t viewsAfterOwn = 0;
  auto r = run(m, [&](Program& p) {
    EXPECT_TRUE(waitUntil([&] { return output().find("\x1b[?2026l") != std::string::npos; }));
    viewsBefore = m.views;
    p.Send(TickRequestMsg{1h, [](Clock::time_point) -> Msg { return Note{"late"}; }});
    p.Send(BatchMsg{});
    std::this_thread::sleep_for(100ms);
    viewsAfterOwn = m.views;
    p.Send(Note{"seen"});
    EXPECT_TRUE(waitUntil([&] { return m.views > viewsAfterOwn; }));
    p.Send(Note{"quit"});
  });
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(viewsAfterOwn, viewsBefore);
}

// A message the model says changes nothing it draws (a hidden spinner's turn) makes no frame and writes nothing;
// a later "false" in the same Update, or another message of the same burst, still draws.
TEST_F(ProgramTest, AMessageThatLeavesTheViewAsItWasMakesNoFrame) {
  FakeModel m;
  m.onUpdate = [&m](const Msg& msg) -> Cmd {
    const auto* n = As<Note>(msg);
    if (n == nullptr) return {};
    if (n->Text.starts_with("hidden")) LeavesViewUnchanged();
    if (n->Text == "hidden, then shown") {
      m.view = "SHOWN";
      LeavesViewUnchanged(false);
    }
    if (n->Text == "change") m.view = "CHANGED";
    return {};
  };
  std::size_t viewsBefore = 0;
  std::size_t viewsAfterHidden = 0;
  std::string afterFirstFrame, afterHidden;
  auto r = run(m, [&](Program& p) {
    EXPECT_TRUE(waitUntil([&] { return output().find("\x1b[?2026l") != std::string::npos; }));
    viewsBefore = m.views;
    afterFirstFrame = output();
    for (int i = 0; i < 5; ++i) p.Send(Note{"hidden turn"});
    EXPECT_TRUE(waitUntil([&] { return m.updates >= 5; }));
    std::this_thread::sleep_for(100ms);
    viewsAfterHidden = m.views;
    afterHidden = output();
    p.Send(Note{"hidden, then shown"});
    EXPECT_TRUE(waitUntil([&] { return output().find("SHOWN") != std::string::npos; }));
    p.Send(Note{"hidden turn"});
    p.Send(Note{"change"});
    EXPECT_TRUE(waitUntil([&] { return output().find("CHANGED") != std::string::npos; }));
    p.Send(Note{"quit"});
  });
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(viewsAfterHidden, viewsBefore);
  EXPECT_EQ(afterHidden, afterFirstFrame);
}

TEST_F(ProgramTest, RawOutputGoesBetweenFramesAndClearRepaints) {
  FakeModel m;
  m.onUpdate = [&](const Msg& msg) -> Cmd {
    const auto* n = As<Note>(msg);
    if (n == nullptr) return {};
    if (n->Text == "bell") {
      m.view = "changed";
      return WriteRaw("\a");
    }
    if (n->Text == "clear") return ClearScreen();
    return {};
  };
  std::string beforeClear;
  auto r = run(m, [&](Program& p) {
    EXPECT_TRUE(firstFrame());
    p.Send(Note{"bell"});
    // The bell comes from a command on a worker: under load the changed frame can be written before it.
    EXPECT_TRUE(waitUntil([&] {
      const std::string now = output();
      return now.find("changed") != std::string::npos && now.find('\a') != std::string::npos;
    }));
    beforeClear = output();
    p.Send(Note{"clear"});
    EXPECT_TRUE(waitUntil([&] {
      const std::string after = output().substr(beforeClear.size());
      return after.find("\x1b[2J") != std::string::npos && after.find("changed") != std::string::npos;
    }));
    p.Send(Note{"quit"});
  });
  ASSERT_TRUE(r.has_value()) << r.error();
  size_t bell = beforeClear.find('\a');
  ASSERT_NE(bell, std::string::npos);
  // No frame is open where the bell sits.
  std::string upToBell = beforeClear.substr(0, bell);
  EXPECT_LT(upToBell.rfind("\x1b[?2026h"), upToBell.rfind("\x1b[?2026l"));
  EXPECT_NE(beforeClear.find("changed"), std::string::npos);
  std::string afterClear = output().substr(beforeClear.size());
  EXPECT_NE(afterClear.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(afterClear.find("changed"), std::string::npos);
}

TEST_F(ProgramTest, ResizeSendsTheNewSizeAndRepaints) {
  FakeModel m;
  std::string beforeResize;
  auto r = run(m, [&](Program& p) {
    EXPECT_TRUE(firstFrame());
    beforeResize = output();
    winsize ws{};
    ws.ws_col = 60;
    ws.ws_row = 20;
    ioctl(master, TIOCSWINSZ, &ws);
    kill(getpid(), SIGWINCH);
    EXPECT_TRUE(waitUntil([&] {
      const std::string after = output().substr(beforeResize.size());
      return after.find("\x1b[2J") != std::string::npos && after.find("frame") != std::string::npos;
    }));
    p.Send(Note{"quit"});
  });
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(m.log.front(), "size:40x10");
  EXPECT_NE(std::find(m.log.begin(), m.log.end(), "size:60x20"), m.log.end());
  std::string after = output().substr(beforeResize.size());
  EXPECT_NE(after.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(after.find("frame"), std::string::npos);
}

TEST_F(ProgramTest, QuitDoesNotWaitForASlowCommand) {
  FakeModel m;
  m.init = Batch({note("never seen", 3000ms), note("quit", 20ms)});
  auto start = std::chrono::steady_clock::now();
  auto r = run(m);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
  EXPECT_EQ(m.Notes(), std::vector<std::string>{"quit"});
}

// Installing an update must never be cut short: a quit waits for work made by MustFinish, tells the
// model so that the screen can say it, keeps drawing meanwhile, and ends as soon as the work has.
TEST_F(ProgramTest, QuitWaitsForMustFinishWorkAndSaysSo) {
  std::atomic<bool> installed{false};
  std::atomic<bool> lateStarted{false};
  auto install = [&](std::string name) -> Cmd {
    return [&installed, name] {
      std::this_thread::sleep_for(400ms);
      installed = true;
      return Msg(Note{name});
    };
  };
  FakeModel m;
  m.onUpdate = [&](const Msg& msg) -> Cmd {
    if (As<QuitWaitMsg>(msg) == nullptr) return {};
    m.log.emplace_back("waiting");
    m.view = "QUITTING SOON";  // no cell in common with "frame", so the whole text is drawn
    // Work of this kind asked for once the quit has begun never starts.
    return MustFinish([&lateStarted] {
      lateStarted = true;
      return Msg{};
    });
  };

  for (bool inSequence : {false, true}) {
    SCOPED_TRACE(inSequence ? "in a sequence" : "on its own");
    installed = false;
    m.log.clear();
    m.view = "frame";
    Cmd work = MustFinish(install("installed"));
    m.init = Batch({inSequence ? Sequence({note("first"), work}) : work, note("quit", 100ms)});
    auto r = run(m);
    ASSERT_TRUE(r.has_value()) << r.error();
    EXPECT_TRUE(installed.load());
    auto notes = m.Notes();
    std::erase(notes, "first");
    EXPECT_EQ(notes, (std::vector<std::string>{"quit", "waiting", "installed"}));
  }
  EXPECT_FALSE(lateStarted.load());
  EXPECT_NE(output().find("QUITTING SOON"), std::string::npos);
}

// A quit asked for by the model (not the ctrl+c hook) lets work go through OnQuit as it begins, so a
// command blocked until then ends before the program does; must-finish work is still waited for.
TEST_F(ProgramTest, AnyQuitLetsWorkGoAndStillWaitsForMustFinishWork) {
  std::atomic<bool> letGo{false};
  std::atomic<bool> blockedEnded{false};
  std::atomic<bool> installed{false};
  std::atomic<int> calls{0};
  FakeModel m;
  Cmd blocked = [&]() -> Msg {
    // Bounded, so that a failing run leaves no thread behind for long.
    waitUntil([&] { return letGo.load(); }, 10s);
    blockedEnded = letGo.load();
    return Note{"let go"};
  };
  Cmd install = MustFinish([&]() -> Msg {
    // Let go only as the loop ended would be too late: the quit waits for this first.
    waitUntil([&] { return letGo.load(); }, 10s);
    std::this_thread::sleep_for(100ms);
    installed = letGo.load();
    return Note{"installed"};
  });
  m.init = Batch({blocked, install, note("quit", 50ms)});
  auto r = run(m, {}, [&] {
    ++calls;
    letGo = true;
  });
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_TRUE(installed.load()) << "the quit did not wait for must-finish work, or let nothing go as it began";
  EXPECT_TRUE(waitUntil([&] { return blockedEnded.load(); })) << "the blocked command was never let go";
  EXPECT_GE(calls.load(), 1);
}

TEST_F(ProgramTest, ExceptionsOnTheRuntimesThreadsAreLoggedAndTheProgramGoesOn) {
  std::vector<std::string> lines;
  std::mutex linesMu;
  platform::log::SetSink([&](std::string_view line) {
    // Without the date stamp and the line break.
    line = line.substr(std::min(line.size(), line.find("runtime:")));
    if (line.ends_with('\n')) line.remove_suffix(1);
    std::lock_guard lock(linesMu);
    lines.emplace_back(line);
  });
  auto throwing = [](int i) -> Cmd {
    return [i]() -> Msg {
      if (i == 0) throw 42;
      throw std::runtime_error("command " + std::to_string(i));
    };
  };
  FakeModel m;
  // More failing commands than there are workers: every worker must survive its failure.
  std::vector<Cmd> cmds;
  for (int i = 0; i < 6; ++i) cmds.push_back(throwing(i));
  cmds.push_back(Tick(10ms, [](Clock::time_point) -> Msg { throw std::runtime_error("timer"); }));
  cmds.push_back(Sequence({throwing(7), note("not reached")}));
  // Failed must-finish work still lets the quit end.
  cmds.push_back(MustFinish(throwing(8)));
  cmds.push_back(note("still running", 150ms));
  cmds.push_back(Tick(200ms, [](Clock::time_point) -> Msg { return Note{"quit"}; }));
  m.init = Batch(cmds);
  auto r = run(m);
  platform::log::SetSink({});
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(m.Notes(), (std::vector<std::string>{"still running", "quit"}));
  std::lock_guard lock(linesMu);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "runtime: a command failed: an unknown exception",
                       "runtime: a command failed: command 1",
                       "runtime: a command failed: command 2",
                       "runtime: a command failed: command 3",
                       "runtime: a command failed: command 4",
                       "runtime: a command failed: command 5",
                       "runtime: a command failed: command 7",
                       "runtime: a command failed: command 8",
                       "runtime: a timer failed: timer",
                   }));
}

}  // namespace
}  // namespace platform::runtime
