/*
 * A colour is looked up along a chain: the light theme's table, then the dark theme (whose colours
 * 5, 8 and 9 come from the terminal profile), then the dark table, then the framework's default
 * dark theme. The factories point the default theme's Theme_ back at the outermost theme, so the
 * two rule styles built here, through outer, take the light colours when the light theme is in
 * use. Sizes are answered by the dark theme alone, and any other style is delegated to the default
 * theme.
 */
#include "internal/theme/theme.h"

#include <unordered_map>

#include "platform/widget/textinput.h"
#include "velko/screen.h"

namespace internal::theme {

namespace {

using platform::style::Color;

// The dark greens of colours 5, 8 and 9 are unreadable once a 16-colour terminal rounds them.
Color profileSecondary() {
  const auto p = platform::style::ColorProfile();
  // Asked at each call: under ANSI16 or NoColor the grey "#5C5C5C", under any other profile
  // "#186318".
  return p == platform::style::Profile::ANSI16 || p == platform::style::Profile::NoColor ? "#5C5C5C" : "#186318";
}

const std::unordered_map<ColorID, const char*>& darkColors() {
  static const std::unordered_map<ColorID, const char*> colors = {
      {ColorHP, "#EB1F1F"},
      {ColorMP, "#0C67EB"},
      {ColorRacePrataar, "#05C18C"},
      {ColorRaceGarnoth, "#E22D2D"},
      {ColorRaceEltrys, "#B70EF4"},
      {ColorRaceKaar, "#F4E10E"},
      {ColorRaceNyman, "#0EA8F4"},
      {ColorRaceKrynam, "#DB8C04"},
      {ColorBiomeMountain, "#939393"},
      {ColorBiomeField, "#9EA003"},
      {ColorBiomeHill, "#489B04"},
      {ColorBiomeDesert, "#96A341"},
      {ColorBiomeTropical, "#ED9302"},
      {ColorBiomeForest, "#067501"},
      {ColorBiomeSwamp, "#5F426D"},
      {ColorBiomeUnderground, "#007C78"},
      {ColorBiomeBeach, "#F8FC05"},
  };
  return colors;
}

const std::unordered_map<ColorID, const char*>& lightColors() {
  static const std::unordered_map<ColorID, const char*> colors = {
      {0, "#132B18"},
      {1, "#131313"},
      {2, "#606060"},
      {3, "#132B18"},
      {4, "#A3A35B"},
      {5, "#374F37"},
      {6, "#132B18"},
      {7, "#132B18"},
      {8, "#A3BBA3"},
      {9, "#A3BBA3"},
      {ColorRacePrataar, "#056138"},
      {ColorRaceGarnoth, "#AB4404"},
      {ColorBiomeMountain, "#535353"},
  };
  return colors;
}

platform::style::Style ruled(const Color& text, const Color& rule, bool bold) {
  platform::style::Style s;
  s.Bold(bold)
      .Foreground(text)
      .BorderStyle(platform::style::NormalBorder(), false, false, true, false)
      .BorderForeground(rule);
  return s;
}

}  // namespace

KestruneDarkTheme::KestruneDarkTheme(std::shared_ptr<velko::theme::DefaultDarkTheme> base)
    : DefaultDarkTheme_(std::move(base)) {}

Color KestruneDarkTheme::Color(ColorID id) const {
  // Checked before the dark table and the default theme, so these three IDs never reach either;
  // the light theme's own 5, 8 and 9 are found first and never reach this line.
  if (id == 5 || id == 8 || id == 9) return profileSecondary();
  const auto& own = darkColors();
  if (auto it = own.find(id); it != own.end()) return it->second;
  return DefaultDarkTheme_->Color(id);
}

int KestruneDarkTheme::Size(SizeID id) const {
  // Only the max content width is answered, 120 columns; every other ID gives 0, and the default
  // theme's sizes are never asked.
  return id == SizeMaxContentWidth ? 120 : 0;
}

platform::style::Style KestruneDarkTheme::Style(StyleID id) const {
  // Theme_ is the outermost theme set by the factories; a dark theme built without a factory
  // leaves it null and falls back to itself. Under the light theme outer->Color(0) is "#132B18".
  const velko::theme::Theme* outer = DefaultDarkTheme_->Theme_ != nullptr ? DefaultDarkTheme_->Theme_ : this;
  switch (id) {
    case StyleTitleRule:
      // The rule keeps the dark theme's colour 5 under the light theme too.
      return ruled(outer->Color(0), Color(5), true);
    case StyleSubtitleRule:
      // Text and rule both take the outer theme's colour 5, so under the light theme both are
      // "#374F37".
      return ruled(outer->Color(5), outer->Color(5), false);
    default:
      return DefaultDarkTheme_->Style(id);
  }
}

KestruneLightTheme::KestruneLightTheme(std::shared_ptr<KestruneDarkTheme> dark) : KestruneDarkTheme_(std::move(dark)) {}

Color KestruneLightTheme::Color(ColorID id) const {
  const auto& own = lightColors();
  if (auto it = own.find(id); it != own.end()) return it->second;
  return KestruneDarkTheme_->Color(id);
}

int KestruneLightTheme::Size(SizeID id) const {
  return KestruneDarkTheme_->Size(id);
}

platform::style::Style KestruneLightTheme::Style(StyleID id) const {
  return KestruneDarkTheme_->Style(id);
}

std::shared_ptr<KestruneDarkTheme> NewKestruneDarkTheme() {
  auto dark = std::make_shared<KestruneDarkTheme>(velko::theme::NewDefaultDarkTheme());
  // Without this, the default theme's styles would keep their own colours instead of this theme's
  // table and profile-dependent greys.
  dark->DefaultDarkTheme_->Theme_ = dark.get();
  return dark;
}

std::shared_ptr<KestruneLightTheme> NewKestruneLightTheme() {
  auto light = std::make_shared<KestruneLightTheme>(NewKestruneDarkTheme());
  // Overwrites the pointer NewKestruneDarkTheme just set, so the default styles take the light
  // colours; the light theme owns the dark one, which owns the default.
  light->KestruneDarkTheme_->DefaultDarkTheme_->Theme_ = light.get();
  return light;
}

std::shared_ptr<velko::theme::Theme> GetTheme(const std::string& name) {
  // Only the exact text "light" selects the light theme; "Light" or any other name gives the dark
  // one.
  if (name == "light") return NewKestruneLightTheme();
  return NewKestruneDarkTheme();
}

std::pair<std::vector<std::string>, std::map<std::string, ThemeData>> GetThemeData() {
  // The vector gives display order, dark first; the map gives each key's choice, its Code equal to
  // the key.
  return {{"dark", "light"}, {{"dark", ThemeData{"dark", "Dark"}}, {"light", ThemeData{"light", "Light"}}}};
}

void SetUnfocusableTextinputStyle(platform::widget::TextInput& input) {
  const auto secondary = velko::GetTheme()->Style(velko::theme::StyleSecondary);
  // Both the text and the cursor's text take the style, so the character under the cursor looks
  // like the rest.
  input.TextStyle = secondary;
  input.Cur.TextStyle = secondary;
}

}  // namespace internal::theme
