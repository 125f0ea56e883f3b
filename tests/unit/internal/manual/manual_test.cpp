/*
 * Tests the embedded scripts manual. manual::Get picks the text for the current language tag and
 * reports an unknown topic as an error. Each language file must follow a fixed section layout.
 * manual::Split turns raw text into a title and body lines: it drops leading blank lines, trims
 * the title, skips blank lines between title and body, and keeps body indentation. ManualTest
 * restores English after each test, because Get reads the current language.
 */
#include "internal/manual/manual.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/embed/embed.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"

namespace manual = internal::manual;

namespace {

// Sixty-four box-drawing horizontal characters. The body of each manual starts with this line, and
// section headings are framed by it.
const std::string Rule = [] {
  std::string r;
  for (int i = 0; i < 64; ++i) r += "\u2500";
  return r;
}();

class ManualTest : public ::testing::Test {
 protected:
  void TearDown() override { quaro::SetLanguage("en"); }
};

TEST_F(ManualTest, LanguageTagChoosesTheManual) {
  struct Case {
    const char* tag;
    const char* title;
  };
  // A region subtag falls back to its base language. Languages without a manual, such as es and
  // pt-BR, get the English one.
  for (const Case& c : std::vector<Case>{{"en", "Scripts manual"},
                                         {"en-GB", "Scripts manual"},
                                         {"de", "Skript-Handbuch"},
                                         {"de-CH", "Skript-Handbuch"},
                                         {"fr", "Manuel des scripts"},
                                         {"fr-CA", "Manuel des scripts"},
                                         {"es", "Scripts manual"},
                                         {"pt-BR", "Scripts manual"}}) {
    SCOPED_TRACE(c.tag);
    quaro::SetLanguage(c.tag);
    auto text = manual::Get("scripteditor");
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_EQ(text->Title, c.title);
    ASSERT_FALSE(text->Lines.empty());
    EXPECT_EQ(text->Lines.front(), Rule);
  }
}

TEST_F(ManualTest, TopicWithoutFileIsAnError) {
  // Each of these topics names no embedded file: a relative path, a name with a language suffix,
  // and the empty string. Each one gives the same message with the topic appended.
  for (const char* topic : {"nothere", "../translations/en", "scripteditor_en", ""}) {
    SCOPED_TRACE(topic);
    auto text = manual::Get(topic);
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error(), std::string("no manual available for the topic ") + topic);
  }
}

TEST_F(ManualTest, EveryLanguageFollowsTheLayout) {
  const std::regex heading(R"(^[1-8]\. [^a-z]+$)");
  for (const char* lang : {"en", "de", "fr"}) {
    SCOPED_TRACE(lang);
    auto data = manual::EmbeddedFiles().ReadFile(std::string("docs/scripteditor_") + lang + ".txt");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->find('\t'), std::string_view::npos);
    EXPECT_EQ(data->find('\r'), std::string_view::npos);

    const manual::Text text = manual::Split(*data);
    int sections = 0;
    for (std::size_t i = 0; i < text.Lines.size(); ++i) {
      const std::string& line = text.Lines[i];
      EXPECT_LE(platform::style::Width(line), 66) << line;
      // A section is a heading line framed by rules at i and i+2. The bounds check keeps i+2
      // inside Lines before it is read.
      if (line != Rule || i + 2 >= text.Lines.size() || text.Lines[i + 2] != Rule) continue;
      ++sections;
      EXPECT_TRUE(std::regex_match(text.Lines[i + 1], heading)) << text.Lines[i + 1];
      // Headings must be numbered 1 to 8 in order. Comparing two characters is enough because the
      // regex allows only single digits.
      EXPECT_EQ(text.Lines[i + 1].substr(0, 2), std::to_string(sections) + ".");
      ASSERT_LT(i + 3, text.Lines.size());
      EXPECT_EQ(text.Lines[i + 3], "");
      // Together with the loop's ++i, this moves past the closing rule, so that rule is not taken
      // as the opening of another section.
      i += 2;
    }
    EXPECT_EQ(sections, 8);
  }
}

TEST_F(ManualTest, ManualExplainsWhatAScriptNeeds) {
  // Each language names the rule limit, the fallback attack and the keys of the three areas.
  struct Case {
    const char* lang;
    std::vector<std::string> words;
  };
  for (const Case& c :
       std::vector<Case>{{"en", {"10 rules", "weapon attack", "cooling down", "(Duplicated)", "Not available"}},
                         {"de", {"10 Regeln", "Waffenangriff", "abklingt", "(Kopie)", "Nicht verfügbar"}},
                         {"fr", {"10 règles", "attaque avec son arme", "recharge", "(Copie)", "Indisponible"}}}) {
    SCOPED_TRACE(c.lang);
    quaro::SetLanguage(c.lang);
    auto text = manual::Get("scripteditor");
    ASSERT_TRUE(text.has_value());
    std::string all;
    for (const auto& l : text->Lines) all += l + "\n";
    for (const auto& w : c.words) EXPECT_NE(all.find(w), std::string::npos) << w;
    for (const char* key : {"\"1\"", "\"2\"", "\"3\"", "ctrl+e", "ctrl+s", "f1"})
      EXPECT_NE(all.find(key), std::string::npos) << key;
  }
}

TEST(ManualSplitTest, TitleAndBody) {
  const manual::Text plain = manual::Split("Title\n\n  body one\n\n    body two\n");
  EXPECT_EQ(plain.Title, "Title");
  // Traced: the input splits into "Title", "", "  body one", "", "    body two" and a final ""
  // after the last newline. The title is taken, the blank line after it is skipped, and the rest
  // is kept as is.
  EXPECT_EQ(plain.Lines, (std::vector<std::string>{"  body one", "", "    body two", ""}));

  for (const char* variant :
       {"\n\n \nTitle\n\n  body one\n\n    body two\n", "Title\r\n\r\n  body one\r\n\r\n    body two\r\n",
        "  Title  \n\n\n  body one\n\n    body two\n"}) {
    SCOPED_TRACE(variant);
    const manual::Text t = manual::Split(variant);
    EXPECT_EQ(t.Title, plain.Title);
    EXPECT_EQ(t.Lines, plain.Lines);
  }
}

TEST(ManualSplitTest, EdgeTexts) {
  for (const char* blank : {"", "\n", "  \n\t\n \r\n"}) {
    const manual::Text t = manual::Split(blank);
    EXPECT_EQ(t.Title, "");
    EXPECT_TRUE(t.Lines.empty());
  }
  // Blank lines after the title are skipped, so a title followed only by blank lines has no body.
  const manual::Text titleOnly = manual::Split("Only\n\n\n");
  EXPECT_EQ(titleOnly.Title, "Only");
  EXPECT_TRUE(titleOnly.Lines.empty());
  // A lone carriage return is not a line end.
  EXPECT_EQ(manual::Split("T\n\na\rb").Lines, (std::vector<std::string>{"a\rb"}));
}

}  // namespace
