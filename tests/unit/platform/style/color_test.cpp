/*
 * Tests how style colors become SGR parameters for each color profile, and how the profile is
 * chosen. Params runs detail::AppendColorParams on an empty string, so an empty result means no
 * color is emitted. Colors given as #RRGGBB in either letter case, or as palette numbers 0 to 255,
 * degrade per profile, and any other input gives empty output. Nearest256 and PaletteRgb are
 * checked against each other. The fixture saves NO_COLOR, TERM and COLORTERM before environment
 * detection and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/style/internal.h"
#include "platform/style/style.h"

namespace platform::style {
namespace {

std::string Params(const std::string& color, bool background, Profile profile) {
  std::string out;
  detail::AppendColorParams(out, color, background, profile);
  return out;
}

TEST(ColorTest, DegradationPerProfile) {
  struct Case {
    std::string color;
    std::string trueColor, ansi256, ansi16;
  };
  // Hex colors keep their channels in TrueColor as 38;2;r;g;b and otherwise map to the nearest
  // palette entry. Numbers 0 to 15 give basic codes in every profile: 0 to 7 as 30 plus n, and 8
  // to 15 as 90 plus n minus 8, so 9 gives 91. Numbers 16 to 255 stay 38;5;n until ANSI16. The
  // last seven inputs are rejected.
  const std::vector<Case> cases = {
      {"#FF0000", "38;2;255;0;0", "38;5;196", "91"},
      {"#18B718", "38;2;24;183;24", "38;5;34", "32"},
      {"#5C5C5C", "38;2;92;92;92", "38;5;59", "90"},
      {"#808080", "38;2;128;128;128", "38;5;244", "90"},
      {"#EEEEEE", "38;2;238;238;238", "38;5;255", "97"},
      {"#000000", "38;2;0;0;0", "38;5;16", "30"},
      {"#ffffff", "38;2;255;255;255", "38;5;231", "97"},
      {"#039FFC", "38;2;3;159;252", "38;5;39", "96"},
      {"1", "31", "31", "31"},
      {"9", "91", "91", "91"},
      {"15", "97", "97", "97"},
      {"196", "38;5;196", "38;5;196", "91"},
      {"244", "38;5;244", "38;5;244", "90"},
      {"21", "38;5;21", "38;5;21", "94"},
      {"240", "38;5;240", "38;5;240", "90"},
      {"", "", "", ""},
      {"red", "", "", ""},
      {"#12345", "", "", ""},
      {"#GG0000", "", "", ""},
      {"256", "", "", ""},
      {"-1", "", "", ""},
      {"1a", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color);
    EXPECT_EQ(Params(c.color, false, Profile::TrueColor), c.trueColor);
    EXPECT_EQ(Params(c.color, false, Profile::ANSI256), c.ansi256);
    EXPECT_EQ(Params(c.color, false, Profile::ANSI16), c.ansi16);
    // NoColor yields nothing for every input, valid or not.
    EXPECT_EQ(Params(c.color, false, Profile::NoColor), "");
  }
}

TEST(ColorTest, Backgrounds) {
  // Backgrounds swap 38 for 48 and shift basic codes by 10, so 3 gives 43, and 11, which is 93 as
  // a foreground, gives 103 even in TrueColor.
  EXPECT_EQ(Params("#010203", true, Profile::TrueColor), "48;2;1;2;3");
  EXPECT_EQ(Params("#FF0000", true, Profile::ANSI256), "48;5;196");
  EXPECT_EQ(Params("3", true, Profile::ANSI16), "43");
  EXPECT_EQ(Params("11", true, Profile::TrueColor), "103");
}

TEST(ColorTest, Nearest256PicksTheCloserOfCubeAndGreyRamp) {
  struct Case {
    detail::Rgb rgb;
    int want;
  };
  const std::vector<Case> cases = {
      {{255, 0, 0}, 196}, {{0, 0, 0}, 16},        {{255, 255, 255}, 231}, {{128, 128, 128}, 244},
      {{8, 8, 8}, 232},   {{238, 238, 238}, 255}, {{95, 135, 175}, 67},   {{100, 100, 104}, 241},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(detail::Nearest256(c.rgb), c.want);
  }
  // Every palette entry from 16 up must map to an entry of the same color; the check compares
  // colors rather than indices.
  for (int i = 16; i < 256; ++i) {
    const auto rgb = detail::PaletteRgb(i);
    const int got = detail::Nearest256(rgb);
    const auto back = detail::PaletteRgb(got);
    EXPECT_TRUE(back.r == rgb.r && back.g == rgb.g && back.b == rgb.b) << i;
  }
}

class ProfileDetectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // saved keeps one slot per name in this order, and TearDown's names array must match it index
    // by index.
    for (const char* name : {"NO_COLOR", "TERM", "COLORTERM"}) {
      const char* v = std::getenv(name);
      saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    const char* names[] = {"NO_COLOR", "TERM", "COLORTERM"};
    for (std::size_t i = 0; i < 3; ++i) {
      if (saved[i]) {
        setenv(names[i], saved[i]->c_str(), 1);
      } else {
        unsetenv(names[i]);
      }
    }
  }
  // A null value unsets the variable, so a case can leave it absent rather than empty.
  static void set(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  std::vector<std::optional<std::string>> saved;
};

TEST_F(ProfileDetectionTest, FromEnvironment) {
  struct Case {
    const char *noColor, *term, *colorterm;
    Profile want;
  };
  // NO_COLOR counts only when non-empty, and TERM=dumb also turns color off. Otherwise a COLORTERM
  // of truecolor or 24bit gives TrueColor, and other COLORTERM values add nothing. A TERM
  // containing 256color gives ANSI256, and any other TERM, or none, leaves ANSI16.
  const std::vector<Case> cases = {
      {"1", "xterm-256color", "truecolor", Profile::NoColor},
      {nullptr, "dumb", "truecolor", Profile::NoColor},
      {nullptr, "xterm-256color", "truecolor", Profile::TrueColor},
      {nullptr, "xterm", "24bit", Profile::TrueColor},
      {"", "xterm", "truecolor", Profile::TrueColor},
      {nullptr, "screen-256color", nullptr, Profile::ANSI256},
      {nullptr, "xterm-256color", "yes", Profile::ANSI256},
      {nullptr, "xterm", nullptr, Profile::ANSI16},
      {nullptr, nullptr, nullptr, Profile::ANSI16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term ? c.term : "(none)") + " " + (c.colorterm ? c.colorterm : "(none)"));
    set("NO_COLOR", c.noColor);
    set("TERM", c.term);
    set("COLORTERM", c.colorterm);
    EXPECT_EQ(DetectColorProfile(), c.want);
  }
}

TEST_F(ProfileDetectionTest, SetOverridesDetection) {
  // A profile set explicitly wins over detection, even when NO_COLOR is set afterwards.
  SetColorProfile(Profile::ANSI256);
  set("NO_COLOR", "1");
  EXPECT_EQ(ColorProfile(), Profile::ANSI256);
  SetColorProfile(Profile::NoColor);
  EXPECT_EQ(ColorProfile(), Profile::NoColor);
}

}  // namespace
}  // namespace platform::style
