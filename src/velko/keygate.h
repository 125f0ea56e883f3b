#pragma once
// Keys that act only in sight of the player: a key that spends or gives acts only while the frame drawn last shows
// it, and what it spends, whole. The key table says which keys those are and what the frame showed; the screen
// manager asks before it hands such a key on, so no screen checks it again.
#include <functional>

#include "platform/runtime/msg.h"

namespace velko {

struct KeyGate {
  // Whether the key spends where it is pressed now: only such a key is judged.
  std::function<bool(const platform::runtime::KeyMsg&)> Spends;
  // Whether the frame drawn last is still the one the player sees (no key since changed what the keys mean).
  std::function<bool()> Current;
  // Whether the frame drawn last shows it with what it spends.
  std::function<bool(const platform::runtime::KeyMsg&)> Shown;
  // A frame starts: every key that spends is tried in the help again.
  std::function<void()> FrameStarts;
  // A drawing starts: nothing of it is on screen yet.
  std::function<void()> DrawingStarts;
  // The frame is drawn: true when a key left or came back into the help because of what the frame showed of what
  // it spends, so the frame is drawn again.
  std::function<bool()> FrameDrawn;
};

// Unset, every key acts.
inline KeyGate SpendingKeys;

}  // namespace velko
