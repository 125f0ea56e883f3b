/*
 * Colours are looked up by index in a fixed table, sizes are always zero, and each style is built
 * fresh on every call. A switch adds bold, italic, centring or a rounded border, then a foreground
 * is taken from the foregrounds table. All colours go through Theme_, so a theme that embeds this
 * one can recolour every style.
 */
#include "velko/theme/theme.h"

#include <array>

namespace velko::theme {

namespace {
constexpr std::array<const char*, 15> colors = {
    "#18B718", "#F5F5F5", "#898989", "#18B718", "#C7FF37", "#186318", "#18B718", "#18B718",
    "#186318", "#186318", "#DB0000", "#27DB18", "#FF7B00", "#039FFC", "#D0D0D0",
};
constexpr const char* fallbackColor = "#18B718";

// The foreground colour of each text style; 0 marks a style without one.
constexpr std::array<ColorID, 17> foregrounds = {0, 1, 2, 3, 4, 5, 5, 0, 0, 0, 3, 5, 10, 11, 12, 13, 14};
}  // namespace

platform::style::Color DefaultDarkTheme::Color(ColorID id) const {
  // Any id of 15 or more gives fallbackColor.
  return id < colors.size() ? colors[id] : fallbackColor;
}

int DefaultDarkTheme::Size(SizeID /*id*/) const {
  return 0;
}

platform::style::Style DefaultDarkTheme::Style(StyleID id) const {
  platform::style::Style s;
  const Theme* colorSource = Theme_ != nullptr ? Theme_ : this;
  switch (id) {
    case StyleTitle:
    case StylePageDotActive:
      s.Bold();
      break;
    case StyleSecondaryItalic:
      s.Italic();
      break;
    case StyleStatusError:
    case StyleStatusSuccess:
      s.Bold().AlignHorizontal(platform::style::Center);
      break;
    case StyleStatusWarning:
    case StyleStatusInfo:
    case StyleStatusNeutral:
      s.AlignHorizontal(platform::style::Center);
      break;
    case StyleFocused:
      // The bordered styles return here, so they never get a foreground.
      s.BorderStyle(platform::style::RoundedBorder()).BorderForeground(colorSource->Color(6));
      return s;
    case StyleBlurred:
      s.BorderStyle(platform::style::RoundedBorder()).BorderForeground(colorSource->Color(8));
      return s;
    default:
      break;
  }
  // For example, StyleName (4) reads foregrounds[4] = 4 and gets colorSource->Color(4). An id of
  // 17 or more gets no foreground.
  if (id < foregrounds.size() && id != StylePlain) s.Foreground(colorSource->Color(foregrounds[id]));
  return s;
}

std::shared_ptr<DefaultDarkTheme> NewDefaultDarkTheme() {
  return std::make_shared<DefaultDarkTheme>();
}

}  // namespace velko::theme
