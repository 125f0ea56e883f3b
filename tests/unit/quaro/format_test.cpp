/*
 * Tests quaro::Format, which fills printf-like verbs such as %d, %c, %s, %f, %x, %v and %q from a
 * list of Arg values. The fixture routes platform log lines into lines for the length of each
 * test, so tests can count what Format logs. Formats that match their arguments must log nothing.
 * Any mismatch returns the format text unchanged, with exactly one log line that names it. Lf is
 * checked to translate first and then fill.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/log/log.h"
#include "quaro/quaro.h"

namespace quaro {
namespace {

// The money sign U+01E4, printed as Ǥ by the %c cases.
constexpr char32_t money = U'\u01E4';

class FormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink lambda captures this, so TearDown removes it before the fixture is destroyed.
    platform::log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override { platform::log::SetSink({}); }
  std::vector<std::string> lines;
};

TEST_F(FormatTest, FillsMatchingPlaceholders) {
  struct Case {
    std::string_view format;
    std::vector<Arg> args;
    std::string want;
  };
  // The cases cover width, precision, zero padding, left alignment, %% escapes and the 64-bit
  // extremes. They also check that code point 0x110000, beyond Unicode, becomes U+FFFD, and that
  // an argument's own text such as "%d stays text" is not read as a format.
  const Case cases[] = {
      {"Sell price : %d%c", {120, money}, "Sell price : 120Ǥ"},
      {"The sender asks you to pay %d %c to access the attachments.",
       {7, money},
       "The sender asks you to pay 7 Ǥ to access the attachments."},
      {"%d %s | %d %s | %c%d %s", {2, "h", 3, "x", money, 15, "fee"}, "2 h | 3 x | Ǥ15 fee"},
      {"Möchten Sie Ihr Bankkonto für %d%c eröffnen?", {-5, money}, "Möchten Sie Ihr Bankkonto für -5Ǥ eröffnen?"},
      {"%.1f%%", {12.345}, "12.3%"},
      {"%3.0f|%02d|%x", {7.6, 5, 255}, "  8|05|ff"},
      {"%v %v %v %v", {1, "a", U'é', 2.5}, "1 a é 2.5"},
      {"%q", {"say \"hi\"\n"}, R"("say \"hi\"\n")"},
      {"%s", {"%d stays text"}, "%d stays text"},
      {"%d", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
      {"%d", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
      {"%c%c", {U'\U0001F600', 'A'}, "\U0001F600A"},
      {"%c", {char32_t{0x110000}}, "\uFFFD"},
      {"%-4s|%5s", {"ab", "cd"}, "ab  |   cd"},
      {"no placeholders", {}, "no placeholders"},
      {"100%% sure", {}, "100% sure"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Format(c.format, c.args), c.want);
  }
  // No matching case may write a log line.
  EXPECT_TRUE(lines.empty());
}

TEST_F(FormatTest, MismatchGivesTheTextUnfilledAndOneLogLine) {
  struct Case {
    std::string_view format;
    std::string_view why;
  };
  // Each format is paired with a call whose arguments don't fit it: by count, by kind, or through
  // a verb or width the formatter refuses.
  const std::pair<Case, std::function<std::string(std::string_view)>> cases[] = {
      {{"%d%c", "too few"}, [](std::string_view f) { return Format(f, {5}); }},
      {{"%d", "too many"},
       [](std::string_view f) {
         return Format(f, {5, money});
       }},
      {{"plain", "too many"}, [](std::string_view f) { return Format(f, {"x"}); }},
      {{"%d%c", "swapped"},
       [](std::string_view f) {
         return Format(f, {money, 5});
       }},
      {{"%s", "integer for text"}, [](std::string_view f) { return Format(f, {5}); }},
      {{"%d", "text for integer"}, [](std::string_view f) { return Format(f, {"5"}); }},
      {{"%c", "integer for char"}, [](std::string_view f) { return Format(f, {484}); }},
      {{"%.1f", "integer for float"}, [](std::string_view f) { return Format(f, {1}); }},
      {{"%d", "float for integer"}, [](std::string_view f) { return Format(f, {1.5}); }},
      {{"%n", "unknown verb"}, [](std::string_view f) { return Format(f, {1}); }},
      {{"50%", "lone percent"}, [](std::string_view f) { return Format(f, {}); }},
      {{"%*d", "star width"},
       [](std::string_view f) {
         return Format(f, {3, 1});
       }},
      {{"%99999999d", "huge width"}, [](std::string_view f) { return Format(f, {1}); }},
  };
  for (const auto& [c, call] : cases) {
    SCOPED_TRACE(c.why);
    lines.clear();
    // For example, "%d%c" given only 5 comes back as "%d%c". The one log line must contain the
    // format text.
    EXPECT_EQ(call(c.format), c.format);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.format), std::string::npos) << lines[0];
  }
}

TEST_F(FormatTest, LfTranslatesThenFills) {
  // After Reset no translation is loaded, so Lf's lookup yields the English format, which is then
  // filled with 3 and Ǥ.
  Reset();
  EXPECT_EQ(Lf("Sell price : %d%c", {3, money}), "Sell price : 3Ǥ");
}

}  // namespace
}  // namespace quaro
