/*
 * Draws a progress bar whose shown fraction is animated by an exactly solved damped spring.
 * SetPercent sets the target, bumps the tag and schedules a frame. Each accepted frame steps the
 * spring by 1/60 s and schedules the next, until IsAnimating reports the bar settled. View draws
 * shown_, and ViewAs draws any fraction, splitting Width between the bar and the percentage text.
 */
#include "platform/widget/progress.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

namespace platform::widget {
namespace {

// The fixed time step and the default spring: Frequency is the angular frequency in radians per
// second, and a Damping of 1 is critical damping.
constexpr double FPS = 60.0;
constexpr double Frequency = 18.0;
constexpr double Damping = 1.0;

std::atomic<int> lastProgressID{0};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

Spring::Spring(double deltaTime, double angularFrequency, double dampingRatio)
    : dt_(deltaTime), omega_(std::max(0.0, angularFrequency)), zeta_(std::max(0.0, dampingRatio)) {}

void Spring::Update(double& pos, double& vel, double target) const {
  // The spring works on the offset from the target. x0 and v0 are the initial conditions, and the
  // closed-form solution is evaluated at dt, so a step does not diverge however stiff the spring
  // is.
  const double x0 = pos - target;
  const double v0 = vel;
  const double t = dt_;
  const double w = omega_;
  // With no frequency there is no spring force, and the position just drifts at its velocity.
  if (w <= 0) {
    pos += vel * t;
    return;
  }
  double x = 0;
  double v = 0;
  // Critical damping: x(t) = (x0 + (v0 + w x0) t) e^(-wt). The tolerance keeps the other branches
  // from dividing by a damped frequency or root gap near zero. With the defaults, from pos 0
  // towards target 1 at rest: wt = 0.3 and e is about 0.741, so x is about -0.963 (pos 0.037) and
  // v is about 4.0.
  if (std::abs(zeta_ - 1.0) < 1e-9) {
    const double e = std::exp(-w * t);
    const double c = v0 + w * x0;
    x = (x0 + c * t) * e;
    v = (v0 - w * c * t) * e;
  } else if (zeta_ < 1.0) {
    const double wd = w * std::sqrt(1.0 - zeta_ * zeta_);
    const double e = std::exp(-zeta_ * w * t);
    const double a = x0;
    const double b = (v0 + zeta_ * w * x0) / wd;
    const double cs = std::cos(wd * t);
    const double sn = std::sin(wd * t);
    x = e * (a * cs + b * sn);
    v = e * ((b * wd - zeta_ * w * a) * cs - (a * wd + zeta_ * w * b) * sn);
  } else {
    // Overdamped: r1 and r2 are two negative real roots, and c1 and c2 solve x(0) = x0 and x'(0) =
    // v0.
    const double s = w * std::sqrt(zeta_ * zeta_ - 1.0);
    const double r1 = -zeta_ * w + s;
    const double r2 = -zeta_ * w - s;
    const double c2 = (v0 - r1 * x0) / (r2 - r1);
    const double c1 = x0 - c2;
    const double e1 = std::exp(r1 * t);
    const double e2 = std::exp(r2 * t);
    x = c1 * e1 + c2 * e2;
    v = c1 * r1 * e1 + c2 * r2 * e2;
  }
  pos = x + target;
  vel = v;
}

Progress::Progress() : id_(++lastProgressID), spring_(1.0 / FPS, Frequency, Damping) {}

void Progress::SetSpringOptions(double frequency, double damping) {
  spring_ = Spring(1.0 / FPS, frequency, damping);
}

bool Progress::IsAnimating() const {
  // The bar counts as settled within 0.001 of the target and below 0.01 in speed; shown_ is not
  // snapped onto the target.
  return !(std::abs(shown_ - target_) < 0.001 && std::abs(velocity_) < 0.01);
}

runtime::Cmd Progress::nextFrame() const {
  int id = id_;
  // nextFrame keeps the tag; only SetPercent bumps it, so each target gets one chain.
  int tag = tag_;
  // 1/60 s is converted from double seconds to the clock's own duration.
  auto frame = std::chrono::duration_cast<runtime::Clock::duration>(std::chrono::duration<double>(1.0 / FPS));
  return runtime::Tick(frame, [id, tag](runtime::Clock::time_point) -> runtime::Msg {
    return ProgressFrameMsg{id, tag};
  });
}

runtime::Cmd Progress::SetPercent(double p) {
  // NaN becomes 0. Incr and Decr are relative to the target, not to the shown fraction.
  target_ = std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 1.0);
  ++tag_;
  return nextFrame();
}

runtime::Cmd Progress::Update(const runtime::Msg& msg) {
  const auto* frame = runtime::As<ProgressFrameMsg>(msg);
  // Foreign or stale frames are dropped without rescheduling, which ends an older chain.
  if (frame == nullptr || frame->Id != id_ || frame->Tag != tag_) return {};
  // Once settled, the chain stops until the next SetPercent.
  if (!IsAnimating()) return {};
  spring_.Update(shown_, velocity_, target_);
  return nextFrame();
}

std::string Progress::View() const {
  return ViewAs(shown_);
}

std::string Progress::ViewAs(double percent) const {
  percent = std::isnan(percent) ? 0.0 : percent;
  std::string pct;
  if (ShowPercentage) {
    // The percentage is right-aligned in three digits, for example " 42%", and clamped to 0-100.
    pct = PercentageStyle.Render(fmt::format(" {:3.0f}%", std::clamp(percent * 100.0, 0.0, 100.0)));
  }
  // The bar gets whatever Width the styled percentage leaves. Example: Width 40 with " 42%" (4
  // cells) leaves 36, so lround(36 * 0.42) = 15 cells are full and 21 are empty.
  const int barWidth = std::max(0, Width - style::Width(pct));
  // Clamping keeps filled between 0 and barWidth even for fractions outside 0..1 passed to ViewAs.
  const int filled = std::clamp(static_cast<int>(std::lround(barWidth * std::clamp(percent, 0.0, 1.0))), 0, barWidth);
  std::string out;
  if (filled > 0) out += style::Style().Foreground(FullColor).Render(Repeat(Full, filled));
  if (barWidth > filled) out += style::Style().Foreground(EmptyColor).Render(Repeat(Empty, barWidth - filled));
  return out + pct;
}

}  // namespace platform::widget
