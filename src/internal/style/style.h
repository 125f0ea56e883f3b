#pragma once
// Looks shared by several screens, taken from the current theme.
#include <string_view>

#include "platform/style/style.h"
#include "tipwell/tipwell.h"

namespace internal::style {

// The key-help look every help context gets a copy of; written once at start-up.
inline tipwell::Style HelpStyle;

// Only a foreground: the race's colour, or the text colour for a name that is not exactly a race.
platform::style::Style RaceStyle(std::string_view raceName);
// Only a foreground: the biome's colour, or the text colour for any other code.
platform::style::Style LocationBiomeStyle(std::string_view biomeCode);

// Fills HelpStyle from the current theme; call after the theme is set, before the help contexts.
void InitHelpStyle();

}  // namespace internal::style
