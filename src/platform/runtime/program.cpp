#include "platform/runtime/program.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <queue>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/runtime/renderer.h"
#include "platform/term/keydecoder.h"
#include "platform/term/terminal.h"

namespace platform::runtime {

struct Program::Shared {
  std::mutex mu;
  std::condition_variable cv;
  std::deque<Msg> queue;
  bool closed = false;

  void Post(Msg msg) {
    if (!msg.has_value()) return;
    {
      std::lock_guard lock(mu);
      if (closed) return;
      queue.push_back(std::move(msg));
    }
    cv.notify_one();
  }
};

namespace {

using Shared = Program::Shared;
constexpr int Workers = 4;
// How long quitting waits for commands still running before leaving them behind.
constexpr auto WorkerGrace = std::chrono::milliseconds(200);
// Rounds of newly queued messages handled before a frame is drawn anyway.
constexpr int MaxDrainRounds = 16;

// Work on the runtime's own threads never ends the process with an escaped exception: it becomes a
// logged error and the thread goes on.
template <typename F>
void contained(std::string_view what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    platform::log::Printf("runtime: {} failed: {}", what, e.what());
  } catch (...) {
    platform::log::Printf("runtime: {} failed: an unknown exception", what);
  }
}

// Workers are detached and hold their state through a shared pointer: a command blocked in a slow
// request must not keep the program from quitting. Work made by MustFinish is the exception: it is
// counted from the moment it is queued, and quitting waits for it.
class WorkerPool {
 public:
  struct State {
    std::mutex mu;
    std::condition_variable cv;
    std::condition_variable done;
    struct Task {
      std::function<void()> Fn;
      bool Must = false;
    };
    std::deque<Task> tasks;
    bool stop = false;
    bool closing = false;  // quitting has begun: no new must-finish work starts
    int alive = 0;
    int must = 0;  // must-finish work queued or running
    // Called after a piece of must-finish work has ended, so that a waiting quit looks again.
    std::function<void()> onMustEnd;

    // Counts must-finish work that a worker runs in place; false once quitting has begun.
    bool BeginMust() {
      std::lock_guard lock(mu);
      if (closing) return false;
      ++must;
      return true;
    }
    void EndMust() {
      {
        std::lock_guard lock(mu);
        --must;
        done.notify_all();
      }
      if (onMustEnd) onMustEnd();
    }
  };

  WorkerPool(int n, std::function<void()> onMustEnd) : st_(std::make_shared<State>()) {
    st_->alive = n;
    st_->onMustEnd = std::move(onMustEnd);
    for (int i = 0; i < n; ++i) std::thread([st = st_] { work(*st); }).detach();
  }

  void Submit(std::function<void()> task, bool must = false) {
    {
      std::lock_guard lock(st_->mu);
      if (st_->stop || (must && st_->closing)) return;
      if (must) ++st_->must;
      st_->tasks.push_back({std::move(task), must});
    }
    st_->cv.notify_one();
  }

  // Begins quitting; true when no must-finish work is queued or running, so the loop may end now.
  bool Close() {
    std::lock_guard lock(st_->mu);
    st_->closing = true;
    return st_->must == 0;
  }

  [[nodiscard]] const std::shared_ptr<State>& Shared() const { return st_; }

  void Stop() {
    std::unique_lock lock(st_->mu);
    st_->stop = true;
    st_->closing = true;
    // Queued work never started, so dropping it cuts nothing short; running must-finish work is waited
    // for however long it takes, everything else only for the grace period.
    for (const auto& t : st_->tasks) st_->must -= t.Must ? 1 : 0;
    st_->tasks.clear();
    st_->cv.notify_all();
    st_->done.wait(lock, [&] { return st_->must == 0; });
    st_->done.wait_for(lock, WorkerGrace, [&] { return st_->alive == 0; });
  }

 private:
  static void work(State& st) {
    std::unique_lock lock(st.mu);
    for (;;) {
      st.cv.wait(lock, [&] { return st.stop || !st.tasks.empty(); });
      if (st.stop) break;
      auto task = std::move(st.tasks.front());
      st.tasks.pop_front();
      lock.unlock();
      contained("a command", task.Fn);
      task.Fn = nullptr;  // captured state is released off the lock
      if (task.Must) st.EndMust();
      lock.lock();
    }
    --st.alive;
    st.done.notify_all();
  }

  std::shared_ptr<State> st_;
};

// One thread for every timer of the program.
class TimerThread {
 public:
  explicit TimerThread(std::shared_ptr<Shared> shared) : shared_(std::move(shared)), thread_([this] { run(); }) {}
  ~TimerThread() { Stop(); }

  void Add(Clock::duration delay, std::function<Msg(Clock::time_point)> fn) {
    if (!fn) return;
    auto at = std::chrono::steady_clock::now() + std::max(delay, Clock::duration::zero());
    {
      std::lock_guard lock(mu_);
      heap_.push(Entry{at, seq_++, std::move(fn)});
    }
    cv_.notify_one();
  }

  void Stop() {
    {
      std::lock_guard lock(mu_);
      stop_ = true;
    }
    cv_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

 private:
  struct Entry {
    std::chrono::steady_clock::time_point At;
    std::uint64_t Seq;
    std::function<Msg(Clock::time_point)> Fn;
    // Earliest first; timers due at the same moment fire in the order they were set.
    bool operator>(const Entry& o) const { return At != o.At ? At > o.At : Seq > o.Seq; }
  };

  void run() {
    std::unique_lock lock(mu_);
    while (!stop_) {
      if (heap_.empty()) {
        cv_.wait(lock);
        continue;
      }
      // A copy: Add may move the entries while this thread waits.
      auto next = heap_.top().At;
      if (std::chrono::steady_clock::now() < next) {
        cv_.wait_until(lock, next);
        continue;
      }
      auto fn = heap_.top().Fn;
      heap_.pop();
      lock.unlock();
      contained("a timer", [&] { shared_->Post(fn(Clock::now())); });
      lock.lock();
    }
  }

  std::shared_ptr<Shared> shared_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap_;
  std::uint64_t seq_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

term::Size currentSize(int in, int out) {
  if (auto s = term::WindowSize(out)) return *s;
  if (auto s = term::WindowSize(in)) return *s;
  return {80, 24};
}

Msg toMsg(term::Input in) {
  if (in.Type == term::Input::Kind::Paste) return PasteMsg{std::move(in.Text)};
  return KeyMsg{std::move(in.Text), std::move(in.Runes), in.Alt, false};
}

// Reads keys and resize notices until woken through wakeFd.
void inputLoop(int in, int out, int wakeFd, const std::shared_ptr<Shared>& shared,
               const std::function<void()>& onInterrupt) {
  term::KeyDecoder decoder;
  std::vector<term::Input> inputs;
  bool inputOpen = true;
  char buf[4096];
  for (;;) {
    int timeout = -1;
    if (auto deadline = decoder.Deadline()) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      timeout = static_cast<int>(std::max<std::int64_t>(0, left.count()));
    }
    pollfd fds[3] = {{inputOpen ? in : -1, POLLIN, 0}, {term::ResizeNoticeFd(), POLLIN, 0}, {wakeFd, POLLIN, 0}};
    int r = poll(fds, 3, timeout);
    if (r < 0) {
      if (errno == EINTR) continue;
      platform::log::Printf("runtime: poll failed: {}", std::strerror(errno));
      return;
    }
    if (fds[2].revents != 0) return;
    if ((fds[1].revents & POLLIN) != 0) {
      term::DrainResizeNotices();
      term::Size s = currentSize(in, out);
      shared->Post(WindowSizeMsg{s.Width, s.Height});
    }
    if (fds[0].revents != 0) {
      ssize_t n = ::read(in, buf, sizeof buf);
      if (n > 0) {
        decoder.Feed(std::string_view(buf, static_cast<std::size_t>(n)), std::chrono::steady_clock::now(), inputs);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        inputOpen = false;  // no more keys; resizes and quitting still work
      }
    }
    decoder.Expire(std::chrono::steady_clock::now(), inputs);
    for (auto& i : inputs) {
      if (onInterrupt && i.Type != term::Input::Kind::Paste && i.Text == "ctrl+c") onInterrupt();
      shared->Post(toMsg(std::move(i)));
    }
    inputs.clear();
  }
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, -1);
      continue;
    }
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Runs a sequence's commands one after another on one worker; a nested batch runs in order too,
// since waiting on other workers from a worker could starve the pool.
void runSequence(const std::vector<Cmd>& cmds, const std::shared_ptr<Shared>& shared, WorkerPool::State& pool) {
  for (const Cmd& cmd : cmds) {
    if (!cmd) continue;
    Msg msg = cmd();
    if (const auto* seq = As<SequenceMsg>(msg)) {
      runSequence(seq->Cmds, shared, pool);
    } else if (const auto* batch = As<BatchMsg>(msg)) {
      runSequence(batch->Cmds, shared, pool);
    } else if (const auto* must = As<MustFinishMsg>(msg)) {
      if (!must->Inner || !pool.BeginMust()) continue;
      struct End {
        WorkerPool::State& pool;
        ~End() { pool.EndMust(); }
      } end{pool};
      runSequence({must->Inner}, shared, pool);
    } else {
      shared->Post(std::move(msg));
    }
  }
}

// Posted after must-finish work has ended: a quit that waits for it looks again.
struct MustEndedMsg {};

// Set by the model while the loop hands it a message (the loop's thread only).
thread_local bool viewUnchanged = false;

}  // namespace

void LeavesViewUnchanged(bool unchanged) {
  viewUnchanged = unchanged;
}

bool ViewLeftUnchanged() {
  return viewUnchanged;
}

Program::Program(Model& model, ProgramOptions options)
    : model_(model), options_(options), shared_(std::make_shared<Shared>()) {}

Program::~Program() {
  std::lock_guard lock(shared_->mu);
  shared_->closed = true;
}

void Program::Send(Msg msg) {
  shared_->Post(std::move(msg));
}

std::expected<void, std::string> Program::Run() {
  const int in = options_.InputFd;
  const int out = options_.OutputFd;
  {
    std::lock_guard lock(shared_->mu);
    if (shared_->closed) return std::unexpected("the program has already run");
  }
  int wake[2];
  if (pipe2(wake, O_CLOEXEC) != 0) return std::unexpected(std::string("pipe: ") + std::strerror(errno));
  if (auto setup = term::SetupTerminal({in, out, options_.AltScreen}); !setup) {
    ::close(wake[0]);
    ::close(wake[1]);
    return std::unexpected(setup.error());
  }

  term::Size size = currentSize(in, out);
  {
    std::lock_guard lock(shared_->mu);
    shared_->queue.emplace_front(WindowSizeMsg{size.Width, size.Height});
  }

  WorkerPool pool(Workers, [shared = shared_] { shared->Post(MustEndedMsg{}); });
  TimerThread timer(shared_);
  std::thread input([in, out, wakeFd = wake[0], shared = shared_, onInterrupt = options_.OnInterrupt] {
    contained("reading the terminal", [&] { inputLoop(in, out, wakeFd, shared, onInterrupt); });
  });

  // Everything started above is stopped here, whichever way the loop ends.
  struct Stopper {
    Program::Shared& shared;
    WorkerPool& pool;
    TimerThread& timer;
    std::thread& input;
    int* wake;
    const std::function<void()>& onQuit;
    ~Stopper() {
      {
        std::lock_guard lock(shared.mu);
        shared.closed = true;
        shared.queue.clear();
      }
      char b = 1;
      while (::write(wake[1], &b, 1) < 0 && errno == EINTR) {
      }
      input.join();
      timer.Stop();
      if (onQuit) contained("letting work go", onQuit);
      pool.Stop();
      term::TeardownTerminal();
      ::close(wake[0]);
      ::close(wake[1]);
    }
  } stopper{*shared_, pool, timer, input, wake, options_.OnQuit};

  auto submit = [&](Cmd cmd, bool must = false) {
    if (!cmd) return;
    pool.Submit([cmd = std::move(cmd), shared = shared_] { shared->Post(cmd()); }, must);
  };
  // Commands the model asks for start once the frame is written: none of them changes it, and a worker woken
  // meanwhile takes the processor from the frame a key waits for.
  std::vector<Cmd> deferred;
  auto later = [&](Cmd cmd) {
    if (cmd) deferred.push_back(std::move(cmd));
  };
  auto startDeferred = [&] {
    for (Cmd& cmd : deferred) submit(std::move(cmd));
    deferred.clear();
  };

  std::optional<Frame> last;
  bool repaint = true;
  std::string raw;
  bool writeFailed = false;
  auto flush = [&](const std::string& bytes) {
    if (bytes.empty() || writeFailed) return;
    if (!writeAll(out, bytes)) {
      writeFailed = true;
      platform::log::Printf("runtime: writing to the terminal failed: {}", std::strerror(errno));
    }
  };

  // Set once a quit waits for must-finish work.
  bool quitting = false;
  // Whether the model saw a message since the last frame: messages the loop handles itself (a batch to start,
  // a timer to set, as every key in a text field asks for its cursor) change nothing the view draws.
  bool changed = true;
  // Returns true on quit.
  auto handle = [&](Msg& msg) {
    if (As<QuitMsg>(msg) != nullptr) {
      startDeferred();
      if (!quitting && options_.OnQuit) contained("letting work go", options_.OnQuit);
      if (pool.Close()) return true;
      if (!quitting) {
        quitting = true;
        changed = true;
        submit(model_.Update(QuitWaitMsg{}));
      }
      return false;
    }
    if (As<MustEndedMsg>(msg) != nullptr) return quitting && pool.Close();
    if (const auto* batch = As<BatchMsg>(msg)) {
      for (const Cmd& cmd : batch->Cmds) later(cmd);
    } else if (const auto* seq = As<SequenceMsg>(msg)) {
      pool.Submit([cmds = seq->Cmds, shared = shared_, st = pool.Shared()] { runSequence(cmds, shared, *st); });
    } else if (const auto* must = As<MustFinishMsg>(msg)) {
      submit(must->Inner, true);
    } else if (const auto* tick = As<TickRequestMsg>(msg)) {
      timer.Add(tick->Delay, tick->Fn);
    } else if (const auto* rawOut = As<RawOutputMsg>(msg)) {
      raw += rawOut->Bytes;
    } else if (As<ClearScreenMsg>(msg) != nullptr) {
      repaint = true;
    } else {
      if (const auto* ws = As<WindowSizeMsg>(msg)) {
        size = {ws->Width, ws->Height};
        repaint = true;
      }
      viewUnchanged = false;
      later(model_.Update(msg));
      if (!viewUnchanged || As<WindowSizeMsg>(msg) != nullptr) changed = true;
    }
    return false;
  };

  submit(model_.Init());
  std::deque<Msg> batch;
  for (;;) {
    {
      std::unique_lock lock(shared_->mu);
      shared_->cv.wait(lock, [&] { return !shared_->queue.empty(); });
      batch.swap(shared_->queue);
    }
    bool quit = false;
    for (int round = 0; !batch.empty() && !quit;) {
      Msg msg = std::move(batch.front());
      batch.pop_front();
      quit = handle(msg);
      if (batch.empty() && ++round < MaxDrainRounds) {
        std::lock_guard lock(shared_->mu);
        batch.swap(shared_->queue);
      }
    }
    if (quit) {
      flush(raw);
      return {};
    }
    // Messages left by the drain limit go back in front of newer ones.
    if (!batch.empty()) {
      std::lock_guard lock(shared_->mu);
      for (auto it = batch.rbegin(); it != batch.rend(); ++it) shared_->queue.push_front(std::move(*it));
      batch.clear();
    }

    if (!changed && !repaint && last) {
      flush(raw);
      raw.clear();
      startDeferred();
      continue;
    }
    changed = false;
    Frame next = MakeFrame(model_.View(), size.Width, size.Height, last ? &*last : nullptr);
    std::string bytes = std::move(raw);
    raw.clear();
    bytes += RenderDiff(repaint || !last ? nullptr : &*last, next);
    repaint = false;
    last = std::move(next);
    flush(bytes);
    startDeferred();
  }
}

}  // namespace platform::runtime
