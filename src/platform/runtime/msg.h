#pragma once
// Messages and commands of the terminal runtime.
//
// A message is any value; a command is a deferred action run off the update loop whose result
// message is fed back into it. An empty Cmd means "no command".
#include <any>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::runtime {

using Msg = std::any;
using Cmd = std::function<Msg()>;
using Clock = std::chrono::system_clock;

// The terminal's size in cells; sent once at start and on every resize.
struct WindowSizeMsg {
  int Width = 0;
  int Height = 0;
};

// A decoded key press. Text is what key bindings match ("a", "A", " ", "enter", "ctrl+c",
// "alt+b", "shift+tab", "f5"). Runes holds the characters the key types (UTF-8) and is empty for
// named keys and alt combinations.
struct KeyMsg {
  std::string Text;
  std::string Runes;
  bool Alt = false;
  bool Paste = false;  // set on the keys a text widget synthesises from a PasteMsg
  [[nodiscard]] const std::string& String() const { return Text; }
};

// A bracketed paste, delivered whole so that pasted text never acts as keys.
struct PasteMsg {
  std::string Text;
};

// Ends the program once the loop receives it.
struct QuitMsg {};

// The result of Batch: the runtime runs all commands concurrently.
struct BatchMsg {
  std::vector<Cmd> Cmds;
};

// The result of Sequence: the runtime runs the commands one after another, in order.
struct SequenceMsg {
  std::vector<Cmd> Cmds;
};

// The result of Tick: the runtime's timer thread calls Fn with the firing time after Delay.
struct TickRequestMsg {
  Clock::duration Delay{};
  std::function<Msg(Clock::time_point)> Fn;
};

// Raw bytes for the terminal written between frames (title, bell, notifications).
struct RawOutputMsg {
  std::string Bytes;
};

// Forces a full repaint on the next frame.
struct ClearScreenMsg {};

// The result of MustFinish: the runtime runs Cmd on a worker, and quitting waits until it has ended.
struct MustFinishMsg {
  Cmd Inner;
};

// Sent to the model once when a quit has to wait for work made by MustFinish; the loop goes on (keys,
// frames) and ends as soon as that work has.
struct QuitWaitMsg {};

inline Cmd Batch(std::vector<Cmd> cmds) {
  std::erase_if(cmds, [](const Cmd& c) { return !c; });
  if (cmds.empty()) return {};
  if (cmds.size() == 1) return cmds.front();
  return [cmds = std::move(cmds)]() -> Msg { return BatchMsg{cmds}; };
}

inline Cmd Sequence(std::vector<Cmd> cmds) {
  std::erase_if(cmds, [](const Cmd& c) { return !c; });
  if (cmds.empty()) return {};
  return [cmds = std::move(cmds)]() -> Msg { return SequenceMsg{cmds}; };
}

// Work that quitting must not cut short (installing an update); in a Sequence it runs in its turn with
// the same guarantee. Once a quit has begun, no new work of this kind starts.
inline Cmd MustFinish(Cmd cmd) {
  if (!cmd) return {};
  return [cmd = std::move(cmd)]() -> Msg { return MustFinishMsg{cmd}; };
}

inline Cmd Quit() {
  return []() -> Msg { return QuitMsg{}; };
}

inline Cmd Tick(Clock::duration delay, std::function<Msg(Clock::time_point)> fn) {
  return [delay, fn = std::move(fn)]() -> Msg { return TickRequestMsg{delay, fn}; };
}

inline Cmd WriteRaw(std::string bytes) {
  return [bytes = std::move(bytes)]() -> Msg { return RawOutputMsg{bytes}; };
}

inline Cmd ClearScreen() {
  return []() -> Msg { return ClearScreenMsg{}; };
}

// Reads a message of type T, or nullptr when the message holds another type.
template <typename T>
const T* As(const Msg& msg) {
  return std::any_cast<T>(&msg);
}

}  // namespace platform::runtime
