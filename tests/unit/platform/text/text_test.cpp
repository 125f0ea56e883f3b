#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::text {
namespace {

TEST(CleanTest, DropsControlsKeepsLineFeed) {
  struct Case {
    std::string in, want;
  };
  const std::vector<Case> cases = {
      {"plain text", "plain text"},
      {"a\tb", "a b"},
      {"line\nnext", "line\nnext"},
      {"a\r\nb", "a\nb"},
      {"\x1b[31mred\x1b[0m", "[31mred[0m"},
      {std::string("nul\0byte", 8), "nulbyte"},
      {"bell\x07 del\x7f", "bell del"},
      {"c1\xc2\x9b"
       "31m \xc2\x85!",
       "c131m !"},                       // CSI and NEL as C1 code points
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},  // U+00A0 is printable
      {"Stra\xc3\x9f"
       "e \xe6\x97\xa5",
       "Stra\xc3\x9f"
       "e \xe6\x97\xa5"},
      {"bad\x9b"
       "byte",
       "bad\xef\xbf\xbd"
       "byte"},  // a raw 8-bit CSI byte
      {"cut\xe6\x97", "cut\xef\xbf\xbd\xef\xbf\xbd"},
      // Bidirectional controls: U+202A..U+202E and U+2066..U+2069 go; U+2065 (unassigned) stays.
      {"\xe2\x80\xae"
       "evil\xe2\x80\xaa\xe2\x80\xac",
       "evil"},
      {"\xe2\x81\xa6"
       "a\xe2\x81\xa9\xe2\x81\xa7\xe2\x81\xa8",
       "a"},
      {"keep\xe2\x81\xa5", "keep\xe2\x81\xa5"},
      // The marks go as well: the Arabic letter mark U+061C, LRM U+200E and RLM U+200F, which reorder
      // the neutral characters beside them; their neighbours U+061B, U+200D and U+2010 stay.
      {"(\xd8\x9c"
       "a)\xe2\x80\x8e[b]\xe2\x80\x8f",
       "(a)[b]"},
      {"\xd8\x9b\xe2\x80\x90", "\xd8\x9b\xe2\x80\x90"},
      // Zero-width joiner inside an emoji sequence (woman, ZWJ, laptop) stays whole.
      {"\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb", "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Clean(c.in), c.want);
  }
}

TEST(ValidUTF8Test, ReplacesEachStrayByteAndKeepsTheRest) {
  struct Case {
    std::string in, want;
  };
  const std::vector<Case> cases = {
      {"plain\ttext\x1b", "plain\ttext\x1b"},  // only the encoding is repaired
      {"Stra\xc3\x9f"
       "e \xe6\x97\xa5 \xef\xbf\xbd",
       "Stra\xc3\x9f"
       "e \xe6\x97\xa5 \xef\xbf\xbd"},
      {"a\xff"
       "b",
       "a\xef\xbf\xbd"
       "b"},
      {"cut\xe6\x97", "cut\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // an encoded surrogate
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // an overlong "/"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ValidUTF8(c.in), c.want);
  }
}

TEST(CodePointsTest, OneEntryPerCodePointAndPerStrayByte) {
  const std::string fffd = "\xef\xbf\xbd";
  EXPECT_EQ(CodePoints(""), std::vector<std::string>{});
  EXPECT_EQ(CodePoints("a\ne\xcc\x81\xe6\x97\xa5"),
            (std::vector<std::string>{"a", "\n", "e", "\xcc\x81", "\xe6\x97\xa5"}));
  EXPECT_EQ(CodePoints("x\xff\xe6\x97"), (std::vector<std::string>{"x", fffd, fffd, fffd}));
}

TEST(GraphemesTest, SplitsClustersAndMeasuresCells) {
  struct Case {
    std::string in;
    std::vector<std::string> clusters;
    int width;
  };
  const std::vector<Case> cases = {
      {"", {}, 0},
      {"ab", {"a", "b"}, 2},
      {"e\xcc\x81x", {"e\xcc\x81", "x"}, 2},                              // e + combining acute
      {"\xe6\x97\xa5\xe6\x9c\xac", {"\xe6\x97\xa5", "\xe6\x9c\xac"}, 4},  // two wide CJK
      {"\xe2\x9d\xa4\xef\xb8\x8f", {"\xe2\x9d\xa4\xef\xb8\x8f"}, 2},      // heart + VS16
      {"\xc3\xa4\xc3\xb6", {"\xc3\xa4", "\xc3\xb6"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Graphemes(c.in), c.clusters);
    EXPECT_EQ(StringWidth(c.in), c.width);
  }
}

}  // namespace
}  // namespace platform::text
