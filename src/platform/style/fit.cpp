// Lines that fit their width by giving up whole pieces before cutting into one.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/style/style.h"

namespace platform::style {

namespace {

// Cut text ends in this character; cutText makes room for its width.
constexpr std::string_view Ellipsis = "\u2026";

// Splits at every newline: "" gives one empty line and "a\n" gives "a" and "".
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) return out;
    start = nl + 1;
  }
}

// Drops the blanks at the end of a cut text, looking past the style sequences that close it, so the
// ellipsis follows the last letter.
void trimBlanks(std::string& text) {
  // For "abc  \x1b[0m" the sequence is skipped and the blanks before it are erased, leaving
  // "abc\x1b[0m". Only a sequence of digits, ';' and ':' ending in 'm' is looked past.
  std::size_t end = text.size();
  while (end > 0) {
    if (text[end - 1] == ' ') {
      text.erase(--end, 1);
      continue;
    }
    if (text[end - 1] != 'm') return;
    const std::size_t esc = text.rfind('\x1b', end - 1);
    if (esc == std::string::npos || esc + 1 >= end || text[esc + 1] != '[') return;
    const std::string_view params = std::string_view(text).substr(esc + 2, end - 1 - (esc + 2));
    if (params.find_first_not_of("0123456789;:") != std::string_view::npos) return;
    end = esc;
  }
}

std::string cutText(const std::string& text, int room) {
  // The text is cut short enough that the ellipsis still fits in room.
  std::string out = Truncate(text, room - Width(Ellipsis));
  trimBlanks(out);
  return out + std::string(Ellipsis);
}

// Which pieces show and how many cells each gets.
class Fitting {
 public:
  Fitting(const std::vector<Piece>& pieces, int width)
      : pieces(pieces), width(width), full(pieces.size()), room(pieces.size()), shown(pieces.size(), true) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      full[i] = Width(pieces[i].text);
      if (pieces[i].right && firstRight == pieces.size()) firstRight = i;
    }
  }

  // With width 20, a cuttable 15-cell left piece with keep 5 and a 6-cell right piece: 15 + 6 + 1
  // gap = 22, so settle cuts the left piece to 13 and the line fits. Only when cutting fails does
  // the lowest drop rank go.
  void Fit() {
    // Cut pieces keep what they may keep; only then does a rank go, after which they may grow again. One that
    // yields before a rank gives up what it keeps first.
    settle();
    for (int rank = lowestRank(); used() > width && rank > 0; rank = lowestRank()) {
      cut([this, rank](std::size_t i) {
        const int yields = pieces[i].yieldsBefore;
        // For this rank's pass, only pieces whose yieldsBefore lies from 1 up to the rank may
        // shrink to one cell; any other piece keeps its current room.
        return yields > 0 && yields <= rank ? std::min(full[i], 1) : room[i];
      });
      if (used() <= width) return;
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].drop == rank) shown[i] = false;
      }
      settle();
    }
    // With no rank left to drop, every cuttable piece may shrink to one cell, or to none when its
    // text is empty.
    if (used() > width) cut([this](std::size_t i) { return std::min(full[i], 1); });
  }

  [[nodiscard]] std::string Line() const {
    std::string left;
    std::string right;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (!shown[i] || room[i] <= 0) continue;
      // A piece with less room than its full width is cut and ends in an ellipsis.
      const std::string text = room[i] < full[i] ? cutText(pieces[i].text, room[i]) : pieces[i].text;
      (i >= firstRight ? right : left) += text;
    }
    const int leftWidth = Width(left);
    const int rightWidth = Width(right);
    std::string line;
    // Both sides present need at least one blank between them; otherwise the gap may be zero.
    if (const int gap = width - leftWidth - rightWidth; gap >= (leftWidth > 0 && rightWidth > 0 ? 1 : 0)) {
      line = left + std::string(static_cast<std::size_t>(gap), ' ') + right;
    } else {
      // Only the uncut pieces are left and they are wider than the line.
      line = Truncate(left + (leftWidth > 0 && rightWidth > 0 ? " " : "") + right, width, Ellipsis);
    }
    // The line is padded to exactly width cells.
    if (const int pad = width - Width(line); pad > 0) line.append(static_cast<std::size_t>(pad), ' ');
    return line;
  }

 private:
  [[nodiscard]] int used() const {
    int left = 0;
    int right = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (shown[i]) (i >= firstRight ? right : left) += room[i];
    }
    // The extra cell is the blank that separates the left side from the right.
    return left + right + (left > 0 && right > 0 ? 1 : 0);
  }

  void settle() {
    // Reset to full width before cutting, so pieces cut earlier grow back once a rank has been
    // dropped.
    room = full;
    cut([this](std::size_t i) { return std::min(full[i], std::max(pieces[i].keep, 1)); });
  }

  template <typename Floor>
  void cut(Floor floor) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const int over = used() - width;
      if (over <= 0) return;
      if (!shown[i] || !pieces[i].cut) continue;
      // Earlier pieces absorb the overflow first; each shrinks by the remaining excess but not
      // below its floor, and the loop stops as soon as the line fits.
      room[i] = std::max(floor(i), room[i] - over);
    }
  }

  // The lowest rank among the pieces shown that may be dropped, 0 for none.
  [[nodiscard]] int lowestRank() const {
    int rank = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (shown[i] && pieces[i].drop > 0 && (rank == 0 || pieces[i].drop < rank)) rank = pieces[i].drop;
    }
    return rank;
  }

  const std::vector<Piece>& pieces;
  int width;
  std::vector<int> full;
  std::vector<int> room;
  std::vector<bool> shown;
  std::size_t firstRight = pieces.size();
};

}  // namespace

std::string FitLine(const std::vector<Piece>& pieces, int width) {
  // A width below one cell yields an empty line.
  if (width < 1) return {};
  Fitting fitting(pieces, width);
  fitting.Fit();
  return fitting.Line();
}

int LineWidth(const std::vector<Piece>& pieces) {
  int left = 0;
  int right = 0;
  bool atRight = false;
  for (const Piece& p : pieces) {
    atRight = atRight || p.right;
    (atRight ? right : left) += Width(p.text);
  }
  return left + right + (left > 0 && right > 0 ? 1 : 0);
}

std::string FitColumns(std::string_view left, std::string_view right, int width) {
  const auto leftLines = lines(left);
  const auto rightLines = lines(right);
  const std::size_t count = std::max(leftLines.size(), rightLines.size());
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += '\n';
    const std::string_view l = i < leftLines.size() ? leftLines[i] : std::string_view{};
    const std::string_view r = i < rightLines.size() ? rightLines[i] : std::string_view{};
    // Each row's left text may be cut, while its right text stays whole; the shorter column is
    // filled with empty rows.
    out += FitLine({Piece{.text = std::string(l), .cut = true}, Piece{.text = std::string(r), .right = true}}, width);
  }
  return out;
}

std::string FitRows(std::string_view text, int width, int rows, std::string_view tail) {
  // With no usable width the text and tail come back unwrapped.
  if (width < 1) return std::string(text) + std::string(tail);
  const std::string whole = std::string(text) + std::string(tail);
  std::vector<std::string> shown;
  const std::string wrapped = WordWrap(whole, width);
  for (const std::string_view line : lines(wrapped)) shown.emplace_back(line);
  if (rows >= 1 && std::cmp_greater(shown.size(), rows)) {
    const int tailWidth = Width(tail);
    // The tail is kept only if it leaves at least one cell for text; otherwise it is wrapped along
    // with the text.
    const bool keepTail = tailWidth < width;
    shown.clear();
    const std::string body = WordWrap(keepTail ? std::string(text) : whole, width);
    for (const std::string_view line : lines(body)) shown.emplace_back(line);
    // Joined again and cut: the last row says that more follows.
    std::string rest;
    for (std::size_t i = static_cast<std::size_t>(rows) - 1; i < shown.size(); ++i) {
      rest += (rest.empty() ? "" : " ") + shown[i];
    }
    shown.resize(static_cast<std::size_t>(rows) - 1);
    const int room = keepTail ? width - tailWidth : width;
    std::string last = Width(rest) > room ? cutText(rest, room) : rest;
    shown.push_back(keepTail ? last + std::string(tail) : last);
  }
  std::string out;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (i > 0) out += '\n';
    // WordWrap may leave a word wider than the line, so each row is cut again.
    out += Width(shown[i]) > width ? cutText(shown[i], width) : shown[i];
  }
  return out;
}

}  // namespace platform::style
