/*
 * Builds terminal text blocks from a Style value: the setters store settings, clamping sizes at
 * zero, and Render turns text into a rectangle of lines with margin, border, padding and
 * alignment. Render first strips tabs, carriage returns and broken escapes, measures the lines and
 * wraps them to a fixed content width. It then builds SGR strings for the text, the background and
 * the border, and emits rows top to bottom through begin/end lambdas that stop at MaxHeight and
 * cut each row to MaxWidth. Border glyphs come from the style's shared Border, falling back to the
 * normal border when every glyph is empty. Scratch buffers are kept per thread and reused, so
 * their contents are only meaningful inside a single Render call.
 */
#include "platform/style/style.h"

#include <algorithm>
#include <cmath>

#include "platform/style/internal.h"

namespace platform::style {

// Glyphs are given in Border's field order: Top, Bottom, Left, Right, then TopLeft, TopRight,
// BottomLeft, BottomRight.
Border NormalBorder() {
  return {"─", "─", "│", "│", "┌", "┐", "└", "┘"};
}
Border RoundedBorder() {
  return {"─", "─", "│", "│", "╭", "╮", "╰", "╯"};
}
Border ThickBorder() {
  return {"━", "━", "┃", "┃", "┏", "┓", "┗", "┛"};
}
Border DoubleBorder() {
  return {"═", "═", "║", "║", "╔", "╗", "╚", "╝"};
}
// Each side is one blank cell, so the frame takes the same room as a drawn one.
Border HiddenBorder() {
  return {" ", " ", " ", " ", " ", " ", " ", " "};
}

namespace {

using detail::Lead;
using detail::Line;
using detail::Spaces;

// True only when all eight glyphs are empty, as for the default Border that GetBorder returns when
// none was set.
bool IsEmpty(const Border& b) {
  return b.Top.empty() && b.Bottom.empty() && b.Left.empty() && b.Right.empty() && b.TopLeft.empty() &&
         b.TopRight.empty() && b.BottomLeft.empty() && b.BottomRight.empty();
}

// Sides switched on without glyphs draw the normal border.
const Border& Effective(const Border& b) {
  static const Border normal = NormalBorder();
  return IsEmpty(b) ? normal : b;
}

// An enabled side takes at least one cell even when its glyph measures 0 wide. A two-cell glyph
// takes 2.
int SideSize(bool on, const std::string& glyph) {
  return on ? std::max(1, detail::LineWidth(glyph)) : 0;
}

// Every size setter goes through this, so negative padding, margin or sizes become 0.
int NonNegative(int v) {
  return std::max(v, 0);
}

// Spaces in the background colour (plain spaces without one).
void Fill(std::string& out, const std::string& bgSgr, int n) {
  // A count of zero or less writes nothing, so callers may pass a gap that came out negative.
  if (n <= 0) return;
  if (bgSgr.empty()) {
    Spaces(out, n);
    return;
  }
  out.append(bgSgr);
  Spaces(out, n);
  out.append(detail::Reset);
}

// Text in a style. A reset inside the text (from text styled before) would end our style too,
// so the style is put back after each one.
void AppendStyled(std::string& out, const std::string& sgr, std::string_view text) {
  if (text.empty()) return;
  if (sgr.empty()) {
    out.append(text);
    return;
  }
  out.append(sgr);
  // Text without escapes is copied whole. Otherwise each escape is copied with the text before it,
  // and the style is written again after each SGR reset. For example, sgr "\x1b[1m" with
  // "a\x1b[0mb" gives "\x1b[1ma\x1b[0m\x1b[1mb\x1b[0m".
  if (text.find(detail::Esc) == std::string_view::npos) {
    out.append(text);
  } else {
    std::size_t i = 0;
    while (i < text.size()) {
      const std::size_t esc = text.find(detail::Esc, i);
      if (esc == std::string_view::npos) {
        out.append(text.substr(i));
        break;
      }
      const std::size_t len = detail::EscapeLength(text, esc);
      out.append(text.substr(i, esc + len - i));
      if (detail::IsSgrReset(text.substr(esc, len))) out.append(sgr);
      i = esc + len;
    }
  }
  out.append(detail::Reset);
}

// Glyphs repeated (or cut) to exactly width cells; what does not fit is filled with spaces.
void AppendRepeated(std::string& out, std::string_view glyph, int width, bool repeat) {
  int used = 0;
  // Fast path for a glyph of one cluster that does not start with an escape, a tab or a newline.
  if (!glyph.empty() && glyph.front() != detail::Esc && glyph.front() != '\t' && glyph.front() != '\n') {
    // An edge or a corner is nearly always one glyph: measured once, then copied.
    const auto cl = detail::NextCluster(glyph, 0);
    if (cl.end == glyph.size() && cl.width > 0) {
      // With repeat, a width of 7 and a 2-cell glyph give 3 copies and 1 space. Without repeat
      // there is at most one copy, and none when the glyph is wider than the width.
      const int count = repeat ? width / cl.width : std::min(1, width / cl.width);
      out.reserve(out.size() + static_cast<std::size_t>(count) * glyph.size() + static_cast<std::size_t>(width));
      if (count > 0) {
        // Doubling copies of what is already written.
        const std::size_t from = out.size();
        out.append(glyph);
        std::size_t have = 1;
        const auto want = static_cast<std::size_t>(count);
        while (have < want) {
          const std::size_t more = std::min(have, want - have);
          out.append(out, from, more * glyph.size());
          have += more;
        }
      }
      Spaces(out, width - count * cl.width);
      return;
    }
  }
  // Slow path, cluster by cluster: escapes are skipped, tabs and newlines become spaces of their
  // width, and a cluster that would overrun the width stops the loop. The width check keeps the
  // repeating loop from cycling forever on a glyph made only of escapes.
  if (!glyph.empty() && detail::LineWidth(glyph) > 0) {
    std::size_t i = 0;
    while (used < width) {
      if (i >= glyph.size()) {
        if (!repeat) break;
        i = 0;
      }
      if (glyph[i] == detail::Esc) {
        i += detail::EscapeLength(glyph, i);
        continue;
      }
      const auto cl = detail::NextCluster(glyph, i);
      if (used + cl.width > width) break;
      if (glyph[i] == '\t' || glyph[i] == '\n') {
        Spaces(out, cl.width);
      } else {
        out.append(glyph.substr(i, cl.end - i));
      }
      used += cl.width;
      i = cl.end;
    }
  }
  // The cells left over become spaces. For an empty or zero-width glyph this is the whole width.
  Spaces(out, width - used);
}

// A width of zero or less means the side is off: nothing is written, not even the style escapes.
void AppendBorderPiece(std::string& out, const std::string& sgr, std::string_view glyph, int width, bool repeat) {
  if (width <= 0) return;
  if (!sgr.empty()) out.append(sgr);
  AppendRepeated(out, glyph, width, repeat);
  if (!sgr.empty()) out.append(detail::Reset);
}

// An empty parameter list leaves s empty, and the Append helpers treat an empty sgr as "write
// unstyled".
void SetSgr(std::string& s, std::string_view params) {
  s.clear();
  if (params.empty()) return;
  s.append("\x1b[");
  s.append(params);
  s += 'm';
}

void AddParam(std::string& params, std::string_view p) {
  if (!params.empty()) params += ';';
  params.append(p);
}

// When AppendColorParams returns false, params is cut back to its earlier size, which also removes
// the ';' added for this colour.
void AddColor(std::string& params, const std::string& color, bool background, Profile profile) {
  if (color.empty()) return;
  const std::size_t before = params.size();
  if (!params.empty()) params += ';';
  if (!detail::AppendColorParams(params, color, background, profile)) params.resize(before);
}

// What Render needs for a moment on every call, kept per thread so that a frame of many blocks does
// not allocate it again for each one.
struct RenderScratch {
  // Holds views into the text being rendered or into Render's local normalised and wrapped copies,
  // so they are only valid during that call.
  std::vector<Line> lines;
  std::string params, textSgr, bgSgr, borderSgr;
};

// Returns true at the first escape that IsCompleteEscape rejects. Each escape is stepped over by
// its measured length.
bool HasBrokenEscape(std::string_view text) {
  for (std::size_t i = text.find(detail::Esc); i != std::string_view::npos; i = text.find(detail::Esc, i)) {
    const std::size_t len = detail::EscapeLength(text, i);
    if (!detail::IsCompleteEscape(text.substr(i, len))) return true;
    i += len;
  }
  return false;
}

// Render copies the text only when this returns true.
bool NeedsNormalising(std::string_view text) {
  return text.find('\t') != std::string_view::npos || text.find('\r') != std::string_view::npos ||
         HasBrokenEscape(text);
}

// A tab becomes four spaces. Carriage returns go: "\r\n" is a line break, and a lone one would
// send the cursor back over the frame. Broken escapes go as they would swallow what follows.
std::string Normalise(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == detail::Esc) {
      // An incomplete escape is skipped over by its measured length and not copied.
      const std::size_t len = detail::EscapeLength(text, i);
      if (detail::IsCompleteEscape(text.substr(i, len))) out.append(text.substr(i, len));
      i += len;
      continue;
    }
    if (c == '\t') {
      out.append(detail::TabWidth, ' ');
    } else if (c != '\r') {
      out += c;
    }
    ++i;
  }
  return out;
}

}  // namespace

Style& Style::Foreground(Color c) {
  fg_ = std::move(c);
  return *this;
}
Style& Style::Background(Color c) {
  bg_ = std::move(c);
  return *this;
}
Style& Style::Bold(bool v) {
  bold_ = v;
  return *this;
}
Style& Style::Italic(bool v) {
  italic_ = v;
  return *this;
}
Style& Style::Faint(bool v) {
  faint_ = v;
  return *this;
}
Style& Style::Underline(bool v) {
  underline_ = v;
  return *this;
}
Style& Style::Strikethrough(bool v) {
  strike_ = v;
  return *this;
}
Style& Style::Reverse(bool v) {
  reverse_ = v;
  return *this;
}

// The one-argument form turns all four sides on.
Style& Style::BorderStyle(Border b) {
  return BorderStyle(std::move(b), true, true, true, true);
}
Style& Style::BorderStyle(Border b, bool top, bool right, bool bottom, bool left) {
  // Each call stores a new shared glyph set, and earlier copies of the style keep theirs. Since
  // the defaulted == compares this pointer, two calls with identical glyphs give styles that
  // compare unequal.
  border_ = std::make_shared<const Border>(std::move(b));
  borderTop_ = top;
  borderRight_ = right;
  borderBottom_ = bottom;
  borderLeft_ = left;
  return *this;
}
// A side turned on without BorderStyle draws with the normal border, through Effective.
Style& Style::BorderTop(bool v) {
  borderTop_ = v;
  return *this;
}
Style& Style::BorderRight(bool v) {
  borderRight_ = v;
  return *this;
}
Style& Style::BorderBottom(bool v) {
  borderBottom_ = v;
  return *this;
}
Style& Style::BorderLeft(bool v) {
  borderLeft_ = v;
  return *this;
}
Style& Style::BorderForeground(Color c) {
  borderFg_ = std::move(c);
  return *this;
}
Style& Style::BorderBackground(Color c) {
  borderBg_ = std::move(c);
  return *this;
}

Style& Style::Padding(int all) {
  return Padding(all, all, all, all);
}
// The order is top, right, bottom, left: vertical goes to top and bottom, horizontal to right and
// left.
Style& Style::Padding(int vertical, int horizontal) {
  return Padding(vertical, horizontal, vertical, horizontal);
}
Style& Style::Padding(int top, int right, int bottom, int left) {
  padTop_ = NonNegative(top);
  padRight_ = NonNegative(right);
  padBottom_ = NonNegative(bottom);
  padLeft_ = NonNegative(left);
  return *this;
}
Style& Style::PaddingTop(int v) {
  padTop_ = NonNegative(v);
  return *this;
}
Style& Style::PaddingRight(int v) {
  padRight_ = NonNegative(v);
  return *this;
}
Style& Style::PaddingBottom(int v) {
  padBottom_ = NonNegative(v);
  return *this;
}
Style& Style::PaddingLeft(int v) {
  padLeft_ = NonNegative(v);
  return *this;
}

Style& Style::Margin(int all) {
  return Margin(all, all, all, all);
}
Style& Style::Margin(int vertical, int horizontal) {
  return Margin(vertical, horizontal, vertical, horizontal);
}
Style& Style::Margin(int top, int right, int bottom, int left) {
  marginTop_ = NonNegative(top);
  marginRight_ = NonNegative(right);
  marginBottom_ = NonNegative(bottom);
  marginLeft_ = NonNegative(left);
  return *this;
}
Style& Style::MarginTop(int v) {
  marginTop_ = NonNegative(v);
  return *this;
}
Style& Style::MarginRight(int v) {
  marginRight_ = NonNegative(v);
  return *this;
}
Style& Style::MarginBottom(int v) {
  marginBottom_ = NonNegative(v);
  return *this;
}
Style& Style::MarginLeft(int v) {
  marginLeft_ = NonNegative(v);
  return *this;
}

// This width includes padding; Render subtracts the padding to get the content width.
Style& Style::Width(int w) {
  width_ = NonNegative(w);
  return *this;
}
Style& Style::Height(int h) {
  height_ = NonNegative(h);
  return *this;
}
Style& Style::MaxWidth(int w) {
  maxWidth_ = NonNegative(w);
  return *this;
}
Style& Style::MaxHeight(int h) {
  maxHeight_ = NonNegative(h);
  return *this;
}
// Sets only the horizontal position; the vertical one is left as it was.
Style& Style::Align(Position horizontal) {
  return AlignHorizontal(horizontal);
}
Style& Style::Align(Position horizontal, Position vertical) {
  AlignHorizontal(horizontal);
  return AlignVertical(vertical);
}
Style& Style::AlignHorizontal(Position p) {
  alignH_ = p;
  return *this;
}
Style& Style::AlignVertical(Position p) {
  alignV_ = p;
  return *this;
}

bool Style::HasBorder() const {
  return borderTop_ || borderRight_ || borderBottom_ || borderLeft_;
}

const Border& Style::GetBorder() const {
  static const Border none{};
  return border_ ? *border_ : none;
}

// The top and bottom borders count one row whenever they are on, whatever the glyph. The left and
// right sides measure their glyph instead.
int Style::GetBorderTopSize() const {
  return borderTop_ ? 1 : 0;
}
int Style::GetBorderBottomSize() const {
  return borderBottom_ ? 1 : 0;
}
int Style::GetBorderLeftSize() const {
  return SideSize(borderLeft_, Effective(GetBorder()).Left);
}
int Style::GetBorderRightSize() const {
  return SideSize(borderRight_, Effective(GetBorder()).Right);
}

int Style::GetHorizontalFrameSize() const {
  return GetHorizontalMargins() + GetHorizontalBorderSize() + GetHorizontalPadding();
}
int Style::GetVerticalFrameSize() const {
  return GetVerticalMargins() + GetVerticalBorderSize() + GetVerticalPadding();
}

// Border glyphs or border colours with no side on do not count, and neither does vertical
// alignment alone, which has no effect without a Height.
bool Style::isPlain() const {
  return fg_.empty() && bg_.empty() && !bold_ && !italic_ && !faint_ && !underline_ && !strike_ && !reverse_ &&
         !HasBorder() && padTop_ == 0 && padRight_ == 0 && padBottom_ == 0 && padLeft_ == 0 && marginTop_ == 0 &&
         marginRight_ == 0 && marginBottom_ == 0 && marginLeft_ == 0 && width_ == 0 && height_ == 0 && maxWidth_ == 0 &&
         maxHeight_ == 0 && alignH_ == Left;
}

std::string Style::Render(std::string_view text) const {
  // A style that sets nothing leaves the text exactly as it is.
  if (isPlain()) return std::string(text);

  // Owns the cleaned copy so that text, rebound to it, stays valid for the rest of the call.
  std::string normalised;
  if (NeedsNormalising(text)) {
    normalised = Normalise(text);
    text = normalised;
  }

  // Fixed width: wrap to the content width (the width less the horizontal padding).
  const int contentWidthSet = width_ > 0 ? width_ - padLeft_ - padRight_ : 0;
  // With width 20 and padding 2 on each side, contentWidthSet is 16. Padding as wide as the width
  // leaves it at 0 or below, and then nothing wraps.
  thread_local RenderScratch scratch;
  std::vector<Line>& lines = scratch.lines;
  int widest = 0;
  // Splits at '\n', recording each line's view and cell width. Empty text gives one empty line,
  // and a trailing newline adds a final empty line.
  auto measure = [&](std::string_view t) {
    lines.clear();
    widest = 0;
    for (std::size_t start = 0;;) {
      const std::size_t nl = t.find('\n', start);
      const std::string_view line = t.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
      const int w = detail::LineWidth(line);
      lines.push_back({line, w});
      widest = std::max(widest, w);
      if (nl == std::string_view::npos) break;
      start = nl + 1;
    }
  };
  measure(text);
  std::string wrapped;
  // Wraps only when a width is set and some line is wider than it, then measures again.
  if (contentWidthSet >= 1 && widest > contentWidthSet) {
    wrapped = detail::WrapText(text, contentWidthSet, true, false);
    text = wrapped;
    measure(text);
  }
  // The wider of the text and the set width. For example, text 10 wide under width 20 with padding
  // 2+2 gives 16.
  const int contentWidth = std::max(widest, contentWidthSet);

  // Height pads, never cuts.
  const int contentHeightSet = height_ > 0 ? height_ - padTop_ - padBottom_ : 0;
  // With height 8 and padding 1+1 there are 6 content rows, so 4 text lines leave 2 blank rows.
  // Lead decides how many of them go above for alignV_.
  const int extraLines = std::max(0, contentHeightSet - static_cast<int>(lines.size()));
  const int linesAbove = Lead(extraLines, alignV_);

  // SGR 1, 2, 3, 4, 7 and 9 are bold, faint, italic, underline, reverse and strikethrough. textSgr
  // also carries both colours, bgSgr only the background for padding and alignment gaps, and
  // borderSgr the border colours.
  const Profile profile = ColorProfile();
  std::string& params = scratch.params;
  params.clear();
  if (bold_) AddParam(params, "1");
  if (faint_) AddParam(params, "2");
  if (italic_) AddParam(params, "3");
  if (underline_) AddParam(params, "4");
  if (reverse_) AddParam(params, "7");
  if (strike_) AddParam(params, "9");
  AddColor(params, fg_, false, profile);
  AddColor(params, bg_, true, profile);
  SetSgr(scratch.textSgr, params);
  const std::string& textSgr = scratch.textSgr;
  params.clear();
  AddColor(params, bg_, true, profile);
  SetSgr(scratch.bgSgr, params);
  const std::string& bgSgr = scratch.bgSgr;
  params.clear();
  AddColor(params, borderFg_, false, profile);
  AddColor(params, borderBg_, true, profile);
  SetSgr(scratch.borderSgr, params);
  const std::string& borderSgr = scratch.borderSgr;

  const Border& border = Effective(GetBorder());
  const int leftSize = GetBorderLeftSize();
  const int rightSize = GetBorderRightSize();
  // Content 16 wide with padding 2+2, borders 1+1 and margins 1+1 gives innerWidth 20 and
  // totalWidth 24.
  const int innerWidth = contentWidth + padLeft_ + padRight_;
  const int totalWidth = marginLeft_ + leftSize + innerWidth + rightSize + marginRight_;
  const int totalHeight = marginTop_ + GetBorderTopSize() + padTop_ + static_cast<int>(lines.size()) + extraLines +
                          padBottom_ + GetBorderBottomSize() + marginBottom_;

  // Maximum sizes cut the block as it is built: rows past the height are never made, and rows
  // wider than the width are built aside and cut into the result.
  const int shownLines = maxHeight_ > 0 ? std::min(totalHeight, maxHeight_) : totalHeight;
  // When cutting, each row is built in row and then copied cut into out; otherwise rows are
  // written straight into out.
  const bool cutWidth = maxWidth_ > 0 && totalWidth > maxWidth_;
  const std::size_t lineBytes = static_cast<std::size_t>(totalWidth) + 16 + textSgr.size() + 2 * bgSgr.size() +
                                6 * borderSgr.size() + static_cast<std::size_t>(leftSize + rightSize) * 4;
  std::string out;
  out.reserve(text.size() + static_cast<std::size_t>(shownLines) * (lineBytes + 1));
  std::string row;
  if (cutWidth) row.reserve(lineBytes);
  std::string& dst = cutWidth ? row : out;
  int made = 0;
  // Returns false once shownLines rows are made, so every later row is skipped. The '\n' goes
  // between rows, never after the last.
  auto begin = [&] {
    if (made >= shownLines) return false;
    if (cutWidth) {
      row.clear();
    } else if (made > 0) {
      out += '\n';
    }
    return true;
  };
  auto end = [&] {
    if (cutWidth) {
      if (made > 0) out += '\n';
      detail::AppendTruncatedLine(out, row, maxWidth_, {}, 0);
    }
    ++made;
  };
  auto marginLine = [&] {
    if (!begin()) return;
    Spaces(dst, totalWidth);
    end();
  };
  // Corners are written once; the edge repeats across innerWidth, so it also spans the padding.
  auto borderLine = [&](std::string_view leftCorner, std::string_view edge, std::string_view rightCorner) {
    if (!begin()) return;
    Spaces(dst, marginLeft_);
    AppendBorderPiece(dst, borderSgr, leftCorner, leftSize, false);
    AppendBorderPiece(dst, borderSgr, edge, innerWidth, true);
    AppendBorderPiece(dst, borderSgr, rightCorner, rightSize, false);
    Spaces(dst, marginRight_);
    end();
  };
  // With contentWidth 16, a body 10 wide and centring, gap is 6. Lead splits it, and the rest of
  // the gap plus the right padding goes after the text. An empty body fills the whole inner width
  // with background.
  auto contentLine = [&](std::string_view body, int bodyWidth) {
    if (!begin()) return;
    Spaces(dst, marginLeft_);
    AppendBorderPiece(dst, borderSgr, border.Left, leftSize, false);
    const int gap = contentWidth - bodyWidth;
    const int lead = Lead(gap, alignH_);
    if (body.empty()) {
      Fill(dst, bgSgr, innerWidth);
    } else {
      Fill(dst, bgSgr, padLeft_ + lead);
      AppendStyled(dst, textSgr, body);
      Fill(dst, bgSgr, gap - lead + padRight_);
    }
    AppendBorderPiece(dst, borderSgr, border.Right, rightSize, false);
    Spaces(dst, marginRight_);
    end();
  };

  // Rows go margin, top border, top padding with blank lines above, text, blank lines below,
  // bottom padding, bottom border, margin, which adds up to totalHeight before MaxHeight.
  for (int i = 0; i < marginTop_; ++i) marginLine();
  if (borderTop_) borderLine(border.TopLeft, border.Top, border.TopRight);
  for (int i = 0; i < padTop_ + linesAbove; ++i) contentLine({}, 0);
  for (const auto& l : lines) {
    // Stops walking the text once MaxHeight is reached. The loops after this still run, but begin
    // refuses every row.
    if (made >= shownLines) break;
    contentLine(l.text, l.width);
  }
  // Starting at linesAbove leaves extraLines - linesAbove blank rows below the text.
  for (int i = linesAbove; i < extraLines; ++i) contentLine({}, 0);
  for (int i = 0; i < padBottom_; ++i) contentLine({}, 0);
  if (borderBottom_) borderLine(border.BottomLeft, border.Bottom, border.BottomRight);
  for (int i = 0; i < marginBottom_; ++i) marginLine();
  return out;
}

}  // namespace platform::style
