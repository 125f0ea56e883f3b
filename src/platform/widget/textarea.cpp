/*
 * Implements a multi-line text editor that stores each line as grapheme clusters, with the cursor
 * as (row_, col_) cluster indices. Every edit calls edited before changing a line, which narrows
 * that line's wrap cache to the changed span; lineInserted and lineErased keep wraps_ parallel to
 * lines_. rows word-wraps lines lazily through wrapLine, only as far as a caller needs (View for
 * the window, the vertical moves and keepCursorVisible through the cursor), reusing cached rows
 * before and after a change. Update maps keys to edits and moves, then clears targetX_ unless the
 * move was vertical, scrolls to the cursor and restarts the blink.
 */
#include "platform/widget/textarea.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include <fmt/format.h>
#include <utf8proc.h>

#include "platform/text/text.h"
#include "platform/widget/textinput.h"

namespace platform::widget {
namespace {

using key::Keys;

// Only a plain space separates words; Clean has already turned tabs into spaces.
bool IsSpace(const std::string& c) {
  return c == " ";
}

int CellWidth(const std::string& c) {
  // A printable ASCII character, most of any text, is one cell without asking the width tables.
  if (c.size() == 1 && c[0] >= 0x20 && c[0] < 0x7f) return 1;
  // At least 1: a cluster of only zero-width marks still gets a cell, which Shown then fills.
  return std::max(1, text::StringWidth(c));
}

// What a cluster shows; one of only combining marks still fills the cell counted for it.
std::string Shown(const std::string& c) {
  // A lone combining mark gets a space after it, so the drawn width matches the one cell CellWidth
  // counted.
  return text::StringWidth(c) == 0 ? c + " " : c;
}

// Maps each code point through utf8proc's simple one-to-one case mapping; a cluster that fails to
// decode is returned unchanged.
std::string MapCase(const std::string& cluster, bool upper) {
  std::string out;
  std::size_t i = 0;
  while (i < cluster.size()) {
    utf8proc_int32_t cp = 0;
    auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(cluster.data() + i),
                              static_cast<utf8proc_ssize_t>(cluster.size() - i), &cp);
    if (n <= 0) return cluster;
    i += static_cast<std::size_t>(n);
    // Only the byte length can change here; the cluster count and cursor positions stay the same.
    cp = upper ? utf8proc_toupper(cp) : utf8proc_tolower(cp);
    utf8proc_uint8_t buf[4];
    auto len = utf8proc_encode_char(cp, buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(len));
  }
  return out;
}

std::string Spaces(int n) {
  return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string();
}

}  // namespace

TextAreaKeyMap DefaultTextAreaKeyMap() {
  return {
      .CharacterForward = Keys({"right", "ctrl+f"}),
      .CharacterBackward = Keys({"left", "ctrl+b"}),
      .WordForward = Keys({"alt+right", "alt+f"}),
      .WordBackward = Keys({"alt+left", "alt+b"}),
      .LineNext = Keys({"down", "ctrl+n"}),
      .LinePrevious = Keys({"up", "ctrl+p"}),
      .DeleteWordBackward = Keys({"alt+backspace", "ctrl+w"}),
      .DeleteWordForward = Keys({"alt+delete", "alt+d"}),
      .DeleteAfterCursor = Keys({"ctrl+k"}),
      .DeleteBeforeCursor = Keys({"ctrl+u"}),
      .InsertNewline = Keys({"enter", "ctrl+m"}),
      .DeleteCharacterBackward = Keys({"backspace", "ctrl+h"}),
      .DeleteCharacterForward = Keys({"delete", "ctrl+d"}),
      .LineStart = Keys({"home", "ctrl+a"}),
      .LineEnd = Keys({"end", "ctrl+e"}),
      .Paste = Keys({"ctrl+v"}),
      .InputBegin = Keys({"alt+<", "ctrl+home"}),
      .InputEnd = Keys({"alt+>", "ctrl+end"}),
      .CapitalizeWordForward = Keys({"alt+c"}),
      .LowercaseWordForward = Keys({"alt+l"}),
      .UppercaseWordForward = Keys({"alt+u"}),
      .TransposeCharacterBackward = Keys({"ctrl+t"}),
  };
}

TextAreaStyle DefaultTextAreaFocusedStyle() {
  TextAreaStyle s;
  s.CursorLineNumber.Foreground("7");
  s.LineNumber.Foreground("249");
  s.Placeholder.Foreground("240");
  return s;
}

TextAreaStyle DefaultTextAreaBlurredStyle() {
  TextAreaStyle s;
  s.CursorLineNumber.Foreground("249");
  s.LineNumber.Foreground("249");
  s.Placeholder.Foreground("240");
  return s;
}

TextArea::TextArea() = default;

// Lines are joined with '\n', with no break after the last line.
std::string TextArea::Value() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out += '\n';
    for (const auto& c : lines_[i]) out += c;
  }
  return out;
}

// Counts clusters plus one per line break; for example, lines "ab" and "c" give 2 + 1 + 1 = 4.
int TextArea::Length() const {
  int n = LineCount() - 1;
  for (const auto& l : lines_) n += static_cast<int>(l.size());
  return n;
}

void TextArea::Reset() {
  // lines_ never becomes empty, so lines_[row_] stays valid; a targetX_ of -1 means no remembered
  // column.
  lines_.assign(1, LineCells{});
  wraps_.assign(1, Wrap{});
  row_ = col_ = yOffset_ = 0;
  targetX_ = -1;
}

void TextArea::SetValue(std::string_view value) {
  Reset();
  InsertString(value);
}

void TextArea::InsertString(std::string_view text) {
  insertLines(text);
  keepCursorVisible();
}

void TextArea::insertLines(std::string_view in) {
  // Clean drops control characters, including CR, so each line break reaches the loop below as a
  // "\n" cluster of its own.
  auto clusters = text::Graphemes(text::Clean(in));
  // A combining mark typed on its own completes the character before the cursor.
  if (col_ > 0 && !clusters.empty()) {
    auto& line = lines_[static_cast<std::size_t>(row_)];
    // Example: line "e" with the cursor at 1 and U+0301 typed; the joined cluster replaces "e" and
    // the cursor stays at 1, because no cluster was added.
    if (auto joined = text::JoinCluster(line[static_cast<std::size_t>(col_ - 1)], clusters.front())) {
      edited(row_, col_ - 1, 1, 1);
      line[static_cast<std::size_t>(col_ - 1)] = std::move(*joined);
      clusters.erase(clusters.begin());
    }
  }
  if (CharLimit > 0) {
    // CharLimit counts clusters and line breaks as Length does; clusters beyond the room are cut
    // from the end. The join above takes no room.
    auto room = static_cast<std::size_t>(std::max(0, CharLimit - Length()));
    if (clusters.size() > room) clusters.resize(room);
  }
  // Each run between line breaks goes in at once: a long paste into a long line moves its tail once.
  for (auto it = clusters.begin(); it != clusters.end();) {
    if (*it == "\n") {
      newline();
      ++it;
      continue;
    }
    auto end = std::find(it, clusters.end(), std::string("\n"));
    const int added = static_cast<int>(end - it);
    // edited runs before the insert so that it measures the line's old size.
    edited(row_, col_, 0, added);
    auto& line = lines_[static_cast<std::size_t>(row_)];
    line.insert(line.begin() + col_, std::make_move_iterator(it), std::make_move_iterator(end));
    col_ += added;
    it = end;
  }
}

void TextArea::newline() {
  auto& line = lines_[static_cast<std::size_t>(row_)];
  // The tail moves to a new line after this one, and lineInserted gives that line an empty cache
  // entry.
  edited(row_, col_, static_cast<int>(line.size()) - col_, 0);
  LineCells tail(line.begin() + col_, line.end());
  line.resize(static_cast<std::size_t>(col_));
  lines_.insert(lines_.begin() + row_ + 1, std::move(tail));
  lineInserted(row_ + 1);
  ++row_;
  col_ = 0;
}

void TextArea::backspace() {
  auto& line = lines_[static_cast<std::size_t>(row_)];
  if (col_ > 0) {
    edited(row_, col_ - 1, 1, 0);
    line.erase(line.begin() + --col_);
  } else if (row_ > 0) {
    auto& prev = lines_[static_cast<std::size_t>(row_ - 1)];
    // At column 0 the line is merged onto the previous one, and the cursor lands at the previous
    // line's old end.
    col_ = static_cast<int>(prev.size());
    edited(row_ - 1, col_, 0, static_cast<int>(line.size()));
    prev.insert(prev.end(), line.begin(), line.end());
    lines_.erase(lines_.begin() + row_);
    lineErased(row_);
    --row_;
  }
}

void TextArea::deleteForward() {
  auto& line = lines_[static_cast<std::size_t>(row_)];
  if (col_ < static_cast<int>(line.size())) {
    edited(row_, col_, 1, 0);
    line.erase(line.begin() + col_);
  } else if (row_ + 1 < LineCount()) {
    auto& next = lines_[static_cast<std::size_t>(row_) + 1];
    edited(row_, col_, 0, static_cast<int>(next.size()));
    line.insert(line.end(), next.begin(), next.end());
    lines_.erase(lines_.begin() + row_ + 1);
    lineErased(row_ + 1);
  }
}

// Crosses line ends and stops at the first non-space or at the end of the text.
void TextArea::skipSpacesRight() {
  while (true) {
    const auto& line = lines_[static_cast<std::size_t>(row_)];
    if (col_ < static_cast<int>(line.size())) {
      if (!IsSpace(line[static_cast<std::size_t>(col_)])) return;
      ++col_;
    } else if (row_ + 1 < LineCount()) {
      ++row_;
      col_ = 0;
    } else {
      return;
    }
  }
}

void TextArea::wordRight() {
  skipSpacesRight();
  const auto& line = lines_[static_cast<std::size_t>(row_)];
  while (col_ < static_cast<int>(line.size()) && !IsSpace(line[static_cast<std::size_t>(col_)])) ++col_;
}

// Skips spaces backwards across line starts, then moves to the start of the word before.
void TextArea::wordLeft() {
  while (true) {
    const auto& line = lines_[static_cast<std::size_t>(row_)];
    if (col_ > 0) {
      if (!IsSpace(line[static_cast<std::size_t>(col_ - 1)])) break;
      --col_;
    } else if (row_ > 0) {
      --row_;
      col_ = static_cast<int>(lines_[static_cast<std::size_t>(row_)].size());
    } else {
      return;
    }
  }
  const auto& line = lines_[static_cast<std::size_t>(row_)];
  while (col_ > 0 && !IsSpace(line[static_cast<std::size_t>(col_ - 1)])) --col_;
}

void TextArea::deleteWordLeft() {
  // At column 0 the line joins the previous one, as with backspace.
  if (col_ == 0) {
    backspace();
    return;
  }
  auto& line = lines_[static_cast<std::size_t>(row_)];
  int end = col_;
  while (col_ > 0 && IsSpace(line[static_cast<std::size_t>(col_ - 1)])) --col_;
  while (col_ > 0 && !IsSpace(line[static_cast<std::size_t>(col_ - 1)])) --col_;
  edited(row_, col_, end - col_, 0);
  line.erase(line.begin() + col_, line.begin() + end);
}

void TextArea::deleteWordRight() {
  auto& line = lines_[static_cast<std::size_t>(row_)];
  int n = static_cast<int>(line.size());
  // At the end of a line the next line is joined, as with delete.
  if (col_ >= n) {
    deleteForward();
    return;
  }
  int end = col_;
  while (end < n && IsSpace(line[static_cast<std::size_t>(end)])) ++end;
  while (end < n && !IsSpace(line[static_cast<std::size_t>(end)])) ++end;
  edited(row_, col_, end - col_, 0);
  line.erase(line.begin() + col_, line.begin() + end);
}

void TextArea::changeWordCase(Case c) {
  // May move onto a later line first; the cursor ends after the word it changed.
  skipSpacesRight();
  auto& line = lines_[static_cast<std::size_t>(row_)];
  bool first = true;
  while (col_ < static_cast<int>(line.size()) && !IsSpace(line[static_cast<std::size_t>(col_)])) {
    auto& cl = line[static_cast<std::size_t>(col_)];
    edited(row_, col_, 1, 1);
    // Capital uppercases the first cluster and lowercases the rest.
    cl = MapCase(cl, c == Case::Upper || (c == Case::Capital && first));
    first = false;
    ++col_;
  }
}

void TextArea::transpose() {
  auto& line = lines_[static_cast<std::size_t>(row_)];
  int n = static_cast<int>(line.size());
  if (col_ == 0 || n < 2) return;
  // At the end of a line the last two clusters swap: "abc" with the cursor at 3 becomes "acb" with
  // the cursor at 3. In the middle, "abc" at 1 becomes "bac" at 2.
  if (col_ >= n) col_ = n - 1;
  edited(row_, col_ - 1, 2, 2);
  std::swap(line[static_cast<std::size_t>(col_ - 1)], line[static_cast<std::size_t>(col_)]);
  ++col_;
}

void TextArea::SetCursor(int col) {
  // Keeps the row and clamps the column to the current line.
  col_ = std::clamp(col, 0, static_cast<int>(lines_[static_cast<std::size_t>(row_)].size()));
  targetX_ = -1;
  keepCursorVisible();
}

void TextArea::CursorStart() {
  SetCursor(0);
}

void TextArea::CursorEnd() {
  SetCursor(static_cast<int>(lines_[static_cast<std::size_t>(row_)].size()));
}

void TextArea::MoveToBegin() {
  row_ = 0;
  SetCursor(0);
}

void TextArea::MoveToEnd() {
  row_ = LineCount() - 1;
  CursorEnd();
}

int TextArea::gutterWidth() const {
  if (!ShowLineNumbers) return 0;
  int digits = static_cast<int>(std::to_string(LineCount()).size());
  // Example: 150 lines give 3 digits, so the gutter is 5 cells; under 100 lines it stays at 4.
  return std::max(2, digits) + 2;
}

int TextArea::TextWidth() const {
  return std::max(1, width_ - style::Width(Prompt) - gutterWidth());
}

void TextArea::SetWidth(int width) {
  width_ = MaxWidth > 0 ? std::min(width, MaxWidth) : width;
  // The width never drops below prompt plus gutter plus one cell, so the text always has a cell.
  width_ = std::max(width_, style::Width(Prompt) + gutterWidth() + 1);
  keepCursorVisible();
}

void TextArea::SetHeight(int height) {
  height_ = std::max(1, MaxHeight > 0 ? std::min(height, MaxHeight) : height);
  keepCursorVisible();
}

// Narrows a valid cache: lo becomes the lowest changed index, and suffix the number of unchanged
// clusters at the line's end, measured on the size before the change. Example: inserting 3 into a
// line of 10 at 4 gives lo 4 and suffix 6, so after the edit the unchanged tail begins at 13 - 6 =
// 7. Repeated edits combine through min.
void TextArea::edited(int li, int at, int removed, int added) {
  (void)added;
  auto& w = wraps_[static_cast<std::size_t>(li)];
  if (!w.valid) return;
  const int size = static_cast<int>(lines_[static_cast<std::size_t>(li)].size());
  w.lo = std::min(w.lo, at);
  w.suffix = std::min(w.suffix, size - at - removed);
}

void TextArea::lineInserted(int at) {
  wraps_.insert(wraps_.begin() + at, Wrap{});
}

void TextArea::lineErased(int at) {
  wraps_.erase(wraps_.begin() + at);
}

// Word-wraps one line at the text width; the cell of a cursor at the line's end counts as a
// character, so a line exactly as wide as the text gets an extra row for it. The wrap is greedy and
// looks at most one row ahead, so rows that began before the change looked at are kept, and once a
// row begins in the unchanged end exactly where one began before, the rest is the old rows moved. It
// goes only as far as asked: rows more than want (so that want rows have their ends), and past the
// row that holds untilCol when that is not -1.
void TextArea::wrapLine(int li, int w, int want, int untilCol) const {
  const auto& line = lines_[static_cast<std::size_t>(li)];
  auto& wrap = wraps_[static_cast<std::size_t>(li)];
  const int n = static_cast<int>(line.size());
  // Wanting rows strictly above want makes sure the row after the last wanted one exists, so each
  // wanted row knows where it ends.
  auto enough = [&](const std::vector<RowStart>& rs) {
    return static_cast<int>(rs.size()) > want && (untilCol < 0 || rs.back().start > untilCol);
  };
  const bool same = wrap.valid && wrap.width == w;
  // This fast path needs the same width, the same size, no pending edit (edited lowers lo below
  // n), and a wrap that is complete or already goes far enough.
  if (same && wrap.size == n && wrap.lo >= n && (wrap.complete || enough(wrap.rows))) return;
  // Index n, one past the last cluster, is the cursor cell and counts as 1.
  auto cw = [&](int i) { return i < n ? CellWidth(line[static_cast<std::size_t>(i)]) : 1; };

  std::vector<RowStart> old;
  std::vector<RowStart> out;
  bool oldComplete = false;
  int delta = 0;
  // The default of n + 1 lets no new row meet an old one.
  int tail = n + 1;  // rows beginning here or later may meet the old ones
  if (same) {
    old = std::move(wrap.rows);
    oldComplete = wrap.complete;
    // The rows whose look ahead stopped before the change; the last of them begins the new wrap.
    auto kept = std::partition_point(old.begin(), old.end(), [&](const RowStart& r) { return r.resume < wrap.lo; });
    // At least the first row {0, 0} is kept, so wrapping always resumes from a recorded row.
    if (kept == old.begin()) ++kept;
    out.assign(old.begin(), kept);
    old.erase(old.begin(), kept);
    // delta is how far the unchanged tail moved. Example: size 10 with suffix 6 grown to 13 gives
    // delta 3 and tail 7, so a new row at 9 can meet the old row at 6.
    delta = n - wrap.size;
    // Unchanged, the wrap only goes on: meeting its own rows again would be no step forward.
    if (wrap.lo < wrap.size || wrap.size != n) tail = std::max(0, n - wrap.suffix);
  } else {
    out.push_back({0, 0});
  }

  int start = out.back().start;
  int i = out.back().resume;
  int used = 0;
  // used is rebuilt for the clusters already on the resumed row, up to its resume index.
  for (int j = start; j < i; ++j) used += cw(j);
  int afterSpace = -1;  // where a break after the last space of the row would go
  bool met = false;
  bool paused = enough(out);
  for (; i <= n && !met && !paused; ++i) {
    const int c = cw(i);
    // The break repeats until the cluster fits. The i > start test leaves a cluster wider than w
    // alone on its row instead of looping. Example, w 5 on "ab cdef": at e, used is 5, so the row
    // breaks after the space at 3, giving rows {0,0} and {3,5}. The cursor cell at 7 then still
    // fits, at 5 cells.
    while (used + c > w && i > start) {
      // A break goes after the row's last space when there is one, otherwise right before the
      // cluster that does not fit.
      start = afterSpace > start ? afterSpace : i;
      used = 0;
      for (int j = start; j < i; ++j) used += cw(j);
      afterSpace = -1;
      if (start >= tail) {
        auto at = std::lower_bound(old.begin(), old.end(), start - delta,
                                   [](const RowStart& r, int s) { return r.start < s; });
        // Old and new rows meet only when both start and resume agree under the shift; after that
        // point the old breaks must repeat, so the rest is copied over.
        if (at != old.end() && at->start == start - delta && at->resume == i - delta) {
          for (; at != old.end(); ++at) out.push_back({at->start + delta, at->resume + delta});
          met = true;
          break;
        }
      }
      out.push_back({start, i});
      // The loop pauses as soon as the wrap is far enough, and the wrap is then marked incomplete.
      if (enough(out)) {
        paused = true;
        break;
      }
    }
    if (met || paused) break;
    used += c;
    if (i < n && IsSpace(line[static_cast<std::size_t>(i)])) afterSpace = i + 1;
  }
  wrap.rows = std::move(out);
  // A met wrap is as complete as the old one was; otherwise the wrap is complete only if the loop
  // reached the end.
  wrap.complete = met ? oldComplete : !paused;
  wrap.valid = true;
  wrap.width = w;
  wrap.size = n;
  // lo and suffix at n mean no edit is pending.
  wrap.lo = n;
  wrap.suffix = n;
  // Met rows the old wrap had not gone far enough for: go on from them.
  if (!wrap.complete && !enough(wrap.rows)) wrapLine(li, w, want, untilCol);
}

std::vector<TextArea::Row> TextArea::rows(int limit, bool throughCursor) const {
  // wraps_ is resized to match lines_ if they differ in size.
  if (wraps_.size() != lines_.size()) wraps_.assign(lines_.size(), Wrap{});
  std::vector<Row> out;
  const int w = TextWidth();
  for (int li = 0; li < LineCount(); ++li) {
    const int have = static_cast<int>(out.size());
    // The loop stops once limit rows are there, but under throughCursor it goes on through the
    // cursor's line.
    if (have >= limit && !(throughCursor && li <= row_)) break;
    // Under throughCursor, lines above the cursor are wrapped in full, and the cursor's line is
    // wrapped at least past col_.
    const int want = throughCursor && li < row_ ? std::numeric_limits<int>::max() : std::max(0, limit - have);
    wrapLine(li, w, want, throughCursor && li == row_ ? col_ : -1);
    const auto& wrap = wraps_[static_cast<std::size_t>(li)];
    const auto& rs = wrap.rows;
    const int n = static_cast<int>(lines_[static_cast<std::size_t>(li)].size());
    // The last row of a line wrapped only partly has no known end yet.
    const std::size_t known = wrap.complete ? rs.size() : rs.size() - 1;
    for (std::size_t r = 0; r < known; ++r)
      out.push_back({li, rs[r].start, r + 1 < rs.size() ? rs[r + 1].start : n + 1});
  }
  return out;
}

std::vector<std::array<int, 3>> TextArea::WrappedRows() const {
  std::vector<std::array<int, 3>> out;
  // Wraps every line in full, and returns each row as line, start and end.
  for (const Row& r : rows(std::numeric_limits<int>::max(), false)) out.push_back({r.line, r.start, r.end});
  return out;
}

int TextArea::cursorRow(const std::vector<Row>& rs) const {
  for (int i = 0; i < static_cast<int>(rs.size()); ++i) {
    const auto& r = rs[static_cast<std::size_t>(i)];
    if (r.line == row_ && col_ >= r.start && col_ < r.end) return i;
  }
  // Falls back to row 0 when the cursor is in no row, for example when the list is empty.
  return 0;
}

int TextArea::cellsBefore(const Row& r, int col) const {
  const auto& line = lines_[static_cast<std::size_t>(r.line)];
  int x = 0;
  for (int i = r.start; i < col && i < static_cast<int>(line.size()); ++i) {
    x += CellWidth(line[static_cast<std::size_t>(i)]);
  }
  return x;
}

int TextArea::colAt(const Row& r, int x, bool lastOfLine) const {
  const auto& line = lines_[static_cast<std::size_t>(r.line)];
  // Off the line's last row the column stops at the row's last cluster, because r.end would be the
  // next row's first cluster. On the last row the end-of-line position is allowed. Example: row
  // [0, 5) and x 10 give 4 on a wrapped row, and 5 on a line's last row.
  int last = lastOfLine ? static_cast<int>(line.size()) : r.end - 1;
  int col = r.start;
  int cells = 0;
  while (col < last) {
    int cw = CellWidth(line[static_cast<std::size_t>(col)]);
    // A wide cluster straddling x keeps the cursor on that cluster.
    if (cells + cw > x) break;
    cells += cw;
    ++col;
  }
  return col;
}

void TextArea::CursorDown() {
  // The cursor's row and the two after it, where there are.
  auto rs = rows(0, true);
  // The row after next shows whether next is the last row of its line.
  rs = rows(cursorRow(rs) + 3, true);
  int cr = cursorRow(rs);
  if (cr + 1 >= static_cast<int>(rs.size())) return;
  // The column in cells is remembered, so passing through short lines returns to the original
  // column; any non-vertical key clears it.
  if (targetX_ < 0) targetX_ = cellsBefore(rs[static_cast<std::size_t>(cr)], col_);
  const auto& next = rs[static_cast<std::size_t>(cr) + 1];
  // next is the last row of its line when no row follows it or the following row belongs to
  // another line.
  bool lastOfLine = cr + 2 >= static_cast<int>(rs.size()) || rs[static_cast<std::size_t>(cr) + 2].line != next.line;
  row_ = next.line;
  col_ = colAt(next, targetX_, lastOfLine);
}

void TextArea::CursorUp() {
  auto rs = rows(0, true);
  int cr = cursorRow(rs);
  if (cr == 0) return;
  if (targetX_ < 0) targetX_ = cellsBefore(rs[static_cast<std::size_t>(cr)], col_);
  const auto& prev = rs[static_cast<std::size_t>(cr - 1)];
  // The previous row is the last of its line exactly when it belongs to another line than the
  // cursor's row.
  bool lastOfLine = rs[static_cast<std::size_t>(cr)].line != prev.line;
  row_ = prev.line;
  col_ = colAt(prev, targetX_, lastOfLine);
}

void TextArea::keepCursorVisible() {
  // The rows through the cursor's and through the window's: fewer than the window needs are all there
  // are, whichever way the window then moves.
  const auto rs = rows(std::max(0, yOffset_) + height_, true);
  const int cr = cursorRow(rs);
  if (cr < yOffset_) yOffset_ = cr;
  // Example: height 3, cursor row 7 and yOffset_ 2 give a yOffset_ of 5.
  if (cr >= yOffset_ + height_) yOffset_ = cr - height_ + 1;
  const int total = static_cast<int>(rs.size());
  // When the rows run out before the window does, the window is pulled back; for example, 5 rows,
  // height 3 and yOffset_ 4 give 2.
  if (total < yOffset_ + height_) yOffset_ = std::clamp(yOffset_, 0, std::max(0, total - height_));
  yOffset_ = std::max(yOffset_, 0);
}

runtime::Cmd TextArea::Focus() {
  focus_ = true;
  return Cur.Focus();
}

void TextArea::Blur() {
  focus_ = false;
  Cur.Blur();
}

runtime::Cmd TextArea::Update(const runtime::Msg& msg) {
  // An unfocused area ignores everything, blink ticks included.
  if (!focus_) return {};
  if (const auto* paste = runtime::As<runtime::PasteMsg>(msg)) {
    // Goes through InsertString, so pasted text is cleaned and kept within CharLimit.
    InsertString(paste->Text);
    targetX_ = -1;
    return Cur.Reset();
  }
  const auto* k = runtime::As<runtime::KeyMsg>(msg);
  // Other messages, such as blink ticks, go to the cursor.
  if (k == nullptr) return Cur.Update(msg);

  const auto& km = KeyMap;
  // line and n are read before the edit; each branch below uses them only before changing the
  // lines.
  auto& line = lines_[static_cast<std::size_t>(row_)];
  const int n = static_cast<int>(line.size());
  bool vertical = false;
  runtime::Cmd cmd;
  if (k->Paste) {  // NOLINT(bugprone-branch-clone): a paste inserts before any binding is looked at
    insertLines(k->Runes);
  } else if (key::Matches(*k, km.DeleteAfterCursor)) {
    edited(row_, col_, n - col_, 0);
    line.resize(static_cast<std::size_t>(col_));
  } else if (key::Matches(*k, km.DeleteBeforeCursor)) {
    edited(row_, 0, col_, 0);
    line.erase(line.begin(), line.begin() + col_);
    col_ = 0;
  } else if (key::Matches(*k, km.InsertNewline)) {
    // A line break counts as one toward CharLimit.
    if (CharLimit <= 0 || Length() < CharLimit) newline();
  } else if (key::Matches(*k, km.DeleteWordBackward)) {
    deleteWordLeft();
  } else if (key::Matches(*k, km.DeleteCharacterBackward)) {
    backspace();
  } else if (key::Matches(*k, km.DeleteWordForward)) {
    deleteWordRight();
  } else if (key::Matches(*k, km.DeleteCharacterForward)) {
    deleteForward();
  } else if (key::Matches(*k, km.CharacterForward)) {
    if (col_ < n) {
      ++col_;
    } else if (row_ + 1 < LineCount()) {
      ++row_;
      col_ = 0;
    }
  } else if (key::Matches(*k, km.CharacterBackward)) {
    if (col_ > 0) {
      --col_;
    } else if (row_ > 0) {
      --row_;
      col_ = static_cast<int>(lines_[static_cast<std::size_t>(row_)].size());
    }
  } else if (key::Matches(*k, km.WordForward)) {
    wordRight();
  } else if (key::Matches(*k, km.WordBackward)) {
    wordLeft();
  } else if (key::Matches(*k, km.LineNext)) {
    CursorDown();
    vertical = true;
  } else if (key::Matches(*k, km.LinePrevious)) {
    CursorUp();
    vertical = true;
  } else if (key::Matches(*k, km.LineStart)) {
    col_ = 0;
  } else if (key::Matches(*k, km.LineEnd)) {
    col_ = n;
  } else if (key::Matches(*k, km.InputBegin)) {
    row_ = col_ = 0;
  } else if (key::Matches(*k, km.InputEnd)) {
    row_ = LineCount() - 1;
    col_ = static_cast<int>(lines_.back().size());
  } else if (key::Matches(*k, km.CapitalizeWordForward)) {
    changeWordCase(Case::Capital);
  } else if (key::Matches(*k, km.LowercaseWordForward)) {
    changeWordCase(Case::Lower);
  } else if (key::Matches(*k, km.UppercaseWordForward)) {
    changeWordCase(Case::Upper);
  } else if (key::Matches(*k, km.TransposeCharacterBackward)) {
    transpose();
  } else if (key::Matches(*k, km.Paste)) {
    cmd = PasteFromClipboard();
  } else if (!k->Runes.empty() && !k->Alt) {
    insertLines(k->Runes);
  } else {
    return {};
  }
  // A vertical move keeps targetX_; anything else forgets it.
  if (!vertical) targetX_ = -1;
  keepCursorVisible();
  // The clipboard command is empty except for the Paste key.
  return runtime::Batch({cmd, Cur.Reset()});
}

std::string TextArea::gutter(int line, bool first, bool cursorLine) const {
  if (!ShowLineNumbers) return "";
  int w = gutterWidth();
  // The number is right-aligned in w - 1 cells and followed by a space, only on a line's first
  // row. For example, with a width of 4, line index 8 shows as "  9 ".
  std::string g = first ? fmt::format("{:>{}} ", line + 1, w - 1) : Spaces(w);
  return (cursorLine ? look().CursorLineNumber : look().LineNumber).Render(g);
}

std::string TextArea::rowText(const Row& r, const style::Style& textStyle, int width) const {
  const auto& line = lines_[static_cast<std::size_t>(r.line)];
  const int n = static_cast<int>(line.size());
  // Row ends run to the next row's start (n + 1 on a line's last row), so exactly one row of the
  // line holds the cursor.
  bool cursorHere = r.line == row_ && col_ >= r.start && col_ < r.end;
  std::string before;
  std::string after;
  std::string out;
  int used = 0;
  for (int i = r.start; i < std::min(r.end, n); ++i) {
    const auto& c = line[static_cast<std::size_t>(i)];
    used += CellWidth(c);
    // The cluster under the cursor is drawn by the cursor, but its cells are still counted in
    // used.
    if (cursorHere && i == col_) continue;
    (cursorHere && i > col_ ? after : before) += Shown(c);
  }
  if (!before.empty()) out += textStyle.Render(before);
  if (cursorHere) {
    Cursor c = Cur;
    c.SetChar(col_ < n ? Shown(line[static_cast<std::size_t>(col_)]) : " ");
    // A cursor at the line's end draws a space in the extra cell that wrapLine reserved for it.
    if (col_ >= n) ++used;
    out += c.View();
  }
  // Padding fills the row to the text width; Spaces gives nothing for a negative count.
  after += Spaces(width - used);
  if (!after.empty()) out += textStyle.Render(after);
  return out;
}

std::string TextArea::placeholderView() const {
  const auto& s = look();
  const int w = TextWidth();
  std::vector<std::string> rowsText;
  // The placeholder wraps at blanks; only a word wider than the row is broken.
  const std::string wrapped = style::Wrap(text::Clean(Placeholder), std::max(w, 1));
  for (std::size_t start = 0;;) {
    const std::size_t end = wrapped.find('\n', start);
    rowsText.push_back(wrapped.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string out;
  for (int i = 0; i < height_; ++i) {
    if (i > 0) out += '\n';
    out += s.Prompt.Render(Prompt);
    out += gutter(0, i == 0, i == 0);
    if (i >= static_cast<int>(rowsText.size())) {
      out += s.EndOfBuffer.Render(EndOfBufferCharacter + Spaces(w - text::StringWidth(EndOfBufferCharacter)));
      continue;
    }
    auto clusters = text::Graphemes(rowsText[static_cast<std::size_t>(i)]);
    std::string rest;
    int used = 0;
    // On the first row the first cluster is drawn separately, by the cursor when it is visible;
    // used still counts every cluster.
    for (std::size_t j = (i == 0 ? 1 : 0); j < clusters.size(); ++j) rest += clusters[j];
    for (const auto& c : clusters) used += CellWidth(c);
    if (i == 0 && !clusters.empty()) {
      if (Cur.Visible()) {
        Cursor c = Cur;
        c.SetChar(clusters.front());
        out += c.View();
      } else {
        out += s.Placeholder.Render(clusters.front());
      }
    }
    out += s.Placeholder.Render(rest + Spaces(w - used));
  }
  return s.Base.Render(out);
}

std::string TextArea::View() const {
  // A Length of 0 means a single empty line.
  if (Length() == 0 && !Placeholder.empty()) return placeholderView();
  const auto& s = look();
  const int w = TextWidth();
  // Only as many rows are wrapped as the window needs from the top through its last row.
  auto rs = rows(yOffset_ + height_, false);
  std::string out;
  for (int i = 0; i < height_; ++i) {
    if (i > 0) out += '\n';
    out += s.Prompt.Render(Prompt);
    int ri = yOffset_ + i;
    if (ri >= static_cast<int>(rs.size())) {
      // Rows past the text get a blank gutter and the end-of-buffer mark, padded to the text
      // width.
      if (ShowLineNumbers) out += s.LineNumber.Render(Spaces(gutterWidth()));
      out += s.EndOfBuffer.Render(EndOfBufferCharacter + Spaces(w - text::StringWidth(EndOfBufferCharacter)));
      continue;
    }
    const auto& r = rs[static_cast<std::size_t>(ri)];
    bool cursorLine = r.line == row_;
    // Continuation rows of a wrapped line get a blank gutter.
    out += gutter(r.line, r.start == 0, cursorLine);
    out += rowText(r, cursorLine ? s.CursorLine : s.Text, w);
  }
  return s.Base.Render(out);
}

}  // namespace platform::widget
