#include "platform/fuzzy/fuzzy.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform::fuzzy
