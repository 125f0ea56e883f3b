// Joining and placing blocks of text.
#include <algorithm>
#include <cmath>

#include "platform/style/internal.h"
#include "platform/style/style.h"

namespace platform::style {

// Floors gap times pos clamped to 0..1, so the odd cell always goes after: gap 5 at pos 0.5 gives
// floor(2.5) = 2 cells before and 3 after. Pos 1 gives the whole gap, and a gap of zero or less
// gives 0.
int detail::Lead(int gap, Position pos) {
  if (gap <= 0) return 0;
  const double p = pos >= 0.0 ? std::min(pos, 1.0) : 0.0;  // NaN counts as 0
  return std::clamp(static_cast<int>(std::floor(gap * p)), 0, gap);
}

void detail::Spaces(std::string& out, int n) {
  if (n > 0) out.append(static_cast<std::size_t>(n), ' ');
}

namespace {

using detail::Lead;
using detail::Line;
using detail::Spaces;

// Appends one entry per line, empty lines included: "a\n" yields "a" and "". The entries are views
// into text, so text must outlive out.
void SplitLines(std::string_view text, std::vector<Line>& out) {
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    out.push_back({line, detail::LineWidth(line)});
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

// Widest width among lines[from, to); 0 for an empty range.
int WidestOf(const std::vector<Line>& lines, std::size_t from, std::size_t to) {
  int w = 0;
  for (std::size_t i = from; i < to; ++i) w = std::max(w, lines[i].width);
  return w;
}

// Each line padded to width, shared out at pos, one per row.
void AppendAligned(std::string& out, const std::vector<Line>& lines, int width, Position pos) {
  bool first = true;
  for (const auto& l : lines) {
    if (!first) out += '\n';
    first = false;
    // A line wider than width gives a negative gap; Lead returns 0 and Spaces appends nothing, so
    // that line is kept unpadded.
    const int gap = width - l.width;
    const int lead = Lead(gap, pos);
    Spaces(out, lead);
    out.append(l.text);
    Spaces(out, gap - lead);
  }
}

}  // namespace

// Puts blocks side by side, row by row. Each block is padded to its own widest line, and a shorter
// block is moved down by Lead of its missing rows. The line views point into blocks, which stay
// alive for the whole call.
std::string JoinHorizontal(Position pos, const std::vector<std::string>& blocks) {
  if (blocks.empty()) return {};
  struct Block {
    std::size_t first, count;
    int width, lead;
  };
  // Per thread and kept: a screen joins many blocks each frame.
  thread_local std::vector<Line> lines;
  thread_local std::vector<Block> meta;
  // The kept vectors still hold views from the previous call, which point into that call's blocks,
  // so they are emptied first.
  lines.clear();
  meta.clear();
  std::size_t total = 0;
  int height = 0;
  for (const auto& b : blocks) {
    const std::size_t first = lines.size();
    SplitLines(b, lines);
    const std::size_t count = lines.size() - first;
    meta.push_back({first, count, WidestOf(lines, first, lines.size()), 0});
    height = std::max(height, static_cast<int>(count));
    total += b.size();
  }
  int rowWidth = 0;
  for (auto& m : meta) {
    // Example: height 5, a block of 2 lines and pos 0.5 give lead floor(1.5) = 1, so the block
    // fills rows 1 and 2.
    m.lead = Lead(height - static_cast<int>(m.count), pos);
    rowWidth += m.width;
  }
  std::string out;
  out.reserve(total + static_cast<std::size_t>(height) * (static_cast<std::size_t>(rowWidth) + 1));
  for (int row = 0; row < height; ++row) {
    if (row > 0) out += '\n';
    for (const auto& m : meta) {
      const int idx = row - m.lead;
      // Rows above or below a block become its width in spaces, so the blocks to its right stay in
      // their columns.
      if (idx < 0 || idx >= static_cast<int>(m.count)) {
        Spaces(out, m.width);
        continue;
      }
      const Line& l = lines[m.first + static_cast<std::size_t>(idx)];
      out.append(l.text);
      Spaces(out, m.width - l.width);
    }
  }
  return out;
}

// Stacks the lines of all blocks and pads each to the widest line of any block, placed across by
// pos. An empty block still adds one empty line.
std::string JoinVertical(Position pos, const std::vector<std::string>& blocks) {
  if (blocks.empty()) return {};
  thread_local std::vector<Line> lines;
  lines.clear();
  std::size_t total = 0;
  for (const auto& b : blocks) {
    SplitLines(b, lines);
    total += b.size() + 1;
  }
  const int width = WidestOf(lines, 0, lines.size());
  std::string out;
  out.reserve(total + lines.size() * static_cast<std::size_t>(width / 2 + 1));
  AppendAligned(out, lines, width, pos);
  return out;
}

std::string PlaceHorizontal(int width, Position pos, std::string_view text) {
  thread_local std::vector<Line> lines;
  lines.clear();
  SplitLines(text, lines);
  // Text already as wide as width, or wider, is returned unchanged.
  if (WidestOf(lines, 0, lines.size()) >= width) return std::string(text);
  std::string out;
  out.reserve(text.size() + lines.size() * (static_cast<std::size_t>(width) + 1));
  AppendAligned(out, lines, width, pos);
  return out;
}

// Adds gap rows of spaces as wide as the text, lead of them above. Example: height 4, a one-line
// text and pos 0 give no rows above and three below.
std::string PlaceVertical(int height, Position pos, std::string_view text) {
  const int have = Height(text);
  if (have >= height) return std::string(text);
  const int width = Width(text);
  const int gap = height - have;
  const int lead = Lead(gap, pos);
  std::string out;
  out.reserve(text.size() + static_cast<std::size_t>(gap) * (static_cast<std::size_t>(width) + 1));
  for (int i = 0; i < lead; ++i) {
    Spaces(out, width);
    out += '\n';
  }
  out.append(text);
  for (int i = lead; i < gap; ++i) {
    out += '\n';
    Spaces(out, width);
  }
  return out;
}

std::string Place(int width, int height, Position hpos, Position vpos, std::string_view text) {
  thread_local std::vector<Line> lines;
  lines.clear();
  SplitLines(text, lines);
  const int widest = WidestOf(lines, 0, lines.size());
  // Padded lines are measured again: padding can change how their edges join (a mark after a lead
  // space, an unfinished sequence taking in trailing ones).
  if (widest < width) return PlaceVertical(height, vpos, PlaceHorizontal(width, hpos, text));
  // A whole screen goes through here: as wide as the window already, it is measured once and copied once.
  // Its narrower lines (a title over a box as wide as the window) are still placed across the width.
  const int gap = std::max(height - static_cast<int>(lines.size()), 0);
  const int lead = Lead(gap, vpos);
  std::string out;
  std::size_t padding = 0;
  // Only when the widest line equals width are the lines padded; a text wider than width is copied
  // as it is, so only then is padding counted.
  if (widest == width) {
    for (const auto& l : lines) padding += static_cast<std::size_t>(widest - l.width);
  }
  out.reserve(text.size() + padding + static_cast<std::size_t>(gap) * (static_cast<std::size_t>(widest) + 1));
  for (int i = 0; i < lead; ++i) {
    // The added rows take the widest line's width, which may exceed width.
    Spaces(out, widest);
    out += '\n';
  }
  if (widest == width) {
    AppendAligned(out, lines, widest, hpos);
  } else {
    out.append(text);
  }
  for (int i = lead; i < gap; ++i) {
    out += '\n';
    Spaces(out, widest);
  }
  return out;
}

}  // namespace platform::style
