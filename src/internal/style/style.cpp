/*
 * Maps race names and biome codes to theme colours by a linear search through small fixed tables,
 * and builds the key-help look from the theme's highlight and muted styles. Every style is read
 * from velko::GetTheme() at the time of the call, so the result follows whichever theme is current
 * then.
 */
#include "internal/style/style.h"

#include <array>
#include <utility>

#include "internal/theme/theme.h"
#include "velko/screen.h"

namespace internal::style {

namespace {

using velko::theme::ColorID;

// The fallback for any name missing from a table; under the light theme it resolves to that
// theme's own entry for 3.
constexpr ColorID textColor = 3;

platform::style::Style foreground(ColorID id) {
  platform::style::Style s;
  s.Foreground(velko::GetTheme()->Color(id));
  return s;
}

template <std::size_t N>
ColorID lookup(const std::array<std::pair<std::string_view, ColorID>, N>& table, std::string_view name) {
  // Exact, case-sensitive comparison: "prataar" or "Prataar " is not found and yields colour 3.
  for (const auto& [key, id] : table) {
    if (key == name) return id;
  }
  return textColor;
}

}  // namespace

platform::style::Style RaceStyle(std::string_view raceName) {
  static constexpr std::array<std::pair<std::string_view, ColorID>, 6> races = {{
      {"Prataar", theme::ColorRacePrataar},
      {"Garnoth", theme::ColorRaceGarnoth},
      {"Eltrys", theme::ColorRaceEltrys},
      {"Kaar", theme::ColorRaceKaar},
      {"Nyman", theme::ColorRaceNyman},
      {"Krynam", theme::ColorRaceKrynam},
  }};
  return foreground(lookup(races, raceName));
}

platform::style::Style LocationBiomeStyle(std::string_view biomeCode) {
  static constexpr std::array<std::pair<std::string_view, ColorID>, 9> biomes = {{
      {"mountain", theme::ColorBiomeMountain},
      {"field", theme::ColorBiomeField},
      {"hill", theme::ColorBiomeHill},
      {"desert", theme::ColorBiomeDesert},
      {"tropical", theme::ColorBiomeTropical},
      {"forest", theme::ColorBiomeForest},
      {"swamp", theme::ColorBiomeSwamp},
      {"underground", theme::ColorBiomeUnderground},
      {"beach", theme::ColorBiomeBeach},
  }};
  return foreground(lookup(biomes, biomeCode));
}

void InitHelpStyle() {
  const auto th = velko::GetTheme();
  // Style returns a copy, so making it bold leaves the theme's own highlight style untouched.
  auto key = th->Style(velko::theme::StyleHighlight);
  key.Bold();
  const auto muted = th->Style(velko::theme::StyleMuted);
  // Essential and full help share the bold key look and muted descriptions; they differ in column
  // separators, " • " styled muted for essential and two spaces with a default style for full.
  HelpStyle = tipwell::Style{
      .EssentialKey = key,
      .EssentialKeyDescription = muted,
      .EssentialKeySeparator = muted,
      .EssentialKeySeparatorValue = " ",
      .EssentialColSeparator = muted,
      .EssentialColSeparatorValue = " • ",
      .FullKey = key,
      .FullKeyDescription = muted,
      .FullKeySeparator = muted,
      .FullKeySeparatorValue = " ",
      .FullColSeparator = {},
      .FullColSeparatorValue = "  ",
  };
}

}  // namespace internal::style
