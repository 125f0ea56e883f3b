/*
 * Turns locale environment values into language tags: the first non-empty of LC_ALL, LC_MESSAGES
 * and LANG loses its modifier and codeset, then underscores become hyphens.
 */
#include "platform/locale/locale.h"

#include <cstdlib>

namespace platform::locale {

namespace {

std::optional<std::string> toTag(std::string_view value) {
  // The modifier is cut first, then the codeset: "de_CH.UTF-8@euro" becomes "de_CH".
  value = value.substr(0, value.find('@'));
  value = value.substr(0, value.find('.'));
  if (value.empty() || value == "C" || value == "POSIX") return std::nullopt;
  std::string tag(value);
  for (char& c : tag) {
    if (c == '_') c = '-';
  }
  return tag;
}

std::string_view env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

}  // namespace

std::optional<std::string> FromValues(std::string_view lcAll, std::string_view lcMessages, std::string_view lang) {
  // The first non-empty value decides, as the C library does: LANG=de_DE with LC_ALL=C is "C".
  for (std::string_view v : {lcAll, lcMessages, lang}) {
    // A non-empty value that toTag rejects still ends the search, with nullopt.
    if (!v.empty()) return toTag(v);
  }
  return std::nullopt;
}

std::optional<std::string> SystemLocale() {
  return FromValues(env("LC_ALL"), env("LC_MESSAGES"), env("LANG"));
}

}  // namespace platform::locale
