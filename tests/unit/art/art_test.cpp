/*
 * Tests the block-letter banner. The glyph table is checked for its size, its per-character widths
 * and the shades its top and bottom rows use. CreateASCIIArtBrokenTitle is checked for how it
 * joins glyphs into exactly five rows, each glyph followed by one blank column, with letters
 * treated alike in either case and characters without a glyph left out.
 */
#include "art/art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text.h"

namespace {

// Splits on every newline and keeps empty pieces, so four newlines alone give five empty rows.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    auto nl = text.find('\n', start);
    out.push_back(text.substr(start, nl - start));
    if (nl == std::string::npos) return out;
    start = nl + 1;
  }
}

TEST(Glyphs, ThirtySevenGlyphsOfEvenWidthThatFadeDownwards) {
  const auto& glyphs = art::Glyphs();
  // 37 is 26 letters, 10 digits and the space, the same sets the loops below check for.
  ASSERT_EQ(glyphs.size(), 37U);
  for (const auto& [ch, glyph] : glyphs) {
    SCOPED_TRACE(static_cast<int>(ch));
    int want = 7;
    // Letters are 7 columns wide, O, Q and the digits 8, and the space 3.
    if (ch == U'O' || ch == U'Q' || (ch >= U'0' && ch <= U'9')) want = 8;
    if (ch == U' ') want = 3;
    for (const auto& line : glyph) EXPECT_EQ(platform::text::StringWidth(line), want);
    // Row 0 must avoid the two darker shades and row 4 the two darkest blocks, which is the
    // downward fade the test name refers to.
    EXPECT_EQ(glyph[0].find("▓"), std::string::npos);
    EXPECT_EQ(glyph[0].find("▒"), std::string::npos);
    EXPECT_EQ(glyph[4].find("█"), std::string::npos);
    EXPECT_EQ(glyph[4].find("▓"), std::string::npos);
  }
  for (char32_t c = U'A'; c <= U'Z'; ++c) EXPECT_TRUE(glyphs.contains(c));
  for (char32_t c = U'0'; c <= U'9'; ++c) EXPECT_TRUE(glyphs.contains(c));
  EXPECT_EQ(glyphs.at(U'K')[1], "█▓  ▓█ ");
  EXPECT_EQ(glyphs.at(U'Q')[3], "▓▒  ▒▒▒▓");
}

TEST(CreateASCIIArtBrokenTitle, ProductNameInEitherCase) {
  // The name has eight letters, none of them O or Q, so each row is 8 × (7 + 1) = 64 columns and
  // ends in a separator space.
  const std::string banner = art::CreateASCIIArtBrokenTitle("kestrune");
  EXPECT_EQ(banner, art::CreateASCIIArtBrokenTitle("KESTRUNE"));
  auto rows = lines(banner);
  ASSERT_EQ(rows.size(), 5U);
  for (const auto& row : rows) {
    EXPECT_EQ(platform::text::StringWidth(row), 64);
    EXPECT_EQ(row.back(), ' ');
  }
}

TEST(CreateASCIIArtBrokenTitle, CharactersWithoutGlyphAreSkipped) {
  const auto& g = art::Glyphs();
  auto rows = lines(art::CreateASCIIArtBrokenTitle("go!"));
  ASSERT_EQ(rows.size(), 5U);
  for (std::size_t i = 0; i < 5; ++i) {
    // G is 7 wide, O is 8, and each is followed by one space, giving 17. The '!' adds nothing.
    EXPECT_EQ(platform::text::StringWidth(rows[i]), 17);
    EXPECT_EQ(rows[i], g.at(U'G')[i] + " " + g.at(U'O')[i] + " ");
  }
  // Input with no renderable character, including accented letters and invalid UTF-8, still gives
  // five rows, all empty.
  for (const char* text : {"", "!?", "é-ü", "\xff\xfe"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(art::CreateASCIIArtBrokenTitle(text), "\n\n\n\n");
  }
}

TEST(CreateASCIIArtBrokenTitle, SpaceGlyphBetweenLettersAndDigits) {
  const auto& g = art::Glyphs();
  auto rows = lines(art::CreateASCIIArtBrokenTitle("ab 12"));
  ASSERT_EQ(rows.size(), 5U);
  for (std::size_t i = 0; i < 5; ++i) {
    // B's separator, the 3-column space glyph and the space's own separator add up to the five
    // blanks between B and 1.
    EXPECT_EQ(rows[i], g.at(U'A')[i] + " " + g.at(U'B')[i] + "     " + g.at(U'1')[i] + " " + g.at(U'2')[i] + " ");
    EXPECT_EQ(platform::text::StringWidth(rows[i]), 7 + 1 + 7 + 1 + 3 + 1 + 8 + 1 + 8 + 1);
  }
}

}  // namespace
