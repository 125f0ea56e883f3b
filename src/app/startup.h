#pragma once
// The client's start-up, run and shut-down: the process's exit status.
//   0  normal end, or the game server could not be reached (the reason printed on standard output)
//   1  the debug log could not be opened, the translations could not be loaded, or the runtime failed
//   2  the settings could not be prepared, read or written
namespace app {

int Run(int argc, char** argv);

// Key bindings, help library, targets, framework and theme, help style and help contexts, in the order
// the screens need them; also points the language change at the rebuild of bindings and contexts.
// Needs the settings and the translations.
void InitInterface();

}  // namespace app
