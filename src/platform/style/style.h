#pragma once
// Terminal styling and block layout.
//
// Everything here is escape-aware: styled text can be measured, styled again, joined, placed,
// cut and wrapped without breaking its escape sequences. Widths are terminal cells, measured by
// grapheme cluster. Zero and negative sizes are accepted everywhere and never fail.
//
// Measuring: a tab counts 4 cells (and is written as 4 spaces by everything that rewrites text),
// "\r\n" counts as one line break, and escape sequences (CSI, OSC and the like) count 0.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::style {

// What the terminal can show; colours are degraded to it when rendered.
enum class Profile : std::uint8_t { TrueColor, ANSI256, ANSI16, NoColor };

// Detected once from the environment (COLORTERM, TERM, NO_COLOR) unless set.
Profile ColorProfile();
void SetColorProfile(Profile profile);
Profile DetectColorProfile();

// A colour: "" (none), "#RRGGBB" (true colour) or an ANSI number "0".."255".
using Color = std::string;

struct Border {
  std::string Top, Bottom, Left, Right;
  std::string TopLeft, TopRight, BottomLeft, BottomRight;
};
Border NormalBorder();   // ┌─┐│└┘
Border RoundedBorder();  // ╭─╮│╰╯
Border ThickBorder();    // ┏━┓┃┗┛
Border DoubleBorder();   // ╔═╗║╚╝
Border HiddenBorder();   // spaces

// A position along an axis as a fraction: 0 left/top, 0.5 centre, 1 right/bottom.
using Position = double;
inline constexpr Position Left = 0.0;
inline constexpr Position Top = 0.0;
inline constexpr Position Center = 0.5;
inline constexpr Position Right = 1.0;
inline constexpr Position Bottom = 1.0;

// A small, copyable style value. Setters change this value and return it for chaining.
//
// Rules: Width and Height include padding but not border or margin. Text wider than Width is
// wrapped to it; Height pads with blank lines but never cuts. MaxWidth and MaxHeight cut the
// rendered block (border and margin included). Unset sizes (0) mean "as wide/tall as the text".
class Style {
 public:
  Style& Foreground(Color c);
  Style& Background(Color c);
  Style& Bold(bool v = true);
  Style& Italic(bool v = true);
  Style& Faint(bool v = true);
  Style& Underline(bool v = true);
  Style& Strikethrough(bool v = true);
  Style& Reverse(bool v = true);

  // Sets the border glyphs; sides given as top, right, bottom, left. Without sides all four are on.
  Style& BorderStyle(Border b);
  Style& BorderStyle(Border b, bool top, bool right, bool bottom, bool left);
  Style& BorderTop(bool v);
  Style& BorderRight(bool v);
  Style& BorderBottom(bool v);
  Style& BorderLeft(bool v);
  Style& BorderForeground(Color c);  // all four sides
  Style& BorderBackground(Color c);  // all four sides

  Style& Padding(int all);
  Style& Padding(int vertical, int horizontal);
  Style& Padding(int top, int right, int bottom, int left);
  Style& PaddingTop(int v);
  Style& PaddingRight(int v);
  Style& PaddingBottom(int v);
  Style& PaddingLeft(int v);

  Style& Margin(int all);
  Style& Margin(int vertical, int horizontal);
  Style& Margin(int top, int right, int bottom, int left);
  Style& MarginTop(int v);
  Style& MarginRight(int v);
  Style& MarginBottom(int v);
  Style& MarginLeft(int v);

  Style& Width(int w);
  Style& Height(int h);
  Style& MaxWidth(int w);
  Style& MaxHeight(int h);
  Style& Align(Position horizontal);
  Style& Align(Position horizontal, Position vertical);
  Style& AlignHorizontal(Position p);
  Style& AlignVertical(Position p);

  [[nodiscard]] Color GetForeground() const { return fg_; }
  [[nodiscard]] Color GetBackground() const { return bg_; }
  [[nodiscard]] Color GetBorderForeground() const { return borderFg_; }
  [[nodiscard]] bool GetBold() const { return bold_; }
  [[nodiscard]] bool GetItalic() const { return italic_; }
  [[nodiscard]] bool GetFaint() const { return faint_; }
  [[nodiscard]] bool GetUnderline() const { return underline_; }
  [[nodiscard]] bool GetReverse() const { return reverse_; }
  [[nodiscard]] bool GetStrikethrough() const { return strike_; }
  [[nodiscard]] Color GetBorderBackground() const { return borderBg_; }
  [[nodiscard]] bool GetBorderTop() const { return borderTop_; }
  [[nodiscard]] bool GetBorderRight() const { return borderRight_; }
  [[nodiscard]] bool GetBorderBottom() const { return borderBottom_; }
  [[nodiscard]] bool GetBorderLeft() const { return borderLeft_; }
  [[nodiscard]] bool HasBorder() const;
  [[nodiscard]] const Border& GetBorder() const;
  [[nodiscard]] int GetWidth() const { return width_; }
  [[nodiscard]] int GetHeight() const { return height_; }
  [[nodiscard]] int GetMaxWidth() const { return maxWidth_; }
  [[nodiscard]] int GetMaxHeight() const { return maxHeight_; }
  [[nodiscard]] Position GetAlignHorizontal() const { return alignH_; }
  [[nodiscard]] Position GetAlignVertical() const { return alignV_; }
  [[nodiscard]] int GetPaddingTop() const { return padTop_; }
  [[nodiscard]] int GetPaddingRight() const { return padRight_; }
  [[nodiscard]] int GetPaddingBottom() const { return padBottom_; }
  [[nodiscard]] int GetPaddingLeft() const { return padLeft_; }
  [[nodiscard]] int GetMarginTop() const { return marginTop_; }
  [[nodiscard]] int GetMarginRight() const { return marginRight_; }
  [[nodiscard]] int GetMarginBottom() const { return marginBottom_; }
  [[nodiscard]] int GetMarginLeft() const { return marginLeft_; }
  [[nodiscard]] int GetBorderTopSize() const;
  [[nodiscard]] int GetBorderRightSize() const;
  [[nodiscard]] int GetBorderBottomSize() const;
  [[nodiscard]] int GetBorderLeftSize() const;
  // Margin + border + padding, left and right / top and bottom.
  [[nodiscard]] int GetHorizontalFrameSize() const;
  [[nodiscard]] int GetVerticalFrameSize() const;
  [[nodiscard]] int GetHorizontalPadding() const { return padLeft_ + padRight_; }
  [[nodiscard]] int GetVerticalPadding() const { return padTop_ + padBottom_; }
  [[nodiscard]] int GetHorizontalBorderSize() const { return GetBorderLeftSize() + GetBorderRightSize(); }
  [[nodiscard]] int GetVerticalBorderSize() const { return GetBorderTopSize() + GetBorderBottomSize(); }
  [[nodiscard]] int GetHorizontalMargins() const { return marginLeft_ + marginRight_; }
  [[nodiscard]] int GetVerticalMargins() const { return marginTop_ + marginBottom_; }

  // Renders text (which may itself hold escape sequences) with this style. Every line is styled
  // on its own (its style opened at its start and reset at its end), so rendered blocks can be
  // joined and cut; a reset inside the text does not end this style. Apart from a plain style
  // (nothing set), which returns the text unchanged, the result is a rectangle: short lines are
  // padded to the block's width.
  [[nodiscard]] std::string Render(std::string_view text) const;

  // Same settings (a border is the same when it is the same shared glyph set): what a measure kept for a
  // style is kept for.
  friend bool operator==(const Style&, const Style&) = default;

 private:
  [[nodiscard]] bool isPlain() const;

  Color fg_, bg_, borderFg_, borderBg_;
  bool bold_ = false, italic_ = false, faint_ = false, underline_ = false, strike_ = false, reverse_ = false;
  // Shared and never changed once set: copying a style (every widget starts from the theme's
  // frames) then copies no glyphs.
  std::shared_ptr<const Border> border_;
  bool borderTop_ = false, borderRight_ = false, borderBottom_ = false, borderLeft_ = false;
  int padTop_ = 0, padRight_ = 0, padBottom_ = 0, padLeft_ = 0;
  int marginTop_ = 0, marginRight_ = 0, marginBottom_ = 0, marginLeft_ = 0;
  int width_ = 0, height_ = 0, maxWidth_ = 0, maxHeight_ = 0;
  Position alignH_ = Left, alignV_ = Top;
};

// Cells of the widest line; escape sequences count 0. "" is 0 wide.
int Width(std::string_view text);
// Number of lines: "" is 1 high, "\n" is 2.
int Height(std::string_view text);

// Joins blocks side by side; shorter blocks are padded with blank lines placed by pos (0 top,
// 1 bottom), and every line is padded with spaces to its block's width.
std::string JoinHorizontal(Position pos, const std::vector<std::string>& blocks);
// Stacks blocks; narrower lines are padded with spaces placed by pos (0 left, 1 right).
std::string JoinVertical(Position pos, const std::vector<std::string>& blocks);

// Places text in a w x h area: an odd cell of centring goes right, an odd line below. Text
// already wider or taller is left unchanged in that direction.
std::string Place(int width, int height, Position hpos, Position vpos, std::string_view text);
std::string PlaceHorizontal(int width, Position pos, std::string_view text);
std::string PlaceVertical(int height, Position pos, std::string_view text);

// Cuts every line to at most width cells; when a line is cut, tail is put at its end within the
// width. Escape sequences are kept and closed.
std::string Truncate(std::string_view text, int width, std::string_view tail = "");
// What of text can ever show in rows lines of width cells (below 1 counts as 1), its lines wrapped to
// the width with long words broken, as Style does, or cut at it: the lines past rows, and the part of a
// line that lands below the rows or right of the width, go; escape sequences stay, and a style left
// open is closed. What is kept still overflows the rows and the width wherever the whole text did, so it
// measures as too large. False, out untouched, when all of text may show.
bool CutToShown(std::string_view text, int width, int rows, std::string& out);
// Word-wraps to width cells (below 1 counts as 1); words longer than the width are broken.
// Open styles are closed at the end of each line and reopened on the next.
std::string Wrap(std::string_view text, int width);
// Word-wraps to width cells (below 1 counts as 1), breaking at blanks and after hyphens; a word
// longer than the width stays whole on a line of its own. Escape sequences are carried over line
// breaks, and existing line breaks stay.
std::string WordWrap(std::string_view text, int width);

// One piece of a line laid out by FitLine: a styled text (a piece's separator is part of it) that is
// shown whole or not at all, unless it may be cut.
struct Piece {
  std::string text;
  // 0: never dropped. Otherwise pieces are dropped lowest rank first, every piece of a rank at once.
  int drop = 0;
  // A name or a label: it may be cut, ending in "…". Numbers are never cut.
  bool cut = false;
  // Cells a cut piece keeps before any piece is dropped (its whole text when narrower).
  int keep = 0;
  // A cut piece gives up what it keeps, down to "…", before the pieces of this rank or a higher one are dropped;
  // 0: only once no piece is left to drop.
  int yieldsBefore = 0;
  // This piece and the ones after it stand at the right end of the line.
  bool right = false;
};

// Lays the pieces out on one line exactly width cells wide (empty below 1), the left ones at its start
// and the right ones at its end, a blank at least between them. A line too wide first cuts its cut
// pieces down to what they keep (in their order), then drops whole pieces rank by rank (cutting first, down to
// "…", the pieces that yield before that rank), then cuts the cut pieces further (in their order, down to "…");
// only a line whose uncut pieces alone are wider than the width is cut at its end.
std::string FitLine(const std::vector<Piece>& pieces, int width);
// The least width at which FitLine shows every piece whole.
[[nodiscard]] int LineWidth(const std::vector<Piece>& pieces);

// Two columns line by line, width cells wide: each right line whole and aligned right, each left
// line aligned left and cut with "…" to what its right line leaves (a blank between them). As high
// as the higher column.
std::string FitColumns(std::string_view left, std::string_view right, int width);

// The text word-wrapped to width cells in at most rows lines (rows below 1: as many as it takes), then tail: where
// more would follow, the last line ends in "…" before the tail. The tail (a count) stays whole where it fits on a
// line of its own width; a word wider than the width is cut with "…".
std::string FitRows(std::string_view text, int width, int rows, std::string_view tail = "");

// The text without escape sequences.
std::string Strip(std::string_view text);

}  // namespace platform::style
