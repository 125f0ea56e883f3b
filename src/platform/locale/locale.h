#pragma once
// The user's locale as a language tag ("de-CH"), from LC_ALL, LC_MESSAGES and LANG.
#include <optional>
#include <string>
#include <string_view>

namespace platform::locale {

// The first of the three values that names a locale, as a tag: "de_CH.UTF-8@euro" gives "de-CH".
// Empty values, "C" and "POSIX" name none; nullopt when none does.
std::optional<std::string> FromValues(std::string_view lcAll, std::string_view lcMessages, std::string_view lang);

// FromValues over the process environment.
std::optional<std::string> SystemLocale();

}  // namespace platform::locale
