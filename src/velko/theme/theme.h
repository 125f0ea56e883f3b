#pragma once
// Looks are asked of the current theme by number; nothing outside a theme spells out a colour.
#include <memory>

#include "platform/style/style.h"

namespace velko::theme {

using StyleID = unsigned int;
using ColorID = unsigned int;
using SizeID = unsigned int;

inline constexpr StyleID StyleTitle = 0;
inline constexpr StyleID StyleHighlight = 1;
inline constexpr StyleID StyleMuted = 2;
inline constexpr StyleID StyleText = 3;
inline constexpr StyleID StyleName = 4;
inline constexpr StyleID StyleSecondary = 5;
inline constexpr StyleID StyleSecondaryItalic = 6;
inline constexpr StyleID StylePlain = 7;
inline constexpr StyleID StyleFocused = 8;
inline constexpr StyleID StyleBlurred = 9;
inline constexpr StyleID StylePageDotActive = 10;
inline constexpr StyleID StylePageDotInactive = 11;
inline constexpr StyleID StyleStatusError = 12;
inline constexpr StyleID StyleStatusSuccess = 13;
inline constexpr StyleID StyleStatusWarning = 14;
inline constexpr StyleID StyleStatusInfo = 15;
inline constexpr StyleID StyleStatusNeutral = 16;

// Every identifier is valid: one a theme does not define gives its fallback.
class Theme {
 public:
  virtual ~Theme() = default;
  [[nodiscard]] virtual platform::style::Color Color(ColorID id) const = 0;
  [[nodiscard]] virtual int Size(SizeID id) const = 0;
  // A fresh value on every call: callers may change their copy freely.
  [[nodiscard]] virtual platform::style::Style Style(StyleID id) const = 0;
};

// The framework's theme. Its styles take their colours from Theme_, which is itself unless a
// derived theme points it at the outermost theme so that the styles follow that theme's colours.
class DefaultDarkTheme : public Theme {
 public:
  DefaultDarkTheme() : Theme_(this) {}
  // A copy would keep naming the original.
  DefaultDarkTheme(const DefaultDarkTheme&) = delete;
  DefaultDarkTheme& operator=(const DefaultDarkTheme&) = delete;

  [[nodiscard]] platform::style::Color Color(ColorID id) const override;
  [[nodiscard]] int Size(SizeID id) const override;
  [[nodiscard]] platform::style::Style Style(StyleID id) const override;

  // Not owned; may name a theme that embeds this one.
  const Theme* Theme_;
};

std::shared_ptr<DefaultDarkTheme> NewDefaultDarkTheme();

}  // namespace velko::theme
