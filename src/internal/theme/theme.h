#pragma once
// The client's own dark and light themes. Both wrap the framework's default theme, whose styles
// are pointed at the outermost theme so that they take its colours.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/style/style.h"
#include "velko/theme/theme.h"

namespace platform::widget {
class TextInput;
}

namespace internal::theme {

using velko::theme::ColorID;
using velko::theme::SizeID;
using velko::theme::StyleID;

inline constexpr ColorID ColorHP = 9999;
inline constexpr ColorID ColorMP = 10000;
inline constexpr ColorID ColorRacePrataar = 10001;
inline constexpr ColorID ColorRaceGarnoth = 10002;
inline constexpr ColorID ColorRaceEltrys = 10003;
inline constexpr ColorID ColorRaceKaar = 10004;
inline constexpr ColorID ColorRaceNyman = 10005;
inline constexpr ColorID ColorRaceKrynam = 10006;
inline constexpr ColorID ColorBiomeMountain = 10007;
inline constexpr ColorID ColorBiomeField = 10008;
inline constexpr ColorID ColorBiomeHill = 10009;
inline constexpr ColorID ColorBiomeDesert = 10010;
inline constexpr ColorID ColorBiomeTropical = 10011;
inline constexpr ColorID ColorBiomeForest = 10012;
inline constexpr ColorID ColorBiomeSwamp = 10013;
inline constexpr ColorID ColorBiomeUnderground = 10014;
inline constexpr ColorID ColorBiomeBeach = 10015;

// Text underlined by a rule as wide as the text block.
inline constexpr StyleID StyleTitleRule = 9999;
inline constexpr StyleID StyleSubtitleRule = 10000;

inline constexpr SizeID SizeMaxContentWidth = 9999;

class KestruneDarkTheme : public velko::theme::Theme {
 public:
  explicit KestruneDarkTheme(std::shared_ptr<velko::theme::DefaultDarkTheme> base);
  KestruneDarkTheme(const KestruneDarkTheme&) = delete;
  KestruneDarkTheme& operator=(const KestruneDarkTheme&) = delete;

  // Colours 5, 8 and 9 follow the terminal's colour profile at every call.
  [[nodiscard]] platform::style::Color Color(ColorID id) const override;
  [[nodiscard]] int Size(SizeID id) const override;
  [[nodiscard]] platform::style::Style Style(StyleID id) const override;

  std::shared_ptr<velko::theme::DefaultDarkTheme> DefaultDarkTheme_;
};

// Only the colours differ; sizes and styles are the dark theme's, drawn in the light colours.
class KestruneLightTheme : public velko::theme::Theme {
 public:
  explicit KestruneLightTheme(std::shared_ptr<KestruneDarkTheme> dark);
  KestruneLightTheme(const KestruneLightTheme&) = delete;
  KestruneLightTheme& operator=(const KestruneLightTheme&) = delete;

  [[nodiscard]] platform::style::Color Color(ColorID id) const override;
  [[nodiscard]] int Size(SizeID id) const override;
  [[nodiscard]] platform::style::Style Style(StyleID id) const override;

  std::shared_ptr<KestruneDarkTheme> KestruneDarkTheme_;
};

std::shared_ptr<KestruneDarkTheme> NewKestruneDarkTheme();
std::shared_ptr<KestruneLightTheme> NewKestruneLightTheme();

// The light theme for exactly "light", the dark theme for anything else.
std::shared_ptr<velko::theme::Theme> GetTheme(const std::string& name);

// A choice of the theme setting; the names are shown untranslated.
struct ThemeData {
  std::string Code;
  std::string Name;
  [[nodiscard]] std::string RenderValue() const { return Name; }
};

// The keys in display order, and the choice of each key.
std::pair<std::vector<std::string>, std::map<std::string, ThemeData>> GetThemeData();

// Gives an input the read-only look (the secondary style for its text and its cursor's text); it
// can still take the focus.
void SetUnfocusableTextinputStyle(platform::widget::TextInput& input);

}  // namespace internal::theme
