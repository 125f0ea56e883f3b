/*
 * Cycles spinner frames. Tick yields an immediate tick, and each accepted tick advances the frame,
 * bumps the tag and schedules another tick after Frames.Interval. The bump makes ticks of any
 * other chain stale. Ids come from a process-wide atomic counter.
 */
#include "platform/widget/spinner.h"

#include <atomic>

namespace platform::widget {
namespace {

std::atomic<int> lastSpinnerID{0};

}  // namespace

SpinnerFrames LineSpinner() {
  return {{"|", "/", "-", "\\"}, std::chrono::milliseconds(100)};
}

Spinner::Spinner() : Spinner(LineSpinner()) {}

Spinner::Spinner(SpinnerFrames frames) : Frames(std::move(frames)), id_(++lastSpinnerID) {}

runtime::Cmd Spinner::Tick() const {
  int id = id_;
  int tag = tag_;
  // The current tag is used without a bump, so this tick is accepted and then starts the scheduled
  // chain.
  return [id, tag]() -> runtime::Msg { return SpinnerTickMsg{runtime::Clock::now(), id, tag}; };
}

runtime::Cmd Spinner::Update(const runtime::Msg& msg) {
  const auto* tick = runtime::As<SpinnerTickMsg>(msg);
  if (tick == nullptr) return {};
  // Id 0 or Tag 0 matches every spinner.
  if (tick->Id != 0 && tick->Id != id_) return {};
  if (tick->Tag != 0 && tick->Tag != tag_) return {};
  int n = static_cast<int>(Frames.Frames.size());
  // Frames wrap around; an empty frame list keeps frame 0, and View then returns an empty string.
  frame_ = n > 0 ? (frame_ + 1) % n : 0;
  int id = id_;
  // If two chains are running, the first accepted tick bumps the tag and the other chain's next
  // tick is dropped.
  int tag = ++tag_;
  auto delay = std::chrono::duration_cast<runtime::Clock::duration>(Frames.Interval);
  return runtime::Tick(delay, [id, tag](runtime::Clock::time_point t) -> runtime::Msg {
    return SpinnerTickMsg{t, id, tag};
  });
}

std::string Spinner::View() const {
  // A frame_ outside the current list, as after Frames is replaced by a shorter one, draws
  // nothing.
  if (frame_ < 0 || frame_ >= static_cast<int>(Frames.Frames.size())) return "";
  return Style.Render(Frames.Frames[static_cast<std::size_t>(frame_)]);
}

}  // namespace platform::widget
