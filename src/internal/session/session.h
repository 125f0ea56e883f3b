#pragma once
// The session-expired flag: set by request sending when the server answers 401 without a message,
// read by the root model. It may be set from a background command while the update loop reads it.

namespace internal::session {

void Expire();
// Returns the flag and clears it.
bool TakeExpired();
[[nodiscard]] bool IsExpired();
void Clear();

}  // namespace internal::session
