// Colour profiles and the degradation of colours to what the terminal can show.
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "platform/style/internal.h"
#include "platform/style/style.h"

namespace platform::style {
namespace {

// -1 marks a profile neither detected nor set; ColorProfile replaces it on first use.
constexpr int Undetected = -1;
std::atomic<int> gProfile{Undetected};

// An unset variable and an empty one look the same to callers.
std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

}  // namespace

// NO_COLOR with any non-empty value, or TERM=dumb, disables colour before COLORTERM is considered;
// a TERM containing "256color" gives ANSI256, and anything else gives ANSI16.
Profile DetectColorProfile() {
  const std::string_view term = Env("TERM");
  if (!Env("NO_COLOR").empty() || term == "dumb") return Profile::NoColor;
  const std::string_view colorterm = Env("COLORTERM");
  if (colorterm == "truecolor" || colorterm == "24bit") return Profile::TrueColor;
  if (term.find("256color") != std::string_view::npos) return Profile::ANSI256;
  return Profile::ANSI16;
}

Profile ColorProfile() {
  int p = gProfile.load(std::memory_order_acquire);
  if (p == Undetected) {
    int detected = static_cast<int>(DetectColorProfile());
    // A concurrent SetColorProfile wins over detection.
    if (gProfile.compare_exchange_strong(p, detected, std::memory_order_acq_rel)) p = detected;
  }
  return static_cast<Profile>(p);
}

void SetColorProfile(Profile profile) {
  gProfile.store(static_cast<int>(profile), std::memory_order_release);
}

namespace detail {
namespace {

// RGB values for palette indices 0 to 15, used by PaletteRgb and Nearest16.
constexpr Rgb Basic[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
// Channel levels of the 6x6x6 colour cube at indices 16 to 231.
constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};

int Distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Maps a channel to the nearest cube level; the cut points are the midpoints 47.5 and 115, then
// steps of 40: 114 gives 1 (95), 115 gives 2 (135), and 200 gives 4 (215).
int CubeIndex(int v) {
  if (v < 48) return 0;
  if (v < 115) return 1;
  return (v - 35) / 40;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Callers pass values from 0 to 255 or SGR codes up to 107, which fit in 8 characters.
void AppendInt(std::string& out, int v) {
  char buf[8];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

}  // namespace

// Accepts "#rrggbb" in either case, or a decimal palette index from 0 to 255 with at most three
// digits; ansi stays -1 for the hex form. Signs, extra characters and out-of-range numbers fail.
bool ParseColor(std::string_view c, Rgb& rgb, int& ansi) {
  ansi = -1;
  if (c.size() == 7 && c[0] == '#') {
    int v[6];
    for (int k = 0; k < 6; ++k) {
      v[k] = HexDigit(c[static_cast<std::size_t>(k) + 1]);
      if (v[k] < 0) return false;
    }
    rgb = {v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]};
    return true;
  }
  if (c.empty() || c.size() > 3) return false;
  int n = 0;
  auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), n);
  if (ec != std::errc() || end != c.data() + c.size() || n < 0 || n > 255) return false;
  ansi = n;
  rgb = PaletteRgb(n);
  return true;
}

// 196 gives i = 180, cube digits 5, 0, 0, and so (255, 0, 0). Grey indices 232 to 255 run 8, 18,
// …, 238; out-of-range indices give the default Rgb.
Rgb PaletteRgb(int index) {
  if (index < 0 || index > 255) return {};
  if (index < 16) return Basic[index];
  if (index >= 232) {
    const int v = 8 + 10 * (index - 232);
    return {v, v, v};
  }
  const int i = index - 16;
  return {CubeLevels[i / 36], CubeLevels[(i / 6) % 6], CubeLevels[i % 6]};
}

// Picks the nearer of the closest cube colour and the closest grey. For (200, 200, 200) the cube
// offers 188 (215 on each channel, distance 675) and the grey ramp offers step 19 (198, distance
// 12), so the result is 251.
int Nearest256(Rgb c) {
  const int ri = CubeIndex(c.r), gi = CubeIndex(c.g), bi = CubeIndex(c.b);
  const int cube = 16 + 36 * ri + 6 * gi + bi;
  const Rgb cubeRgb{CubeLevels[ri], CubeLevels[gi], CubeLevels[bi]};
  const int avg = (c.r + c.g + c.b) / 3;
  // Grey values are 8 + 10·k, so (avg − 3) / 10 rounds to the nearest step, with a tie going up:
  // avg 103 gives step 10 (108).
  const int greyStep = avg > 238 ? 23 : (avg < 3 ? 0 : (avg - 3) / 10);
  const int greyValue = 8 + 10 * greyStep;
  const Rgb greyRgb{greyValue, greyValue, greyValue};
  return Distance(c, greyRgb) < Distance(c, cubeRgb) ? 232 + greyStep : cube;
}

// Ties keep the lower index, since only a strictly smaller distance replaces the best.
int Nearest16(Rgb c) {
  int best = 0;
  int bestDistance = Distance(c, Basic[0]);
  for (int i = 1; i < 16; ++i) {
    const int d = Distance(c, Basic[i]);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// Appends SGR parameters only; returns false, appending nothing, for an empty or unparsable colour
// or NoColor. Indices 0–15 always use the short codes (index 3 gives 33, or 43 as background), and
// under ANSI16 other colours go to the nearest of them: "#ff0000" gives 91. A palette index from
// 16 up stays "5;n" even under TrueColor; under ANSI256, "#ff0000" gives "38;5;196".
bool AppendColorParams(std::string& out, std::string_view color, bool background, Profile profile) {
  if (color.empty() || profile == Profile::NoColor) return false;
  Rgb rgb;
  int ansi = -1;
  if (!ParseColor(color, rgb, ansi)) return false;
  int basic = -1;
  if (ansi >= 0 && ansi < 16) {
    basic = ansi;
  } else if (profile == Profile::ANSI16) {
    basic = Nearest16(rgb);
  }
  if (basic >= 0) {
    AppendInt(out, (basic < 8 ? 30 : 90) + (background ? 10 : 0) + basic % 8);
    return true;
  }
  out.append(background ? "48;" : "38;");
  if (profile == Profile::TrueColor && ansi < 0) {
    out.append("2;");
    AppendInt(out, rgb.r);
    out += ';';
    AppendInt(out, rgb.g);
    out += ';';
    AppendInt(out, rgb.b);
    return true;
  }
  out.append("5;");
  AppendInt(out, ansi >= 0 ? ansi : Nearest256(rgb));
  return true;
}

}  // namespace detail
}  // namespace platform::style
