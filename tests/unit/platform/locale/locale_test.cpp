#include "platform/locale/locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::locale {
namespace {

TEST(LocaleTest, FirstNonEmptyValueGivesTheTag) {
  struct Case {
    std::string_view all, messages, lang;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"", "", "de_CH.UTF-8", "de-CH"},
      {"", "fr_FR.UTF-8", "de_DE.UTF-8", "fr-FR"},
      {"pt_BR", "fr_FR", "de_DE", "pt-BR"},
      {"", "", "de_DE@euro", "de-DE"},
      {"", "", "de_DE.ISO-8859-15@euro", "de-DE"},
      {"", "", "fr", "fr"},
      {"", "", "en-GB", "en-GB"},
      {"", "", "C.UTF-8", std::nullopt},
      {"", "", "POSIX", std::nullopt},
      {"C", "", "de_DE.UTF-8", std::nullopt},  // LC_ALL=C overrides LANG, as for every program
      {"", "", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.all) + "|" + std::string(c.messages) + "|" + std::string(c.lang));
    EXPECT_EQ(FromValues(c.all, c.messages, c.lang), c.want);
  }
}

TEST(LocaleTest, SystemLocaleReadsTheEnvironment) {
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "fr_CA.UTF-8", 1);
  ::setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(SystemLocale(), "fr-CA");
  ::unsetenv("LC_MESSAGES");
  EXPECT_EQ(SystemLocale(), "de-DE");
  ::unsetenv("LANG");
  EXPECT_EQ(SystemLocale(), std::nullopt);
}

}  // namespace
}  // namespace platform::locale
