#pragma once
// A spinner: frames shown one after another at a fixed interval, driven by tick messages that
// carry the spinner's id and the tag of the chain that sent them.
#include <chrono>
#include <string>
#include <vector>

#include "platform/runtime/msg.h"
#include "platform/style/style.h"

namespace platform::widget {

struct SpinnerFrames {
  std::vector<std::string> Frames;
  std::chrono::nanoseconds Interval;  // how long each frame is shown
};

// "|", "/", "-", "\" at 10 frames a second.
SpinnerFrames LineSpinner();

// Id 0 or Tag 0 mean "any": such a tick is accepted by every spinner.
struct SpinnerTickMsg {
  runtime::Clock::time_point Time;
  int Id = 0;
  int Tag = 0;
};

class Spinner {
 public:
  Spinner();
  explicit Spinner(SpinnerFrames frames);

  SpinnerFrames Frames;
  style::Style Style;

  [[nodiscard]] int ID() const { return id_; }
  [[nodiscard]] int Frame() const { return frame_; }
  // A command that yields a tick for this spinner with its current tag at once.
  [[nodiscard]] runtime::Cmd Tick() const;
  // An accepted tick advances the frame, bumps the tag and schedules the next tick.
  runtime::Cmd Update(const runtime::Msg& msg);
  [[nodiscard]] std::string View() const;

 private:
  int id_;
  int tag_ = 1;  // never 0, so this spinner's own ticks always carry a tag
  int frame_ = 0;
};

}  // namespace platform::widget
