#pragma once
// The framework's core in one include: elements, focus, screens and the current theme.
#include "velko/focus_manager.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"
