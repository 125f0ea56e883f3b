#include "platform/fuzzy/fuzzy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace platform::fuzzy {
namespace {

std::vector<int> Order(const std::vector<Match>& ms) {
  std::vector<int> out;
  for (const auto& m : ms) out.push_back(m.Index);
  return out;
}

TEST(FuzzyTest, RanksByScoreKeepingListOrderOnTies) {
  struct Case {
    std::string pattern;
    std::vector<std::string> data;
    std::vector<int> order;
  };
  const std::vector<Case> cases = {
      {"ab", {"cab", "ab", "xaxb", "ba"}, {1, 0, 2}},
      {"a", {"xa", "ya", "za"}, {0, 1, 2}},     // ties keep list order
      {"fb", {"foobar", "foo_bar"}, {1, 0}},    // after a separator
      {"fb", {"foobar", "fooBar"}, {1, 0}},     // at a camel-case boundary
      {"abc", {"axbxc", "xxabc"}, {1, 0}},      // a run of consecutive characters
      {"ab", {"a long list b", "ab"}, {1, 0}},  // unmatched characters cost
      {"zz", {"pizza", "zebra"}, {0}},          // every character, in order
      {"", {"b", "a"}, {0, 1}},                 // an empty pattern keeps everything
      {"x", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Order(Find(c.pattern, c.data)), c.order);
  }
}

TEST(FuzzyTest, FoldsCaseForGermanAndFrenchLetters) {
  struct Case {
    std::string pattern, value;
    std::vector<int> indexes;  // byte offsets of the matched characters
  };
  const std::vector<Case> cases = {
      {"ÉCOLE", "école", {0, 2, 3, 4, 5}},
      {"über", "Überweisung", {0, 2, 3, 4}},
      {"ça", "Ça va", {0, 2}},
      {"strasse", "Straße", {0, 1, 2, 3, 4, 6}},  // "ß" folds to "ss"
      {"STRAẞE", "strasse", {0, 1, 2, 3, 4, 5, 6}},
      {"é", "Café", {3}},
      {"ab", "xaxb", {1, 3}},
      {"ab", "xa_b ab", {5, 6}},                      // the best alignment, not the first
      {"ß", "BOSS", {2, 3}},                          // a plain-ASCII value against a needle that folds to ASCII
      {"kelvin", "\u212Aelvin", {0, 3, 4, 5, 6, 7}},  // the Kelvin sign folds to "k"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern + " in " + c.value);
    auto ms = Find(c.pattern, {c.value});
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_EQ(ms[0].MatchedIndexes, c.indexes);
    EXPECT_EQ(ms[0].Str, c.value);
  }
  EXPECT_TRUE(Find("ecol", {"école"}).empty());  // accents are letters of their own
  EXPECT_TRUE(Find("é", {"Cafe", "cafe"}).empty());
}

TEST(FuzzyTest, LongValuesAndBadBytesDoNotFail) {
  std::string longValue(600000, 'a');  // too long for the best-alignment search
  longValue += 'b';
  auto ms = Find("ab", {longValue, std::string("\xff\xfe"
                                               "ab")});
  ASSERT_EQ(ms.size(), 2u);
  EXPECT_EQ(ms[0].Index, 1);
  EXPECT_EQ(ms[1].MatchedIndexes, (std::vector<int>{0, 600000}));
}

// The lean scorer of list filters must rank exactly as Find does, or a filter's order would change
// with the list's length.
TEST(FuzzyTest, MatcherScoresAsFindDoes) {
  std::string longValue(600000, 'a');
  longValue += "b_ab";
  const std::vector<std::string> data = {
      "Iron Sword of the Elder #12",
      "fooBar",
      "foo_bar",
      "xaxb",
      "xa_b ab",
      "école",
      "Überweisung",
      "Straße",
      "BOSS",
      "\u212Aelvin",
      "\377\376ab",  // two bytes that are no UTF-8, then "ab"
      "",
      "a",
      "aaaa",
      "b a b a",
      longValue,
      "ÉCOLE of ÜBER",
  };
  for (const std::string pattern : {"a", "ab", "b", "e", "fb", "über", "ss", "ß", "é", "irsw", "kelvin", "zz", "ÉC"}) {
    SCOPED_TRACE(pattern);
    const Matcher matcher(pattern);
    std::vector<std::pair<int, int>> lean;
    for (int i = 0; i < static_cast<int>(data.size()); ++i) {
      if (const auto score = matcher.Score(data[static_cast<std::size_t>(i)])) lean.emplace_back(i, *score);
    }
    std::vector<std::pair<int, int>> full;
    for (const Match& m : Find(pattern, data)) full.emplace_back(m.Index, m.Score);
    std::ranges::sort(full);
    EXPECT_EQ(lean, full);
  }
}

// Values and patterns over a small alphabet (cases, separators, repeats) meet every branch of the
// alignment search.
TEST(FuzzyTest, MatcherScoresAsFindDoesOnManyValues) {
  std::mt19937 rng(7);
  const std::string alphabet = "abAB _c";
  auto word = [&](std::size_t most) {
    std::string out(rng() % (most + 1), ' ');
    for (char& ch : out) ch = alphabet[rng() % alphabet.size()];
    return out;
  };
  std::vector<std::string> data;
  for (int i = 0; i < 400; ++i) data.push_back(word(14));
  for (int i = 0; i < 60; ++i) {
    const std::string pattern = word(4);
    if (pattern.empty()) continue;
    SCOPED_TRACE("'" + pattern + "'");
    const Matcher matcher(pattern);
    for (const Match& m : Find(pattern, data)) {
      EXPECT_EQ(matcher.Score(data[static_cast<std::size_t>(m.Index)]), m.Score)
          << data[static_cast<std::size_t>(m.Index)];
    }
    int matched = 0;
    for (const auto& value : data) matched += matcher.Score(value) ? 1 : 0;
    EXPECT_EQ(matched, static_cast<int>(Find(pattern, data).size()));
  }
}

TEST(FuzzyTest, SortByScoreIsStable) {
  std::vector<Ranked> ranked = {{0, 5}, {1, -3}, {2, 5}, {3, 40}, {4, -3}, {5, 0}};
  SortByScore(ranked);
  std::vector<int> order;
  for (const Ranked& r : ranked) order.push_back(r.Index);
  EXPECT_EQ(order, (std::vector<int>{3, 0, 2, 5, 1, 4}));
  // Scores too far apart to count fall back to a comparison sort, as stable.
  ranked = {{0, 1}, {1, 1 << 30}, {2, 1}, {3, -(1 << 30)}};
  SortByScore(ranked);
  order.clear();
  for (const Ranked& r : ranked) order.push_back(r.Index);
  EXPECT_EQ(order, (std::vector<int>{1, 0, 2, 3}));
}

TEST(FuzzyTest, ALongerPatternNarrowsOnlyItsOwnPrefix) {
  struct Case {
    std::string earlier, later;
    bool narrows;
  };
  const Case cases[] = {
      {"i", "ir", true},  {"ir", "ir", true},  {"IR", "irs", true},  // folded before comparing
      {"ir", "i", false}, {"ir", "ri", false}, {"st", "ßt", false},  // "ß" folds to "ss"
      {"s", "ß", true},   {"é", "ÉC", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.earlier + " then " + c.later);
    EXPECT_EQ(Matcher(c.later).Narrows(Matcher(c.earlier)), c.narrows);
  }
}

}  // namespace
}  // namespace platform::fuzzy
