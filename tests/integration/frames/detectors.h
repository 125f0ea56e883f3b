#pragma once
// What the walk looks for in a frame, as functions of the frame (and of what the layouts noted while drawing
// it), so each can be shown a hand-made bad frame outside the walk (detectors_test.cpp).
// KESTRUNE_WALK_SILENCE=<kind> turns the detector of that kind off: tests/scripts/walk-mutation runs the
// known-bad table with each silenced in turn, to show each detector is what fails it.
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/frame.h"
#include "velko/shortfall.h"

namespace walkcheck {

using Grid = std::vector<testsupport::CellRow>;

struct Fault {
  std::string kind;
  std::string detail;
};

// The kinds the detectors report, one detector each.
inline constexpr const char* OpenBox = "open box";
inline constexpr const char* SidesOnly = "sides only";
inline constexpr const char* CutPrice = "cut price";
inline constexpr const char* BrokenWord = "broken word";
inline constexpr const char* AmountSplit = "amount split";
inline constexpr const char* TallBars = "tall bars";
inline constexpr const char* ShrinksLate = "shrinks late";
inline constexpr const char* BlankWhileCut = "blank while cut";
inline constexpr const char* MarginWhileCut = "margin while cut";
inline constexpr const char* KeyHelp = "key help";
inline constexpr const char* TooSmallHome = "too small";
inline constexpr const char* WayOut = "way out";
inline constexpr const char* SizeNamed = "size named";
inline constexpr const char* FirstFrame = "first frame";
inline constexpr const char* FirstFrameInRun = "first frame in the run";
inline constexpr const char* FieldsShort = "fields one row";
inline constexpr const char* SideMarginWhileCut = "side margin while cut";
inline constexpr const char* TextShort = "text after blank rows";
inline constexpr const char* FullHelpShort = "full help short";

// Whether KESTRUNE_WALK_SILENCE names this kind.
[[nodiscard]] bool Silenced(const char* kind);

[[nodiscard]] std::string Text(const testsupport::CellRow& row);
[[nodiscard]] bool Blank(const testsupport::CellRow& row);
[[nodiscard]] bool TooSmall(const Grid& g);
[[nodiscard]] bool Shows(const Grid& g, const std::string& what);
// Shows the key and its text on one row, however far apart the full help sets them.
[[nodiscard]] bool ShowsKey(const Grid& g, const std::string& key);
// The size the too-small view names: its first two numbers.
[[nodiscard]] std::pair<int, int> NamedSize(const Grid& g);
// A grid from lines of text, one cell a code point, padded with spaces to the widest line.
[[nodiscard]] Grid FromLines(const std::vector<std::string>& lines);

// A run of cells between spaces and box lines, on one row.
struct Token {
  std::size_t start, end;  // columns, end past the last
  std::string word;
  bool lastOfRun;  // nothing but one space between it and the next token of its phrase
  bool firstOfRun;
  std::size_t runStart;
  std::size_t boxWidth;  // the columns between the box lines around it
};
[[nodiscard]] std::vector<Token> Tokens(const testsupport::CellRow& row);
// A word without the punctuation around it.
[[nodiscard]] std::string Bare(std::string w);
// The words a frame shows whole.
[[nodiscard]] std::set<std::string> Words(const Grid& g);

// What the layouts of a frame kept blank and what they hid or cut, from their notes.
struct Shortfalls {
  int blankRows = 0;   // spacer and unused rows kept blank beside what they could serve
  int marginRows = 0;  // margin rows kept beside what they could serve
  int noted = 0;       // every row the layouts kept blank
  std::vector<std::string> cut;
  std::vector<std::string> late;  // "what stayed at its preferred height while what was cut"
  // Boxed fields drawn one row high, as they note themselves: judged apart where no layout notes them short (a
  // list's filter, a field inside a row of fields), as a stack that holds one notes it as decoration cut.
  std::vector<std::string> fields;
  // Content hidden while decoration in another stack keeps at least its minimum in rows beyond its own minimum.
  std::vector<std::string> hiddenBesideDecoration;
  // The most side-margin columns a layout kept beside its content.
  int marginColumns = 0;
};
[[nodiscard]] Shortfalls Read(const std::vector<velko::layout::detail::Shortfall>& notes);

// A box corner opened without its three partners, or side bars drawn without top and bottom.
void FindOpenBoxes(const Grid& g, std::vector<Fault>& faults);
// A price whose digits run into a border, an ellipsis or the edge; whole: the words shown whole at 120x40.
void FindCutPrices(const Grid& g, const std::set<std::string>& whole, std::vector<Fault>& faults);
// A word that fits its box broken over two rows with no mark.
void FindBrokenWords(const Grid& g, const std::set<std::string>& whole, std::vector<Fault>& faults);
// An amount on one row and its currency sign at the start of the next.
void FindSplitAmounts(const Grid& g, std::vector<Fault>& faults);
// Rows kept blank (spacers, rows the layout left, rows no layout notes) or margins kept while content is cut or
// hidden, and decoration kept tall (or bars drawn on several rows) meanwhile. statusBlank: rows status lines
// drew blank having no message. Boxed fields one row high are judged the same way, as fields one row.
void FindRowsKeptWhileCut(const Grid& g, const Shortfalls& given, int statusBlank, std::vector<Fault>& faults);
// Blank columns kept at the frame's sides, where a layout notes a side margin, while a row that reaches them is
// cut: a text ends in "…", or a word stops against a box line that the state shows whole at 120x40 (whole).
void FindSideMarginsKeptWhileCut(const Grid& g, const Shortfalls& given, const std::set<std::string>& whole,
                                 std::vector<Fault>& faults);
// A text viewer (a log, a mail's text, a message) drawn in fewer rows than its whole text takes while a stack
// around it keeps blank rows, margin rows or decoration past its minimum: text comes before all of those.
void FindTextsAfterBlankRows(const std::vector<velko::layout::detail::ShortText>& notes, std::vector<Fault>& faults);
// The first key of the one-line help ("enter buy") missing from the frame; ownKeys: a popup that draws its own.
void FindMissingKeyHelp(const Grid& g, const std::string& help, bool ownKeys, std::vector<Fault>& faults);
// An open full help that leaves out a key of the one-line help it replaces (oneLine), or, where the size holds
// them all, a key of its context (every; empty where it need not). Keys as drawn ("enter buy").
void FindFullHelpShort(const Grid& g, const std::vector<std::string>& oneLine, const std::vector<std::string>& every,
                       std::vector<Fault>& faults);
// The too-small view: at a home size, without a way out, or naming a size that the window has, that does not
// draw, or that is not the least that draws. drawAt draws the same state at another size.
void CheckTooSmall(const Grid& g, int width, int height, const std::function<Grid(int, int)>& drawAt,
                   std::vector<Fault>& faults);
// The first frame a state draws at a size is the one the next harmless key draws.
void CompareFirstFrame(const std::string& first, const std::string& next, const std::string& when,
                       std::vector<Fault>& faults);
// The same for a screen drawn for the first time in the process: nothing it lays out from has been measured yet.
void CompareFirstFrameInRun(const std::string& first, const std::string& next, std::vector<Fault>& faults);

}  // namespace walkcheck
