#pragma once
// One key binding per player action, read directly by screens, widgets and the help contexts.
// Init rebuilds them in place, so a pointer or reference to one of these variables sees the texts
// of the current language; a copy keeps the texts it was made with.
#include "platform/key/key.h"

namespace internal::keybind {

using platform::key::Binding;

inline Binding Up, Down, Left, Right;
inline Binding ShiftUp, ShiftDown, ShiftLeft, ShiftRight;
inline Binding Help, Quit, Submit, Space, Interact, Back, Filter, NextFocus, PrevFocus;
inline Binding Home, End, PageUp, PageDown, Manual;
// Help only: how a panel scrolls (it reads Up and Down itself).
inline Binding Scroll;
inline Binding Num1, Num2, Num3;
inline Binding KeyA, KeyB, CtrlB, KeyC, KeyD, KeyE, CtrlE, KeyF, KeyH, KeyI, KeyL, CtrlL, KeyM, KeyN, CtrlN;
inline Binding KeyP, KeyR, CtrlR, KeyS, CtrlS, KeyT, CtrlT, KeyU, KeyW, KeyY, CtrlY;

// Builds all 52 bindings in the current language. Call it again after a language change, then
// InitContexts.
void Init();

// Registers the client's help contexts with the help library, built from the current bindings,
// the current language and the client's help style.
void InitContexts();

}  // namespace internal::keybind
