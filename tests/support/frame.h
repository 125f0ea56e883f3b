#pragma once
// Frames as cells and frame files: what the harness's whole-frame tests and the unit tests' widget frames
// compare. A frame file (frames/<name>.txt beside the calling test) holds the size line ("120x40"), then the
// frame's text, each line without trailing spaces and without trailing empty lines; with styles, a styles
// section follows: one letter per cell ('.' for plain cells, trailing plain cells left out) and a legend of
// the letters' styles. KESTRUNE_ACCEPT_FRAMES=1 in the environment writes the files instead of failing.
// Link: testsupport_frame.
#include <source_location>
#include <string>
#include <vector>

namespace testsupport {

// One terminal cell of the frame. A wide grapheme takes two cells; the second has an empty grapheme.
// Colours as the renderer wrote them: "" (terminal default), "0".."255" or "#rrggbb".
struct Cell {
  std::string grapheme = " ";
  std::string fg;
  std::string bg;
  bool bold = false;
  bool faint = false;
  bool italic = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  bool strikethrough = false;

  [[nodiscard]] bool Plain() const;
  // "fg=1 bg=#102030 bold", "plain" for a plain cell; the style only, not the grapheme.
  [[nodiscard]] std::string StyleText() const;
};
using CellRow = std::vector<Cell>;

// Parses rendered text (SGR escapes) into rows of cells; every row is padded with plain spaces to width
// and there are at least height rows. Other escapes are skipped.
std::vector<CellRow> ParseCells(const std::string& rendered, int width, int height);

// Compares rendered text, read as a width x height frame, with frames/<name>.txt beside the test file
// `where` names; a mismatch fails the test with the differing lines.
void ExpectFrameFile(const std::string& rendered, int width, int height, const std::string& name, bool styles,
                     std::source_location where);

}  // namespace testsupport
