/*
 * Turns a rendered terminal string into a grid of styled cells and checks it against a frame file
 * stored beside the test's source. ParseCells walks the text and escape sequences while keeping a
 * pen of SGR attributes that each new cell copies. FrameFileText prints the grid as a size line,
 * right-trimmed text and, when asked, one style letter per cell plus a legend. ExpectFrameFile
 * finds frames/<name>.txt next to the calling source file, passes when it matches, rewrites it
 * when KESTRUNE_ACCEPT_FRAMES is 1, and otherwise reports a line-by-line difference.
 */
#include "support/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/text/text.h"

namespace testsupport {

namespace {

// --- SGR parsing ---

// Length of the escape sequence at s[i] (an ESC): CSI up to its final byte, OSC up to BEL or ST,
// otherwise ESC and one byte.
std::size_t EscapeLength(std::string_view s, std::size_t i) {
  // An ESC that is the last byte of the string counts as a one-byte sequence.
  if (i + 1 >= s.size()) return 1;
  if (s[i + 1] == '[') {
    // CSI: parameter and intermediate bytes (below 0x40) are skipped up to a final byte in
    // 0x40..0x7e, and min clamps an unterminated sequence to the end of the string. Example:
    // "\x1b[1;31m" at i=0 stops at j=6 ('m'), giving length 7.
    std::size_t j = i + 2;
    while (j < s.size() && (static_cast<unsigned char>(s[j]) < 0x40 || static_cast<unsigned char>(s[j]) > 0x7e)) ++j;
    return std::min(s.size(), j + 1) - i;
  }
  if (s[i + 1] == ']') {
    for (std::size_t j = i + 2; j < s.size(); ++j) {
      if (s[j] == '\a') return j + 1 - i;
      if (s[j] == '\x1b' && j + 1 < s.size() && s[j + 1] == '\\') return j + 2 - i;
    }
    // An OSC with no BEL or ST terminator swallows the rest of the string.
    return s.size() - i;
  }
  return 2;
}

// Splits on ';' or ':' and ignores any other byte; an empty field becomes 0, so "" gives {0},
// which ApplySgr treats as a reset, and "1;;4" gives {1,0,4}.
std::vector<int> SgrParams(std::string_view params) {
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';' || c == ':') {
      out.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  out.push_back(any ? value : 0);
  return out;
}

std::string Hex(int r, int g, int b) {
  char buf[8];
  // Each part is masked to 0..255, e.g. 255,0,0 gives "#ff0000".
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r & 0xff, g & 0xff, b & 0xff);
  return buf;
}

// Applies one SGR sequence's parameters to the pen.
void ApplySgr(Cell& pen, std::string_view params) {
  const std::vector<int> p = SgrParams(params);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    // Extended colours: 38/48;5;n or 38/48;2;r;g;b.
    if (v == 38 || v == 48) {
      std::string& target = v == 38 ? pen.fg : pen.bg;
      // 38;5;n stores the palette index as decimal text, and 38;2;r;g;b stores "#rrggbb"; i then
      // skips the consumed parameters, so 48;2;255;0;0 sets bg to "#ff0000" and moves on by four.
      if (i + 2 < p.size() && p[i + 1] == 5) {
        target = std::to_string(p[i + 2]);
        i += 2;
      } else if (i + 4 < p.size() && p[i + 1] == 2) {
        target = Hex(p[i + 2], p[i + 3], p[i + 4]);
        i += 4;
      }
      continue;
    }
    if (v == 0) {
      pen = Cell{};
    } else if (v == 1) {
      pen.bold = true;
    } else if (v == 2) {
      pen.faint = true;
    } else if (v == 3) {
      pen.italic = true;
    } else if (v == 4) {
      pen.underline = true;
    } else if (v == 5 || v == 6) {
      pen.blink = true;
    } else if (v == 7) {
      pen.reverse = true;
    } else if (v == 9) {
      pen.strikethrough = true;
    } else if (v == 22) {
      pen.bold = pen.faint = false;
    } else if (v == 23) {
      pen.italic = false;
    } else if (v == 24) {
      pen.underline = false;
    } else if (v == 25) {
      pen.blink = false;
    } else if (v == 27) {
      pen.reverse = false;
    } else if (v == 29) {
      pen.strikethrough = false;
    } else if (v >= 30 && v <= 37) {
      pen.fg = std::to_string(v - 30);
    } else if (v == 39) {
      pen.fg.clear();
    } else if (v >= 40 && v <= 47) {
      pen.bg = std::to_string(v - 40);
    } else if (v == 49) {
      pen.bg.clear();
    } else if (v >= 90 && v <= 97) {
      // Bright colours map to palette indexes 8..15, e.g. 91 sets fg to "9".
      pen.fg = std::to_string(v - 90 + 8);
    } else if (v >= 100 && v <= 107) {
      pen.bg = std::to_string(v - 100 + 8);
    }
  }
}

// Compares every attribute except the grapheme, so cells with different text but the same look
// count as one style.
bool SameStyle(const Cell& a, const Cell& b) {
  return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.faint == b.faint && a.italic == b.italic &&
         a.underline == b.underline && a.blink == b.blink && a.reverse == b.reverse &&
         a.strikethrough == b.strikethrough;
}

std::string RowText(const CellRow& row) {
  std::string out;
  for (const auto& c : row) out += c.grapheme;
  return out;
}

// Trims spaces only; tabs never reach here because ParseCells stores them as spaces.
std::string RightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The frame file's text: size line, trimmed text lines and, when asked, the style letters and legend.
std::string FrameFileText(const std::vector<CellRow>& rows, int width, int height, bool styles) {
  std::string out = std::to_string(width) + "x" + std::to_string(height) + "\n";
  std::vector<std::string> lines;
  for (const auto& row : rows) lines.push_back(RightTrimmed(RowText(row)));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (const auto& l : lines) out += l + "\n";
  if (!styles) return out;

  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#$%&*+=?@^~";
  std::vector<Cell> legend;
  std::vector<std::string> marks;
  for (const auto& row : rows) {
    std::string m;
    for (const auto& c : row) {
      // Plain cells are marked '.', and trailing dots are trimmed per row; continuation cells of
      // wide graphemes carry the pen's style and so get a letter.
      if (c.Plain()) {
        m += '.';
        continue;
      }
      std::size_t k = 0;
      while (k < legend.size() && !SameStyle(legend[k], c)) ++k;
      if (k == legend.size()) legend.push_back(c);
      m += k < kLetters.size() ? kLetters[k] : '!';
    }
    while (!m.empty() && m.back() == '.') m.pop_back();
    marks.push_back(m);
  }
  while (!marks.empty() && marks.back().empty()) marks.pop_back();
  out += "-- styles --\n";
  for (const auto& m : marks) out += m + "\n";
  out += "-- legend --\n";
  for (std::size_t k = 0; k < legend.size(); ++k)
    out += std::string(1, k < kLetters.size() ? kLetters[k] : '!') + " " + legend[k].StyleText() + "\n";
  return out;
}

// Where the test's source lives: the calling file's folder, found through the source tree when the
// compiler saw a relative path (as ccache's base_dir makes it).
std::filesystem::path SourceFolder(std::string_view file) {
  std::filesystem::path p(file);
  // An absolute path that exists is used as is.
  if (p.is_absolute() && std::filesystem::exists(p)) return p.parent_path();
  std::string root;
  // The environment variable takes precedence over the compile-time KESTRUNE_SOURCE_DIR.
  if (const char* env = std::getenv("KESTRUNE_SOURCE_DIR"); env != nullptr && *env != '\0') {
    root = env;
  } else {
#ifdef KESTRUNE_SOURCE_DIR
    root = KESTRUNE_SOURCE_DIR;
#endif
  }
  const std::string_view marker = "tests/";
  const auto at = file.rfind(marker);
  if (at == std::string_view::npos || root.empty()) return p.parent_path();
  // The part of the path from its last "tests/" is joined to the root, e.g.
  // "tests/ui/menu_test.cpp" with root "/src" gives folder "/src/tests/ui".
  return (std::filesystem::path(root) / file.substr(at)).parent_path();
}

std::string ReadFile(const std::filesystem::path& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  // found is false when the file cannot be opened; the returned text is then empty.
  found = static_cast<bool>(in);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Line by line: the lines that differ with their numbers (1 is the size line).
std::string Difference(const std::string& expected, const std::string& actual) {
  const auto e = SplitLines(expected);
  const auto a = SplitLines(actual);
  std::string out;
  int shown = 0;
  for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
    const std::string* el = i < e.size() ? &e[i] : nullptr;
    const std::string* al = i < a.size() ? &a[i] : nullptr;
    if (el != nullptr && al != nullptr && *el == *al) continue;
    // After 60 differing lines the rest are summarised in one line.
    if (++shown > 60) {
      out += "  ... more differences\n";
      break;
    }
    out += "  line " + std::to_string(i + 1) + ":\n";
    out += "    expected |" + (el != nullptr ? *el + "|" : std::string("(none)")) + "\n";
    out += "    actual   |" + (al != nullptr ? *al + "|" : std::string("(none)")) + "\n";
  }
  return out;
}

bool Accepting() {
  const char* v = std::getenv("KESTRUNE_ACCEPT_FRAMES");
  // Only the exact value "1" turns on accept mode.
  return v != nullptr && std::string_view(v) == "1";
}

}  // namespace

bool Cell::Plain() const {
  // The grapheme is ignored, so only the attributes decide whether a cell is plain.
  return SameStyle(*this, Cell{});
}

std::string Cell::StyleText() const {
  std::string out;
  auto add = [&out](const std::string& part) {
    if (!out.empty()) out += ' ';
    out += part;
  };
  if (!fg.empty()) add("fg=" + fg);
  if (!bg.empty()) add("bg=" + bg);
  if (bold) add("bold");
  if (faint) add("faint");
  if (italic) add("italic");
  if (underline) add("underline");
  if (blink) add("blink");
  if (reverse) add("reverse");
  if (strikethrough) add("strikethrough");
  return out.empty() ? "plain" : out;
}

std::vector<CellRow> ParseCells(const std::string& rendered, int width, int height) {
  std::vector<CellRow> rows;
  // The grid starts with one row, and each '\n' opens another, so n newlines give n+1 rows before
  // padding.
  rows.reserve(static_cast<std::size_t>(std::max(height, 1)));
  rows.emplace_back().reserve(static_cast<std::size_t>(std::max(width, 0)));
  Cell pen;
  std::string_view s(rendered);
  std::size_t i = 0;
  auto putText = [&](std::string_view text) {
    for (const auto& g : platform::text::Graphemes(text)) {
      // Carriage returns are dropped so CRLF output gives no extra cells.
      if (g == "\r") continue;
      const int w = platform::text::GraphemeWidth(g);
      CellRow& row = rows.back();
      // Zero-width graphemes, such as combining marks, join the previous cell; at the start of a
      // row they get a cell of their own.
      if (w == 0 && !row.empty()) {
        row.back().grapheme += g;
        continue;
      }
      Cell c = pen;
      // A tab becomes one space cell and is not expanded to a tab stop.
      c.grapheme = g == "\t" ? " " : g;
      row.push_back(std::move(c));
      // A grapheme of width 2 adds one empty continuation cell in the same style, so later columns
      // line up with the terminal.
      for (int k = 1; k < w; ++k) {
        Cell cont = pen;
        cont.grapheme.clear();
        row.push_back(cont);
      }
    }
  };
  while (i < s.size()) {
    const std::size_t next = s.find_first_of("\x1b\n", i);
    const std::size_t end = next == std::string_view::npos ? s.size() : next;
    if (end > i) putText(s.substr(i, end - i));
    if (end == s.size()) break;
    if (s[end] == '\n') {
      rows.emplace_back().reserve(static_cast<std::size_t>(std::max(width, 0)));
      i = end + 1;
      continue;
    }
    const std::size_t len = EscapeLength(s, end);
    const std::string_view seq = s.substr(end, len);
    // Only CSI sequences ending in 'm' change the pen; other sequences are skipped without
    // touching the grid, and the pen carries over newlines.
    if (seq.size() >= 3 && seq[1] == '[' && seq.back() == 'm') ApplySgr(pen, seq.substr(2, seq.size() - 3));
    i = end + len;
  }
  while (static_cast<int>(rows.size()) < height) rows.emplace_back();
  for (auto& row : rows)
    while (static_cast<int>(row.size()) < width) row.push_back(Cell{});
  return rows;
}

void ExpectFrameFile(const std::string& rendered, int width, int height, const std::string& name, bool styles,
                     std::source_location where) {
  const std::string actual = FrameFileText(ParseCells(rendered, width, height), width, height, styles);
  const std::filesystem::path file = SourceFolder(where.file_name()) / "frames" / (name + ".txt");
  bool found = false;
  const std::string expected = ReadFile(file, found);
  // An existing file with identical text passes without output.
  if (found && expected == actual) return;

  // In accept mode a missing or different file is written with the new frame, its folder created
  // first, and the test does not fail unless the write fails.
  if (Accepting()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << actual;
    if (!out) {
      ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "could not write " << file;
      return;
    }
    std::printf("[frame] %s %s\n", found ? "rewrote" : "wrote", file.c_str());
    return;
  }
  if (!found) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "no expected frame " << file << "; run with KESTRUNE_ACCEPT_FRAMES=1 to write it. The frame:\n"
        << actual;
    return;
  }
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << "frame " << name << " differs from " << file << "\n"
      << Difference(expected, actual) << "(KESTRUNE_ACCEPT_FRAMES=1 accepts the new frame)";
}

}  // namespace testsupport
