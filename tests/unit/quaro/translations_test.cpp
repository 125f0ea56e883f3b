// The translation files themselves: same keys, same placeholders, English values equal to their keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "platform/embed/embed.h"
#include "platform/log/log.h"
#include "quaro/quaro.h"

namespace quaro {
namespace {

// Returns the embedded file as an ordered_json, keeping the key order as written so that order can
// be checked. A missing file gives a null value, while malformed JSON throws from parse.
nlohmann::ordered_json file(std::string_view lang) {
  auto bytes = EmbeddedFiles().ReadFile("translations/" + std::string(lang) + ".json");
  if (!bytes) return {};
  return nlohmann::ordered_json::parse(*bytes);
}

std::vector<std::string> placeholders(const std::string& text) {
  // Matches printf-style specifiers: flags, width, optional precision, then a letter or %. For
  // example, "%d%c ?" gives {"%d", "%c"} and "100%%" gives {"%%"}.
  static const std::regex re(R"(%[-+ #0]*[0-9]*(\.[0-9]+)?[a-zA-Z%])");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    out.push_back(it->str());
  }
  return out;
}

std::string edge(const std::string& s, bool front) {
  // Counts the run of spaces and line feeds at the front or back. For "  ab\n" that is 2 at the
  // front and 1 at the back. A string of only blanks is returned whole, and so is an empty one.
  const size_t n = front ? s.find_first_not_of(" \n") : s.size() - 1 - s.find_last_not_of(" \n");
  if (n == std::string::npos || n > s.size()) return s;
  // For "  ab\n" the front edge is "  " and the back edge is "\n".
  return front ? s.substr(0, n) : s.substr(s.size() - n);
}

TEST(TranslationsTest, SameKeysInSortedOrder) {
  const auto en = file("en");
  ASSERT_TRUE(en.is_object());
  std::vector<std::string> keys;
  for (const auto& [k, v] : en.items()) keys.push_back(k);
  // en.json keys must be in byte order, and de and fr must list exactly the same keys in the same
  // order.
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_FALSE(keys.empty());
  for (const char* lang : {"de", "fr"}) {
    SCOPED_TRACE(lang);
    std::vector<std::string> other;
    const auto doc = file(lang);
    for (const auto& [k, v] : doc.items()) other.push_back(k);
    EXPECT_EQ(other, keys);
  }
}

TEST(TranslationsTest, ValuesKeepPlaceholdersAndEdges) {
  for (const char* lang : {"en", "de", "fr"}) {
    const auto doc = file(lang);
    for (const auto& [key, value] : doc.items()) {
      SCOPED_TRACE(std::string(lang) + ": " + key);
      // Every value must be a non-empty string whose placeholders match its key's in number, kind
      // and order.
      ASSERT_TRUE(value.is_string());
      const auto text = value.get<std::string>();
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(placeholders(text), placeholders(key));
      // Callers glue these texts to others, so leading and trailing blanks and line feeds must survive.
      EXPECT_EQ(edge(text, true), edge(key, true));
      EXPECT_EQ(edge(text, false), edge(key, false));
    }
  }
}

TEST(TranslationsTest, EnglishValuesAreTheirKeysButForIdentifiers) {
  // "place bid" is the auction browser's enter key and reads as it stands (a bare "bid" says less).
  const std::map<std::string, std::string> identifiers = {{"description_label", "Description"},
                                                          {"description_key", "Description"}};
  const auto en = file("en");
  for (const auto& [key, value] : en.items()) {
    SCOPED_TRACE(key);
    auto it = identifiers.find(key);
    // Every English value equals its key, except the listed identifier keys.
    EXPECT_EQ(value.get<std::string>(), it == identifiers.end() ? key : it->second);
  }
}

TEST(TranslationsTest, TellingRows) {
  const auto de = file("de");
  const auto fr = file("fr");
  const std::tuple<const char*, const char*, const char*> rows[] = {
      {"Cannot connect to Kestrune server", "Verbindung zum Kestrune-Server nicht möglich",
       "Impossible de se connecter au serveur Kestrune"},
      {"Do you want to open your bank account for %d%c ?", "Möchten Sie Ihr Bankkonto für %d%c eröffnen?",
       "Voulez-vous ouvrir votre compte bancaire pour %d%c ?"},
      {"Self", "Selbst", "Soi-même"},
      {"h", "h", "h"},
      {"place bid", "bieten", "enchérir"},
  };
  // value(key, "") returns "" for an absent key, so a missing row fails with an empty text.
  for (const auto& [key, wantDe, wantFr] : rows) {
    SCOPED_TRACE(key);
    EXPECT_EQ(de.value(key, ""), wantDe);
    EXPECT_EQ(fr.value(key, ""), wantFr);
  }
}

// Every text with placeholders formats in every language with arguments of the kinds its key asks for.
TEST(TranslationsTest, EveryTranslationFormatsWithItsKeysArguments) {
  std::vector<std::string> refused;
  // Any line logged while one value is formatted counts as that value refusing its key's
  // arguments.
  platform::log::SetSink([&](std::string_view line) { refused.emplace_back(line); });
  for (const char* lang : {"en", "de", "fr"}) {
    const auto doc = file(lang);
    for (const auto& [key, value] : doc.items()) {
      std::vector<Arg> args;
      // Builds one argument per placeholder of the key: 1 for d and x, "x" for s, q and v, the
      // money sign for c, and 1.5 for f. Placeholders such as %% get nothing.
      for (const std::string& p : placeholders(key)) {
        switch (p.back()) {
          case 'd':
          case 'x':
            args.emplace_back(1);
            break;
          case 's':
          case 'q':
          case 'v':
            args.emplace_back("x");
            break;
          case 'c':
            args.emplace_back(U'\u01E4');
            break;
          case 'f':
            args.emplace_back(1.5);
            break;
          default:
            break;
        }
      }
      // Formats the translated value with the key's arguments, so a translation whose placeholders
      // differ from its key's logs here.
      Format(value.get<std::string>(), args);
      EXPECT_TRUE(refused.empty()) << lang << ": " << key << (refused.empty() ? "" : refused.back());
      refused.clear();
    }
  }
  // The sink captures the local vector refused, so it is removed before that vector goes out of
  // scope.
  platform::log::SetSink({});
}

// The literal texts the client looks up (L("...") and Lf("...") in src/), each with a file that uses it.
std::map<std::string, std::string> textsLookedUp(const std::filesystem::path& src) {
  // Matches L(" or Lf(" at a word boundary and captures the first string literal's contents,
  // escaped quotes included. A literal split into several adjacent pieces yields only its first
  // piece.
  static const std::regex call(R"re(\bLf?\(\s*"((?:[^"\\]|\\.)*)")re");
  std::map<std::string, std::string> texts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    // Only regular .cpp and .h files are read.
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path());
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string code = buffer.str();
    for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it) {
      const std::string literal = (*it)[1].str();
      std::string text;
      for (size_t i = 0; i < literal.size(); ++i) {
        // Unescapes the literal: \n and \t become a line feed and a tab, and any other escaped
        // character is kept as it is, so \" gives ". A trailing backslash stays.
        if (literal[i] != '\\' || i + 1 == literal.size()) {
          text += literal[i];
          continue;
        }
        const char next = literal[++i];
        text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
      }
      // emplace keeps the first file found for each text, and later files using the same text are
      // not recorded.
      texts.emplace(text, std::filesystem::relative(entry.path(), src).string());
    }
  }
  return texts;
}

// A text missing from a file shows in English and logs an error at every drawing.
TEST(TranslationsTest, EveryTextTheCodeLooksUpIsInEveryFile) {
  const char* root = std::getenv("KESTRUNE_SOURCE_DIR");
  ASSERT_NE(root, nullptr) << "the test runs with KESTRUNE_SOURCE_DIR set to the source tree";
  const auto texts = textsLookedUp(std::filesystem::path(root) / "src");
  // Requiring more than 100 distinct texts makes a broken pattern or path fail the test instead of
  // passing with nothing checked.
  ASSERT_GT(texts.size(), 100u) << "the scan found too few lookups to be working";
  EXPECT_TRUE(texts.contains("Cannot connect to Kestrune server"));
  for (const char* lang : {"en", "de", "fr"}) {
    const auto doc = file(lang);
    for (const auto& [text, where] : texts) {
      // Each text the code looks up must be a key in every language file.
      EXPECT_TRUE(doc.contains(text)) << lang << ".json lacks \"" << text << "\" (" << where << ")";
    }
  }
}

}  // namespace
}  // namespace quaro
