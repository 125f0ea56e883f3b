#pragma once
// Puts the terminal back the way the program found it. Callable from anywhere, any number of times,
// including from a signal handler and the log's fatal hook; does nothing when the terminal was never
// set up.

namespace platform::term {

void RestoreTerminal();

}  // namespace platform::term
