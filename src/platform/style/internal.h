#pragma once
// Pieces shared by the style implementation files (and its tests): escape scanning, grapheme
// clusters, line cutting and colour degradation.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/style/style.h"

namespace platform::style::detail {

inline constexpr char Esc = '\x1b';
inline constexpr std::string_view Reset = "\x1b[0m";
inline constexpr int TabWidth = 4;

// Length of the escape sequence starting at s[i] (s[i] is ESC); at least 1. A sequence never
// swallows a line feed, so text can be split into lines before it is scanned.
std::size_t EscapeLength(std::string_view s, std::size_t i);

// False for a sequence cut short (no final byte or terminator) or a lone ESC. Output drops such
// sequences, since text put after them would change what they swallow.
bool IsCompleteEscape(std::string_view seq);
// Broken escapes are left out of what is drawn, so the characters either side of one end up side by
// side and may join into one cluster of another width ("❤", a broken escape, U+FE0F). Cutting and
// wrapping measure the text without them: out gets that text, and the result tells whether there
// was any broken escape at all (out is untouched otherwise).
bool WithoutBrokenEscapes(std::string_view text, std::string& out);

// True for an SGR sequence that resets every attribute ("ESC[m", "ESC[0m").
bool IsSgrReset(std::string_view seq);
// True for any SGR sequence (CSI ... m).
bool IsSgr(std::string_view seq);

struct Cluster {
  std::size_t end;  // one past the cluster's last byte
  int width;        // terminal cells
};

// The grapheme cluster starting at s[i], which is neither ESC nor a line feed. A tab is its own
// cluster of TabWidth cells.
Cluster NextCluster(std::string_view s, std::size_t i);

// Cells of one line (no line feeds expected); escapes count 0.
int LineWidth(std::string_view line);

// Appends line cut to at most width cells. Escapes before the cut are kept; when something is cut,
// tail is appended (itself cut to fit) and a style left open is closed. Tabs become spaces.
void AppendTruncatedLine(std::string& out, std::string_view line, int width, std::string_view tail, int tailWidth);

// Word-wraps text to width cells. longWords: break words wider than the width (otherwise they
// stay whole on a line of their own). hyphens: a line may also break after a hyphen. Open SGR
// styles are closed at the end of every line and reopened on the next.
std::string WrapText(std::string_view text, int width, bool longWords, bool hyphens);

// A line of a block with its width in cells.
struct Line {
  std::string_view text;
  int width;
};

// Cells before the content when gap cells are shared out at pos: the odd cell goes after.
int Lead(int gap, Position pos);

// Appends n spaces (none for n <= 0).
void Spaces(std::string& out, int n);

// Colour handling.
struct Rgb {
  int r = 0, g = 0, b = 0;
};
// Parses "#RRGGBB" (true colour) or "0".."255" (ANSI); false for anything else.
bool ParseColor(std::string_view c, Rgb& rgb, int& ansi);
Rgb PaletteRgb(int index);
int Nearest256(Rgb c);
int Nearest16(Rgb c);
// Appends the SGR parameters of a colour for the profile (e.g. "38;5;196"); nothing for an
// empty or invalid colour or NoColor. Returns whether anything was appended.
bool AppendColorParams(std::string& out, std::string_view color, bool background, Profile profile);

}  // namespace platform::style::detail
