#pragma once
// The controlling terminal while the program runs: raw input, the alternate screen, bracketed paste,
// a hidden cursor, the window size and resize notices. RestoreTerminal (restore.h) undoes it all.
#include <expected>
#include <optional>
#include <string>

#include "platform/term/restore.h"

namespace platform::term {

struct Setup {
  int InputFd = 0;
  int OutputFd = 1;
  bool AltScreen = true;
};

struct Size {
  int Width = 0;
  int Height = 0;
};

// Puts the terminal into program mode and installs the signal handlers that restore it (every
// signal that ends a process by default ends it with the conventional status; crash signals are
// re-raised; SIGTSTP restores the terminal before the stop and sets it up again, with a full redraw,
// on continuing), the one that notices resizes, and ignores SIGPIPE. Raw mode is applied only when the input is a
// terminal. Also points the log's fatal hook at RestoreTerminal. Only one setup is active at a time.
std::expected<void, std::string> SetupTerminal(const Setup& setup);

// Restores the terminal and puts back the signal handlers found at setup.
void TeardownTerminal();

// A descriptor that becomes readable after each SIGWINCH while set up (-1 otherwise); read it
// empty with DrainResizeNotices.
int ResizeNoticeFd();
void DrainResizeNotices();

// The window size of the terminal on fd, or nothing when fd is no terminal or reports 0 x 0.
std::optional<Size> WindowSize(int fd);

// Control sequences of the output side, shared with the renderer.
inline constexpr const char* SyncBegin = "\x1b[?2026h";
inline constexpr const char* SyncEnd = "\x1b[?2026l";
inline constexpr const char* HideCursor = "\x1b[?25l";
inline constexpr const char* ShowCursor = "\x1b[?25h";

}  // namespace platform::term
