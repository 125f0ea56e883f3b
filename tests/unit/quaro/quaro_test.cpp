/*
 * Tests quaro's language choice and text lookup. load runs Init, which picks a language from the
 * process locale, and then AddTranslationFS, which reads per-language JSON files from the embedded
 * file system. SetLanguage then overrides the choice, and L returns the current language's text or
 * the key itself. The fixture resets quaro and sets LANG to en_US.UTF-8 before each test, captures
 * log lines so that error messages can be counted, and resets again afterwards. Further tests
 * cover failed loads and check that the embedded files equal the files in the source tree.
 */
#include "quaro/quaro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/embed/embed.h"
#include "platform/log/log.h"

namespace quaro {
namespace {

class QuaroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    setLocale("en_US.UTF-8");
    platform::log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    platform::log::SetSink({});
    Reset();
  }

  // Under POSIX, LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared to let LANG
  // alone decide.
  static void setLocale(const char* lang) {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", lang, 1);
  }

  // An ASSERT inside this void helper returns only from load, not from the calling test.
  void load() {
    Init();
    ASSERT_EQ(AddTranslationFS(EmbeddedFiles(), "translations"), std::nullopt);
  }

  // Counts captured lines containing text. A line with several occurrences counts once.
  int logged(std::string_view text) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  std::vector<std::string> lines;
};

TEST_F(QuaroTest, SelfInEachLanguage) {
  load();
  // "it" has no file, so it gets the English key. "de-CH" and "fr_CA" fall back to their base
  // languages, and the underscore form is accepted.
  const std::pair<const char*, const char*> cases[] = {
      {"fr", "Soi-même"}, {"en", "Self"}, {"de", "Selbst"}, {"it", "Self"}, {"de-CH", "Selbst"}, {"fr_CA", "Soi-même"},
  };
  for (const auto& [lang, want] : cases) {
    SCOPED_TRACE(lang);
    SetLanguage(lang);
    EXPECT_EQ(L("Self"), want);
  }
  EXPECT_EQ(logged("Error in translation"), 0) << "a language without a file is plain English, not an error";
}

TEST_F(QuaroTest, UnknownTextComesBackUnchangedAndIsLoggedOnlyInGermanAndFrench) {
  load();
  const std::string text = "No such text at all %d";
  // German and French log every miss, once per lookup, so the two L calls give 2 lines. English
  // and Italian log nothing.
  const std::pair<const char*, int> cases[] = {{"en", 0}, {"it", 0}, {"de", 2}, {"fr", 2}};
  for (const auto& [lang, wantLines] : cases) {
    SCOPED_TRACE(lang);
    lines.clear();
    SetLanguage(lang);
    EXPECT_EQ(L(text), text);
    EXPECT_EQ(L(text), text);
    EXPECT_EQ(logged("Error in translation"), wantLines);
  }
}

TEST_F(QuaroTest, IdentifierKeysHaveTexts) {
  load();
  SetLanguage("en");
  // In English "place bid" stays its own text, while the identifier keys map to readable words.
  EXPECT_EQ(L("place bid"), "place bid");
  EXPECT_EQ(L("description_label"), "Description");
  EXPECT_EQ(L("description_key"), "Description");
  SetLanguage("de");
  EXPECT_EQ(L("place bid"), "bieten");
  SetLanguage("fr");
  EXPECT_EQ(L("place bid"), "enchérir");
}

TEST_F(QuaroTest, SystemLocaleChoosesTheFirstLanguage) {
  struct Case {
    const char* lang;
    const char* wantTag;
    const char* wantSelf;
    int parseErrors;
  };
  // Region variants fall back to their base language. pt has no file, and it falls to en just like
  // "C" and the empty locale do. The tags "!!" and "de-CH-x" each log one parse error, yet
  // "de-CH-x" still picks de.
  const Case cases[] = {
      {"de_CH.UTF-8", "de", "Selbst", 0},
      {"pt_BR.UTF-8", "en", "Self", 0},
      {"fr_FR.UTF-8", "fr", "Soi-même", 0},
      {"C", "en", "Self", 0},
      {"", "en", "Self", 0},
      {"de_DE@euro", "de", "Selbst", 0},
      {"!!", "en", "Self", 1},
      {"de-CH-x", "de", "Selbst", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // Each case starts from a reset quaro with an empty log, so Init reads this case's locale and
    // errors are counted per case.
    Reset();
    lines.clear();
    setLocale(c.lang);
    load();
    EXPECT_EQ(GetCurrentLanguage(), c.wantTag);
    EXPECT_EQ(L("Self"), c.wantSelf);
    EXPECT_EQ(logged("Error in parsing tags"), c.parseErrors);
  }
}

TEST_F(QuaroTest, SettingsLanguageOverridesTheLocale) {
  setLocale("de_DE.UTF-8");
  load();
  ASSERT_EQ(GetCurrentLanguage(), "de");
  SetLanguage("en");
  EXPECT_EQ(GetCurrentLanguage(), "en");
  EXPECT_EQ(L("Self"), "Self");
  // The lower-case underscore form comes back as the canonical "de-CH", and the part before '-' is
  // "de".
  SetLanguage("de_ch");
  EXPECT_EQ(GetCurrentLanguage(), "de-CH");
  EXPECT_EQ(GetCurrentLanguage().substr(0, GetCurrentLanguage().find('-')), "de");
  // An empty language gives the tag "und" and English texts.
  SetLanguage("");
  EXPECT_EQ(GetCurrentLanguage(), "und");
  EXPECT_EQ(L("Self"), "Self");
}

TEST_F(QuaroTest, WithoutTranslationsTextsPassThrough) {
  // Before any Init, and after an Init with no files loaded, lookups return the key and log
  // nothing, even in German.
  EXPECT_EQ(L("Self"), "Self");
  Init();
  SetLanguage("de");
  EXPECT_EQ(L("Self"), "Self");
  EXPECT_EQ(logged("Error in translation"), 0);
}

TEST_F(QuaroTest, InitTwiceKeepsTheLanguages) {
  load();
  // A second Init does not drop the translations already added.
  Init();
  SetLanguage("fr");
  EXPECT_EQ(L("Self"), "Soi-même");
}

TEST_F(QuaroTest, AddTranslationFSFailures) {
  Init();
  // A directory that doesn't exist is reported as an error.
  EXPECT_NE(AddTranslationFS(EmbeddedFiles(), "nowhere"), std::nullopt);

  // Files are read in name order; a bad one stops the reading, so fr never arrives.
  const platform::embed::FS broken({
      {"t/de.json", R"({"Self": "Selbst"})"},
      {"t/en.json", R"({"Self": )"},
      {"t/fr.json", R"({"Self": "Soi-même"})"},
  });
  // de.json is read before the broken en.json stops the reading. So de translates, while fr gives
  // back the key.
  EXPECT_NE(AddTranslationFS(broken, "t"), std::nullopt);
  SetLanguage("de");
  EXPECT_EQ(L("Self"), "Selbst");
  SetLanguage("fr");
  EXPECT_EQ(L("Self"), "Self");

  // Each of these is refused on its own: a JSON array, a non-string value, invalid UTF-8 bytes, a
  // file that isn't .json, and a name that isn't a language.
  const std::pair<const char*, const char*> invalid[] = {
      {"t/de.json", R"(["Self"])"},           {"t/de.json", R"({"Self": 1})"},
      {"t/de.json", "{\"Self\": \"\xff\"}"},  {"t/readme.md", R"({"Self": "Selbst"})"},
      {"t/12.json", R"({"Self": "Selbst"})"},
  };
  for (const auto& [path, body] : invalid) {
    SCOPED_TRACE(path + std::string(" ") + body);
    Reset();
    Init();
    EXPECT_NE(AddTranslationFS(platform::embed::FS(std::vector<platform::embed::File>{{path, body}}), "t"),
              std::nullopt);
  }
}

TEST_F(QuaroTest, EntriesThatAreNotFilesAreSkipped) {
  Init();
  const platform::embed::FS fs({
      {"t/de.json", R"({"Self": "Selbst"})"},
      {"t/old/fr.json", "not json at all"},
  });
  // Only files directly under "t" are read. The subdirectory entry is skipped, so its invalid
  // content causes no error.
  EXPECT_EQ(AddTranslationFS(fs, "t"), std::nullopt);
  SetLanguage("de");
  EXPECT_EQ(L("Self"), "Selbst");
}

TEST_F(QuaroTest, EmbeddedFilesAreTheSourceFiles) {
  // KESTRUNE_SOURCE_DIR must point at the source tree. Each embedded translation must equal
  // data/translations byte for byte, and reading in binary mode keeps line endings as they are.
  const char* root = std::getenv("KESTRUNE_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(EmbeddedFiles().ReadDir("translations").value(),
            (std::vector<std::string>{"de.json", "en.json", "fr.json"}));
  for (const char* name : {"de.json", "en.json", "fr.json"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(root) + "/data/translations/" + name, std::ios::binary);
    std::stringstream source;
    source << in.rdbuf();
    ASSERT_FALSE(source.str().empty());
    EXPECT_EQ(EmbeddedFiles().ReadFile(std::string("translations/") + name).value(), source.str());
  }
}

}  // namespace
}  // namespace quaro
