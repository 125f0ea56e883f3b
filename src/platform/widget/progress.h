#pragma once
// An animated horizontal progress bar. The shown fraction follows the target on a damped spring,
// one frame message every 1/60 s; each new target starts a new chain of frames and makes the
// older chain's messages stale.
#include <string>

#include "platform/runtime/msg.h"
#include "platform/style/style.h"

namespace platform::widget {

// A damped harmonic oscillator stepped at a fixed time step.
class Spring {
 public:
  Spring() : Spring(1.0 / 60.0, 18.0, 1.0) {}
  Spring(double deltaTime, double angularFrequency, double dampingRatio);
  // The position and velocity one time step later, moving towards target.
  void Update(double& pos, double& vel, double target) const;

 private:
  double dt_, omega_, zeta_;
};

struct ProgressFrameMsg {
  int Id = 0;
  int Tag = 0;
};

class Progress {
 public:
  Progress();

  int Width = 40;  // whole bar, percentage text included
  std::string Full = "█";
  std::string Empty = "░";
  style::Color FullColor = "#7571F9";
  style::Color EmptyColor = "#606060";
  bool ShowPercentage = true;
  style::Style PercentageStyle;

  // Sets the target (clamped to 0..1) and returns the command of the first frame.
  runtime::Cmd SetPercent(double p);
  runtime::Cmd IncrPercent(double v) { return SetPercent(target_ + v); }
  runtime::Cmd DecrPercent(double v) { return SetPercent(target_ - v); }
  [[nodiscard]] double Percent() const { return target_; }
  [[nodiscard]] double ShownPercent() const { return shown_; }
  [[nodiscard]] bool IsAnimating() const;
  void SetSpringOptions(double frequency, double damping);
  [[nodiscard]] int ID() const { return id_; }

  // Advances the animation on this bar's current frame messages; anything else is ignored.
  runtime::Cmd Update(const runtime::Msg& msg);
  // The bar at the shown fraction.
  [[nodiscard]] std::string View() const;
  [[nodiscard]] std::string ViewAs(double percent) const;

 private:
  runtime::Cmd nextFrame() const;

  int id_;
  int tag_ = 0;
  double target_ = 0;
  double shown_ = 0;
  double velocity_ = 0;
  Spring spring_;
};

}  // namespace platform::widget
