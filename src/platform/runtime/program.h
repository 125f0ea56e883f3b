#pragma once
// The message loop: one thread owns the model, commands run on a small worker pool, timers on one
// timer thread, and the renderer draws the model's view after each burst of messages.
#include <unistd.h>

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/msg.h"

namespace platform::runtime {

class Model {
 public:
  virtual ~Model() = default;
  // The first command, run as the loop starts.
  virtual Cmd Init() { return {}; }
  virtual Cmd Update(const Msg& msg) = 0;
  // The whole frame as text, lines separated by "\n".
  virtual std::string View() = 0;
};

// Called from a model's Update: whether the message it handles leaves what View draws as it was (the tick of a
// spinner that is not shown). The loop draws no frame for such a message; each message starts as one that
// changes the view, and a later call with false within the same Update takes an earlier true back.
void LeavesViewUnchanged(bool unchanged = true);
// What the model said of the message it handles last.
[[nodiscard]] bool ViewLeftUnchanged();

struct ProgramOptions {
  int InputFd = STDIN_FILENO;
  int OutputFd = STDOUT_FILENO;
  bool AltScreen = true;
  // Called on the input thread the moment "ctrl+c" is read, before the loop sees the key: the loop
  // may be busy in a model's Update waiting for the network, and the key must still end it quickly.
  std::function<void()> OnInterrupt;
  // Called on the loop once a quit begins, whatever asked for it (a screen, ctrl+c, an error), and
  // again as the loop ends: work that need not finish is let go, so that nothing left on a worker
  // outlives the program. Work made by MustFinish is still waited for.
  std::function<void()> OnQuit;
};

class Program {
 public:
  explicit Program(Model& model, ProgramOptions options = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs until a QuitMsg arrives; the terminal is restored on return. The error is a text.
  std::expected<void, std::string> Run();
  // Queues a message for the loop; safe from any thread. Messages sent after Run has returned are
  // dropped.
  void Send(Msg msg);

  struct Shared;

 private:
  Model& model_;
  ProgramOptions options_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform::runtime
