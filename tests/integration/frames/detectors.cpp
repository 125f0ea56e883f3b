#include "detectors.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "platform/style/style.h"
#include "support/keys.h"

namespace walkcheck {

namespace {

[[nodiscard]] bool boxLine(const std::string& g) {
  // Each is three bytes from U+2500 on: most cells are ruled out by their first byte.
  if (g.size() != 3 || g[0] != '\xE2') return false;
  static const char* const lines[] = {"│", "─", "╭", "╮", "╰", "╯", "┌", "┐", "└", "┘", "├", "┤",
                                      "┬", "┴", "┼", "║", "═", "▌", "▐", "█", "░", "▒", "▓"};
  return std::any_of(std::begin(lines), std::end(lines), [&g](const char* l) { return g == l; });
}

[[nodiscard]] bool oneOf(const std::string& g, std::initializer_list<const char*> set) {
  return std::any_of(set.begin(), set.end(), [&g](const char* s) { return g == s; });
}

// Cells a text takes: one per code point, which holds for the letters the walk meets.
[[nodiscard]] std::size_t platformWidth(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

[[nodiscard]] int blankRows(const Grid& g) {
  int n = 0;
  for (const auto& row : g) n += Blank(row);
  return n;
}

// The full help pads its columns ("ctrl+s    save script"): a text with each run of spaces made one.
[[nodiscard]] std::string squeezed(std::string t) {
  t.erase(std::unique(t.begin(), t.end(), [](char a, char b) { return a == ' ' && b == ' '; }), t.end());
  return t;
}

[[nodiscard]] std::string typeName(const std::string& mangled) {
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                    std::free);
  return status == 0 && name ? name.get() : mangled;
}

std::vector<std::vector<Token>> tokenRows(const Grid& g) {
  std::vector<std::vector<Token>> rows;
  rows.reserve(g.size());
  for (const auto& row : g) rows.push_back(Tokens(row));
  return rows;
}

// Box corners opened without their three partners.
void findUnclosedCorners(const Grid& g, std::vector<Fault>& faults) {
  struct Corners {
    const char *tl, *tr, *bl, *br;
  };
  const Corners kinds[] = {{"╭", "╮", "╰", "╯"}, {"┌", "┐", "└", "┘"}};
  for (const auto& k : kinds) {
    for (std::size_t r = 0; r < g.size(); ++r) {
      for (std::size_t c = 0; c < g[r].size(); ++c) {
        if (g[r][c].grapheme != k.tl) continue;
        std::size_t right = c + 1;
        while (right < g[r].size() && g[r][right].grapheme != k.tr) ++right;
        std::size_t bottom = r + 1;
        while (bottom < g.size() && g[bottom][c].grapheme != k.bl) ++bottom;
        const bool closed = right < g[r].size() && bottom < g.size() && g[bottom][right].grapheme == k.br;
        if (!closed) {
          faults.push_back(
              {OpenBox, "box opened at row " + std::to_string(r) + ", column " + std::to_string(c) + " is open"});
        }
      }
    }
  }
}

// Side bars without a top or a bottom: two runs of "│" over the same rows with nothing of a box between them,
// neither ending in a corner or joint above or below. One such run alone is a separator inside a row.
void findSidesOnly(const Grid& g, std::vector<Fault>& faults) {
  struct Run {
    std::size_t top, bottom, column;
  };
  std::vector<Run> runs;
  for (std::size_t r = 0; r < g.size(); ++r) {
    for (std::size_t c = 0; c < g[r].size(); ++c) {
      if (g[r][c].grapheme != "│" || (r > 0 && c < g[r - 1].size() && g[r - 1][c].grapheme == "│")) continue;
      std::size_t bottom = r;
      while (bottom + 1 < g.size() && c < g[bottom + 1].size() && g[bottom + 1][c].grapheme == "│") ++bottom;
      const bool capped =
          (r > 0 && c < g[r - 1].size() && oneOf(g[r - 1][c].grapheme, {"╭", "┌", "╮", "┐", "┬", "├", "┤", "┼"})) ||
          (bottom + 1 < g.size() && c < g[bottom + 1].size() &&
           oneOf(g[bottom + 1][c].grapheme, {"╰", "└", "╯", "┘", "┴", "├", "┤", "┼"}));
      if (!capped) runs.push_back({r, bottom, c});
    }
  }
  // Runs are in row order, then column order: a box's left side comes just before its right one.
  for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
    const Run& left = runs[i];
    const Run& right = runs[i + 1];
    if (left.top != right.top || left.bottom != right.bottom) continue;
    bool between = false;
    for (std::size_t c = left.column + 1; c < right.column; ++c) between = between || boxLine(g[left.top][c].grapheme);
    if (between) continue;
    faults.push_back({SidesOnly, "a box with sides only at rows " + std::to_string(left.top) + "-" +
                                     std::to_string(left.bottom) + ", columns " + std::to_string(left.column) + "-" +
                                     std::to_string(right.column)});
    ++i;
  }
}

// A bar drawn on more than one row: a run of bar cells repeated in the same columns on the next row.
void findTallBars(const Grid& g, std::vector<Fault>& faults) {
  auto barCell = [](const std::string& c) { return c == "█" || c == "░"; };
  for (std::size_t r = 0; r + 1 < g.size(); ++r) {
    for (std::size_t c = 0; c < g[r].size(); ++c) {
      std::size_t end = c;
      while (end < g[r].size() && barCell(g[r][end].grapheme) && g[r][end].grapheme == g[r + 1][end].grapheme) ++end;
      if (end - c >= 5) {
        faults.push_back({TallBars, "a bar keeps two rows or more (rows " + std::to_string(r) + "-" +
                                        std::to_string(r + 1) + ") while content is cut"});
        return;
      }
      c = end;
    }
  }
}

}  // namespace

bool Silenced(const char* kind) {
  static const char* const silenced = std::getenv("KESTRUNE_WALK_SILENCE");
  return silenced != nullptr && std::string(silenced) == kind;
}

std::string Text(const testsupport::CellRow& row) {
  std::string out;
  for (const auto& c : row) out += c.grapheme;
  return out;
}

bool Blank(const testsupport::CellRow& row) {
  return std::all_of(row.begin(), row.end(), [](const auto& c) { return c.grapheme == " " || c.grapheme.empty(); });
}

bool TooSmall(const Grid& g) {
  for (const auto& row : g) {
    const std::string t = Text(row);
    for (const char* says : {"The window is too small", "Das Fenster ist zu klein", "La fenêtre est trop petite"}) {
      if (t.find(says) != std::string::npos) return true;
    }
  }
  return false;
}

bool Shows(const Grid& g, const std::string& what) {
  std::string all;
  for (const auto& row : g) all += Text(row) + "\n";
  return all.find(what) != std::string::npos;
}

bool ShowsKey(const Grid& g, const std::string& key) {
  return std::any_of(g.begin(), g.end(),
                     [&key](const auto& row) { return squeezed(Text(row)).find(key) != std::string::npos; });
}

std::pair<int, int> NamedSize(const Grid& g) {
  std::vector<int> numbers;
  for (const auto& row : g) {
    const std::string t = Text(row);
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(t[i])) ||
          (i > 0 && std::isdigit(static_cast<unsigned char>(t[i - 1])))) {
        continue;
      }
      numbers.push_back(std::atoi(t.c_str() + i));
    }
  }
  return numbers.size() >= 2 ? std::pair{numbers[0], numbers[1]} : std::pair{0, 0};
}

Grid FromLines(const std::vector<std::string>& lines) {
  Grid g;
  std::size_t width = 0;
  for (const std::string& line : lines) {
    testsupport::CellRow row;
    for (std::size_t i = 0; i < line.size();) {
      const std::size_t n = testsupport::Utf8Length(static_cast<unsigned char>(line[i]));
      testsupport::Cell cell;
      cell.grapheme = line.substr(i, n);
      row.push_back(cell);
      i += n;
    }
    width = std::max(width, row.size());
    g.push_back(std::move(row));
  }
  for (auto& row : g) row.resize(width);
  return g;
}

std::vector<Token> Tokens(const testsupport::CellRow& row) {
  std::vector<Token> out;
  std::size_t c = 0;
  std::size_t boxStart = 0;
  while (c < row.size()) {
    const std::string& g = row[c].grapheme;
    if (boxLine(g)) boxStart = c + 1;
    if (g == " " || boxLine(g)) {
      ++c;
      continue;
    }
    Token t{c, c, "", false, false, c, 0};
    while (c < row.size() && row[c].grapheme != " " && !boxLine(row[c].grapheme)) t.word += row[c++].grapheme;
    t.end = c;
    std::size_t boxEnd = c;
    while (boxEnd < row.size() && !boxLine(row[boxEnd].grapheme)) ++boxEnd;
    t.boxWidth = boxEnd - boxStart;
    const bool joined = !out.empty() && out.back().end + 1 == t.start && out.back().start >= boxStart;
    t.firstOfRun = !joined;
    t.runStart = joined ? out.back().runStart : t.start;
    if (joined) out.back().lastOfRun = false;
    t.lastOfRun = true;
    out.push_back(t);
  }
  return out;
}

std::string Bare(std::string w) {
  const std::string marks = ".,;:!?()[]\"'«»…";
  auto isMark = [&marks](const std::string& s, std::size_t at) {
    return at < s.size() && marks.find(s[at]) != std::string::npos;
  };
  while (!w.empty() && isMark(w, w.size() - 1)) w.pop_back();
  while (!w.empty() && isMark(w, 0)) w.erase(0, 1);
  while (w.size() >= 3 && (w.ends_with("…") || w.ends_with("«") || w.ends_with("»"))) w.erase(w.size() - 3);
  return w;
}

std::set<std::string> Words(const Grid& g) {
  std::set<std::string> out;
  for (const auto& row : g) {
    for (const Token& t : Tokens(row)) out.insert(Bare(t.word));
  }
  return out;
}

// A layout's blank rows count against the elements of that layout they could serve: one drawn short (a
// decoration only where they make up its whole form) or one hidden whose minimum they would hold. Rows of one
// column cannot serve the panel beside it, nor a spacer a header whose next form is taller than the spacer.
Shortfalls Read(const std::vector<velko::layout::detail::Shortfall>& notes) {
  Shortfalls out;
  // Rows decoration keeps above its minimum in stacks where nothing is short: those where something is are
  // judged on their own (roomy).
  int keptElsewhere = 0;
  for (const auto& noted : notes) keptElsewhere += noted.shortOnes.empty() ? noted.decorationExtra : 0;
  for (const auto& noted : notes) {
    // A stack whose elements all have their minimums could bring in what it hid only below one of them.
    if (noted.atMinimum) continue;
    for (const auto& e : noted.shortOnes) {
      if (!e.hidden || e.decoration || e.min > keptElsewhere) continue;
      out.hiddenBesideDecoration.push_back(typeName(e.type) + " hidden (min " + std::to_string(e.min) + ") while " +
                                           std::to_string(keptElsewhere) +
                                           " rows of decoration elsewhere stay above their minimum");
    }
  }
  for (const auto& noted : notes) out.marginColumns = std::max(out.marginColumns, noted.marginColumns);
  for (const auto& noted : notes) {
    std::string cutHere;
    bool served = false;
    for (const auto& e : noted.shortOnes) {
      if (e.field) {
        out.fields.push_back(typeName(e.type) + " one row high");
        continue;
      }
      const int lacks = e.hidden ? e.min : e.preferred - e.given;
      served = served || (lacks <= noted.blankRows || (!e.hidden && !e.decoration));
      std::ostringstream one;
      one << typeName(e.type) << (e.hidden ? " hidden" : " cut") << " (" << e.given << " of " << e.preferred
          << " rows, min " << e.min << ")";
      out.cut.push_back(one.str());
      cutHere += (cutHere.empty() ? "" : ", ") + one.str();
    }
    if (served) {
      out.blankRows += noted.blankRows - noted.marginRows;
      out.marginRows += noted.marginRows;
    }
    out.noted += noted.blankRows;
    for (const auto& e : noted.roomy) {
      out.late.push_back(typeName(e.type) + " keeps " + std::to_string(e.given) + " rows (min " +
                         std::to_string(e.min) + ") while " + cutHere);
    }
  }
  return out;
}

void FindOpenBoxes(const Grid& g, std::vector<Fault>& faults) {
  if (!Silenced(OpenBox)) findUnclosedCorners(g, faults);
  if (!Silenced(SidesOnly)) findSidesOnly(g, faults);
}

void FindCutPrices(const Grid& g, const std::set<std::string>& whole, std::vector<Fault>& faults) {
  if (Silenced(CutPrice)) return;
  for (std::size_t r = 0; r < g.size(); ++r) {
    if (Text(g[r]).find("Ǥ") == std::string::npos) continue;
    for (std::size_t c = 0; c < g[r].size(); ++c) {
      const std::string& here = g[r][c].grapheme;
      if (here.size() != 1 || here[0] < '0' || here[0] > '9') continue;
      const bool atEdge = c + 1 == g[r].size();
      const std::string next = atEdge ? "" : g[r][c + 1].grapheme;
      if (!atEdge && next != "│" && next != "…") continue;
      // A bare number there; a time left such as "22h07" ends a row on purpose.
      std::size_t start = c;
      while (start > 0 && g[r][start - 1].grapheme.size() == 1 && std::isdigit(g[r][start - 1].grapheme[0])) --start;
      const bool alone = start == 0 || g[r][start - 1].grapheme == " " || g[r][start - 1].grapheme == "Ǥ";
      std::string word;
      for (const Token& t : Tokens(g[r])) {
        if (t.start <= c && c < t.end) word = t.word;
      }
      if (alone && !(next == "│" && whole.contains(Bare(word))))
        faults.push_back({CutPrice, "a price is cut on row " + std::to_string(r) + ": " + Text(g[r])});
    }
  }
}

// The last word of a phrase and the word that starts the next row at the phrase's column make a word the stop
// shows whole, which fits the box, and one of the two pieces is no word there.
void FindBrokenWords(const Grid& g, const std::set<std::string>& whole, std::vector<Fault>& faults) {
  if (Silenced(BrokenWord)) return;
  const auto rows = tokenRows(g);
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    for (const Token& t : rows[r]) {
      if (!t.lastOfRun) continue;
      for (const Token& u : rows[r + 1]) {
        if (u.start != t.runStart || !u.firstOfRun) continue;
        const std::string head = t.word;
        const std::string tail = Bare(u.word);
        const std::string joined = Bare(head + tail);
        if (Bare(head).empty() || head.ends_with("…") || tail.empty() || !whole.contains(joined)) continue;
        if (whole.contains(Bare(head)) && whole.contains(tail)) continue;
        if (joined.size() > t.boxWidth * 4 || platformWidth(joined) > t.boxWidth) continue;
        faults.push_back({BrokenWord, "\"" + head + "\" / \"" + u.word + "\" on rows " + std::to_string(r) + "-" +
                                          std::to_string(r + 1)});
      }
    }
  }
}

void FindSplitAmounts(const Grid& g, std::vector<Fault>& faults) {
  if (Silenced(AmountSplit)) return;
  const auto rows = tokenRows(g);
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    for (const Token& u : rows[r + 1]) {
      if (!u.firstOfRun || !u.word.starts_with("Ǥ")) continue;
      for (const Token& t : rows[r]) {
        if (t.lastOfRun && t.runStart == u.start && !t.word.empty() &&
            std::isdigit(static_cast<unsigned char>(t.word.back()))) {
          faults.push_back({AmountSplit, "\"" + t.word + "\" / \"" + u.word + "\" on rows " + std::to_string(r) + "-" +
                                             std::to_string(r + 1)});
        }
      }
    }
  }
}

void FindRowsKeptWhileCut(const Grid& g, const Shortfalls& given, int statusBlank, std::vector<Fault>& faults) {
  // A field's box takes two rows more: rows no layout notes hold it where there are two, and bars drawn tall would.
  if (given.cut.empty() && !given.fields.empty() && !Silenced(FieldsShort)) {
    std::vector<Fault> tall;
    findTallBars(g, tall);
    const int unnoted = std::max(blankRows(g) - statusBlank - given.noted, 0);
    if (!tall.empty() || unnoted >= 2 || given.blankRows > 0) {
      std::string what;
      for (std::size_t i = 0; i < given.fields.size(); ++i) what += (i > 0 ? "; " : "") + given.fields[i];
      faults.push_back({FieldsShort, (tall.empty() ? std::to_string(unnoted) + " rows blank" : tall.front().detail) +
                                         ", " + std::to_string(given.blankRows) + " rows kept by layouts, while " +
                                         what});
    }
  }
  if (given.cut.empty()) return;
  std::string what;
  for (std::size_t i = 0; i < given.cut.size(); ++i) what += (i > 0 ? "; " : "") + given.cut[i];
  // Blank rows no layout notes (around a stack that draws short, or a centred one) serve whatever is cut.
  const int blank = given.blankRows + std::max(blankRows(g) - statusBlank - given.noted, 0);
  if (blank > 0 && !Silenced(BlankWhileCut)) {
    faults.push_back({BlankWhileCut, std::to_string(blank) + " rows blank while " + what});
  }
  if (given.marginRows > 0 && !Silenced(MarginWhileCut)) {
    faults.push_back({MarginWhileCut, std::to_string(given.marginRows) + " margin rows kept while " + what});
  }
  // Decoration gives way before content: nothing that could shrink keeps its full height while another
  // element of its layout is cut or hidden.
  if (!Silenced(ShrinksLate)) {
    for (const auto& late : given.late) faults.push_back({ShrinksLate, late});
    for (const auto& late : given.hiddenBesideDecoration) faults.push_back({ShrinksLate, late});
  }
  if (!Silenced(TallBars)) findTallBars(g, faults);
}

void FindSideMarginsKeptWhileCut(const Grid& g, const Shortfalls& given, const std::set<std::string>& whole,
                                 std::vector<Fault>& faults) {
  if (given.marginColumns == 0 || g.empty() || Silenced(SideMarginWhileCut)) return;
  // The columns blank on every row at each side: where the margin stands, whatever layout drew it.
  const std::size_t width = g.front().size();
  std::size_t left = width;
  std::size_t right = width;
  std::vector<std::pair<std::size_t, std::size_t>> spans(g.size(), {width, 0});  // first and last drawn cell
  for (std::size_t r = 0; r < g.size(); ++r) {
    for (std::size_t c = 0; c < g[r].size(); ++c) {
      if (g[r][c].grapheme == " " || g[r][c].grapheme.empty()) continue;
      spans[r].first = std::min(spans[r].first, c);
      spans[r].second = c;
    }
    if (spans[r].first == width) continue;
    left = std::min(left, spans[r].first);
    right = std::min(right, width - 1 - spans[r].second);
  }
  if (left == width || left + right == 0) return;
  for (std::size_t r = 0; r < g.size(); ++r) {
    // Only a row as wide as the content is: a shorter one would not grow into the margin.
    if (spans[r].first != left && spans[r].second != width - 1 - right) continue;
    std::string cut;
    for (const Token& t : Tokens(g[r])) {
      if (!cut.empty()) break;
      // A "…" standing apart (two blanks from the text before it) marks keys or rows left out, which the rows
      // detectors judge; one that starts a word marks text scrolled out of a field, which the player moves through.
      const std::size_t mark = t.word.find("…");
      const bool apart = t.word == "…" && t.firstOfRun;
      if (mark != std::string::npos && (mark > 0 || (t.word == "…" && !apart))) {
        cut = "\"" + t.word + "\" at column " + std::to_string(t.start);
        continue;
      }
      if (t.end >= g[r].size() || !boxLine(g[r][t.end].grapheme)) continue;
      const std::string word = Bare(t.word);
      // A word of letters: a scroll arrow against a border is none, and a number that ends there is a count or a
      // price aligned to it (a cut price is the cut-price detector's).
      const auto letter = [](char ch) {
        const auto u = static_cast<unsigned char>(ch);
        return std::isalpha(u) != 0 || (u >= 0x80 && u < 0xE0);
      };
      const bool letters = std::all_of(t.word.begin(), t.word.end(), [&letter](char ch) {
        return letter(ch) || std::isdigit(static_cast<unsigned char>(ch)) != 0;
      });
      if (!letters || std::none_of(t.word.begin(), t.word.end(), letter)) continue;
      const auto longer = whole.upper_bound(word);
      if (word.empty() || whole.contains(word) || longer == whole.end() || !longer->starts_with(word)) continue;
      cut = "\"" + word + "\" cut at a border (\"" + *longer + "\" whole)";
    }
    if (cut.empty()) continue;
    faults.push_back({SideMarginWhileCut, std::to_string(left) + "+" + std::to_string(right) +
                                              " blank side columns (a layout kept " +
                                              std::to_string(given.marginColumns) + ") while row " + std::to_string(r) +
                                              " is cut, " + cut + ": " + Text(g[r])});
    return;
  }
}

void FindTextsAfterBlankRows(const std::vector<velko::layout::detail::ShortText>& notes, std::vector<Fault>& faults) {
  if (Silenced(TextShort)) return;
  for (const auto& text : notes) {
    velko::layout::detail::Kept kept;
    for (const auto& stack : text.around) {
      kept.blankRows += stack.blankRows - stack.marginRows;
      kept.marginRows += stack.marginRows;
      kept.decorationExtra += stack.decorationExtra;
    }
    if (kept.blankRows + kept.marginRows + kept.decorationExtra == 0) continue;
    faults.push_back({TextShort, typeName(text.type) + " shows " + std::to_string(text.rows) + " of the " +
                                     std::to_string(text.textRows) +
                                     " rows its text takes while the stacks around "
                                     "it keep " +
                                     std::to_string(kept.blankRows) + " blank rows, " +
                                     std::to_string(kept.marginRows) + " margin rows and " +
                                     std::to_string(kept.decorationExtra) + " rows of decoration past its minimum"});
  }
}

void FindMissingKeyHelp(const Grid& g, const std::string& help, bool ownKeys, std::vector<Fault>& faults) {
  if (Silenced(KeyHelp) || help.empty() || ownKeys || ShowsKey(g, help)) return;
  faults.push_back({KeyHelp, "key help \"" + help + "\" missing"});
}

void FindFullHelpShort(const Grid& g, const std::vector<std::string>& oneLine, const std::vector<std::string>& every,
                       std::vector<Fault>& faults) {
  if (Silenced(FullHelpShort)) return;
  std::vector<std::string> missing;
  for (const std::string& key : oneLine) {
    if (!ShowsKey(g, key)) missing.push_back(key);
  }
  if (!missing.empty()) {
    std::string list;
    for (const std::string& key : missing) list += (list.empty() ? "\"" : ", \"") + key + "\"";
    faults.push_back({FullHelpShort, "the full help shows fewer keys than the one-line help: " + list + " missing"});
    return;
  }
  for (const std::string& key : every) {
    if (!ShowsKey(g, key)) missing.push_back(key);
  }
  if (missing.empty()) return;
  faults.push_back({FullHelpShort, std::to_string(missing.size()) + " of " + std::to_string(every.size()) +
                                       " keys missing from the full help, \"" + missing.front() + "\" first"});
}

void CheckTooSmall(const Grid& g, int width, int height, const std::function<Grid(int, int)>& drawAt,
                   std::vector<Fault>& faults) {
  if (!TooSmall(g)) return;
  if (!Silenced(TooSmallHome)) {
    if (width >= 80 && height >= 24) faults.push_back({TooSmallHome, "80x24 is home: every screen works there"});
    if (width == 60 && height == 16) faults.push_back({TooSmallHome, "every screen works at 60x16"});
  }
  if (!Shows(g, "ctrl+c") && !Silenced(WayOut)) {
    faults.push_back({WayOut, "the too-small view names no way out"});
  }
  if (Silenced(SizeNamed)) return;
  const auto [needW, needH] = NamedSize(g);
  const std::string named = std::to_string(needW) + "x" + std::to_string(needH);
  if (needW <= width && needH <= height) {
    faults.push_back({SizeNamed, "names " + named + ", which the window already has"});
    return;
  }
  if (TooSmall(drawAt(needW, needH))) {
    faults.push_back({SizeNamed, "still too small at the size it names, " + named});
    return;
  }
  // The least: a column or a row fewer is too small again.
  if (!TooSmall(drawAt(needW - 1, needH)) || !TooSmall(drawAt(needW, needH - 1))) {
    faults.push_back({SizeNamed, "names " + named + ", but a smaller size draws"});
  }
}

namespace {

void compareFrames(const char* kind, const std::string& first, const std::string& next, const std::string& when,
                   std::vector<Fault>& faults) {
  if (first == next || Silenced(kind)) return;
  // The first row that differs, as text; a difference of style alone names none.
  std::istringstream a(platform::style::Strip(first));
  std::istringstream b(platform::style::Strip(next));
  std::string was;
  std::string is;
  int row = 0;
  bool differs = false;
  while (true) {
    was.clear();
    is.clear();
    // Both are read: a frame with fewer rows reads as blank ones.
    const bool moreA = static_cast<bool>(std::getline(a, was));
    const bool moreB = static_cast<bool>(std::getline(b, is));
    if (!moreA && !moreB) break;
    if (was != is) {
      differs = true;
      break;
    }
    ++row;
  }
  const std::string detail =
      differs ? "row " + std::to_string(row) + ": \"" + was + "\" then \"" + is + "\"" : "in style only";
  faults.push_back({kind, "the first frame " + when + " differs from the one the next harmless key draws, " + detail});
}

}  // namespace

void CompareFirstFrame(const std::string& first, const std::string& next, const std::string& when,
                       std::vector<Fault>& faults) {
  compareFrames(FirstFrame, first, next, when, faults);
}

void CompareFirstFrameInRun(const std::string& first, const std::string& next, std::vector<Fault>& faults) {
  compareFrames(FirstFrameInRun, first, next, "the run draws of it", faults);
}

}  // namespace walkcheck
