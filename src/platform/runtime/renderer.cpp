#include "platform/runtime/renderer.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/style/style.h"
#include "platform/term/terminal.h"
#include "platform/text/text.h"

namespace platform::runtime {

namespace {

constexpr std::string_view ResetSgr = "\x1b[0m";

void moveTo(std::string& out, std::size_t row, int col = 0) {
  fmt::format_to(std::back_inserter(out), "\x1b[{};{}H", row + 1, col + 1);
}

std::size_t escapeLength(std::string_view s, std::size_t i) {
  if (i + 1 >= s.size()) return s.size() - i;
  std::size_t j = i + 2;
  if (s[i + 1] == '[') {
    while (j < s.size() && (s[j] < 0x40 || s[j] > 0x7e)) ++j;
    return std::min(j + 1, s.size()) - i;
  }
  if (s[i + 1] == ']') {
    // An operating-system command ends with BEL or ESC \.
    while (j < s.size() && s[j] != '\a' && !(s[j] == '\x1b' && j + 1 < s.size() && s[j + 1] == '\\')) ++j;
    if (j < s.size()) j += s[j] == '\a' ? 1 : 2;
    return std::min(j, s.size()) - i;
  }
  return 2;
}

std::size_t codePointLength(unsigned char c) {
  if (c >= 0xf0) return 4;
  if (c >= 0xe0) return 3;
  if (c >= 0xc0) return 2;
  return 1;
}

// Byte offsets where a cell may begin: never inside an escape sequence or a character, nor before a
// zero-width character, which belongs to the cell before it. The line's end is one too.
std::vector<std::size_t> cellStarts(std::string_view s) {
  std::vector<std::size_t> starts;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '\x1b') {
      starts.push_back(i);
      i += escapeLength(s, i);
      continue;
    }
    std::size_t n = std::min(codePointLength(static_cast<unsigned char>(s[i])), s.size() - i);
    if (static_cast<unsigned char>(s[i]) < 0x80 || style::Width(s.substr(i, n)) > 0) starts.push_back(i);
    i += n;
  }
  starts.push_back(s.size());
  return starts;
}

bool isStart(const std::vector<std::size_t>& starts, std::size_t pos) {
  return std::binary_search(starts.begin(), starts.end(), pos);
}

// The attributes in force at pos: every SGR sequence since the last reset.
std::string attributesAt(std::string_view s, std::size_t pos) {
  std::string attrs;
  std::size_t i = s.find('\x1b');
  while (i < pos) {
    std::size_t n = escapeLength(s, i);
    std::string_view seq = s.substr(i, n);
    if (seq.size() >= 3 && seq[1] == '[' && seq.back() == 'm') {
      if (seq == "\x1b[m" || seq == "\x1b[0m") {
        attrs.clear();
      } else {
        attrs += seq;
      }
    }
    i = s.find('\x1b', i + n);
  }
  return attrs;
}

// The attributes of a cell as the terminal keeps them. Every attribute has its own way off, so the
// renderer changes only what differs between neighbouring cells instead of resetting and setting
// everything again: 22 (bold and faint off), 24, 25, 27 and 39/49 go back to the VT220 and ECMA-48
// and every terminal with colour has them; 23 and 29 are known to every terminal that draws italic
// or crossed-out text (one that does not ignores both on and off alike). 21 is avoided: some
// terminals read it as bold off, others as double underline. What is not modelled here (other
// parameters, colon forms) is written after a full reset.
struct Sgr {
  enum : std::uint16_t {
    Bold = 1 << 1,
    Faint = 1 << 2,
    Italic = 1 << 3,
    Underline = 1 << 4,
    Blink = 1 << 5,
    Reverse = 1 << 7,
    Conceal = 1 << 8,
    Strike = 1 << 9,
  };
  struct Colour {
    std::uint8_t Kind = 0;  // 0 default, 1 one of the 16 (Value is the code), 2 of 256, 3 RGB
    std::uint32_t Value = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
  };
  std::uint16_t Flags = 0;
  Colour Fg, Bg;
  friend bool operator==(const Sgr&, const Sgr&) = default;
  [[nodiscard]] bool Plain() const { return *this == Sgr{}; }
};

// Applies one SGR sequence's parameters to state; false for what Sgr does not model.
bool applySgr(std::string_view params, Sgr& state) {
  std::array<int, 16> p{};
  std::size_t n = 0;
  std::size_t i = 0;
  while (true) {
    if (n == p.size()) return false;
    int v = 0;
    std::size_t digits = 0;
    while (i < params.size() && params[i] >= '0' && params[i] <= '9') {
      v = v * 10 + (params[i] - '0');
      if (++digits > 3) return false;
      ++i;
    }
    p[n++] = v;
    if (i == params.size()) break;
    if (params[i] != ';') return false;
    ++i;
  }
  auto colour = [&](std::size_t& k, Sgr::Colour& c) {
    if (k + 2 < n && p[k + 1] == 5 && p[k + 2] <= 255) {
      c = {2, static_cast<std::uint32_t>(p[k + 2])};
      k += 2;
      return true;
    }
    if (k + 4 < n && p[k + 1] == 2 && p[k + 2] <= 255 && p[k + 3] <= 255 && p[k + 4] <= 255) {
      c = {3, static_cast<std::uint32_t>(p[k + 2] << 16 | p[k + 3] << 8 | p[k + 4])};
      k += 4;
      return true;
    }
    return false;
  };
  for (std::size_t k = 0; k < n; ++k) {
    const int v = p[k];
    if (v == 0) {
      state = Sgr{};
    } else if (v == 1 || v == 2 || v == 3 || v == 4 || v == 5 || v == 7 || v == 8 || v == 9) {
      state.Flags |= static_cast<std::uint16_t>(1U << v);
    } else if (v == 22) {
      state.Flags &= static_cast<std::uint16_t>(~(Sgr::Bold | Sgr::Faint));
    } else if (v == 23 || v == 24 || v == 25 || v == 27 || v == 28 || v == 29) {
      state.Flags &= static_cast<std::uint16_t>(~(1U << (v - 20)));
    } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
      state.Fg = {1, static_cast<std::uint32_t>(v)};
    } else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) {
      state.Bg = {1, static_cast<std::uint32_t>(v)};
    } else if (v == 39) {
      state.Fg = {};
    } else if (v == 49) {
      state.Bg = {};
    } else if (v == 38 || v == 48) {
      if (!colour(k, v == 38 ? state.Fg : state.Bg)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// The state a run of SGR sequences (as attributesAt and Cells keep them) leaves after a reset.
std::optional<Sgr> parseAttributes(std::string_view attrs) {
  Sgr state;
  std::size_t i = 0;
  while (i < attrs.size()) {
    const std::size_t n = escapeLength(attrs, i);
    const std::string_view seq = attrs.substr(i, n);
    if (seq.size() < 3 || seq[1] != '[' || seq.back() != 'm') return std::nullopt;
    if (!applySgr(seq.substr(2, seq.size() - 3), state)) return std::nullopt;
    i += n;
  }
  return state;
}

void appendParam(std::string& params, std::string_view p) {
  if (!params.empty()) params += ';';
  params += p;
}

void appendColour(std::string& params, const Sgr::Colour& c, bool background) {
  if (c.Kind == 0) {
    appendParam(params, background ? "49" : "39");
  } else if (c.Kind == 1) {
    appendParam(params, fmt::format("{}", c.Value));
  } else if (c.Kind == 2) {
    appendParam(params, fmt::format("{};5;{}", background ? 48 : 38, c.Value));
  } else {
    appendParam(params, fmt::format("{};2;{};{};{}", background ? 48 : 38, c.Value >> 16, (c.Value >> 8) & 0xff,
                                    c.Value & 0xff));
  }
}

void appendFlagsOn(std::string& params, std::uint16_t flags) {
  for (int v = 1; v <= 9; ++v) {
    if ((flags & (1U << v)) != 0) appendParam(params, fmt::format("{}", v));
  }
}

// What the terminal's attributes are while a frame is written, so that each change costs only
// what differs. Unknown after text whose sequences are not modelled.
class Pen {
 public:
  // Brings the terminal to the attributes attrs (SGR sequences after a reset) describes.
  void To(std::string& out, std::string_view attrs) {
    const std::optional<Sgr> want = parseAttributes(attrs);
    if (!want) {
      out += ResetSgr;
      out += attrs;
      state_.reset();
      return;
    }
    To(out, *want);
  }

  void To(std::string& out, const Sgr& want) {
    if (state_ && *state_ == want) return;
    std::string full = "0";
    appendFlagsOn(full, want.Flags);
    if (want.Fg.Kind != 0) appendColour(full, want.Fg, false);
    if (want.Bg.Kind != 0) appendColour(full, want.Bg, true);
    std::string params = full;
    if (state_) {
      std::string diff;
      const std::uint16_t have = state_->Flags;
      std::uint16_t on = want.Flags & static_cast<std::uint16_t>(~have);
      if ((have & ~want.Flags & (Sgr::Bold | Sgr::Faint)) != 0) {
        appendParam(diff, "22");
        on |= want.Flags & (Sgr::Bold | Sgr::Faint);
      }
      for (const int v : {3, 4, 5, 7, 8, 9}) {
        if ((have & ~want.Flags & (1U << v)) != 0) appendParam(diff, fmt::format("{}", 20 + v));
      }
      appendFlagsOn(diff, on);
      if (want.Fg != state_->Fg) appendColour(diff, want.Fg, false);
      if (want.Bg != state_->Bg) appendColour(diff, want.Bg, true);
      if (diff.size() <= params.size()) params = std::move(diff);
    }
    out += "\x1b[";
    out += params == "0" ? std::string_view() : std::string_view(params);
    out += 'm';
    state_ = want;
  }

  void Reset(std::string& out) { To(out, Sgr{}); }
  // After raw text was written: the terminal holds what the sequences up to its end leave.
  void Wrote(std::string_view attrsAtEnd) { state_ = parseAttributes(attrsAtEnd); }
  void Forget() { state_.reset(); }

 private:
  std::optional<Sgr> state_ = Sgr{};
};

// Clusters whose width terminals disagree on: an emoji presentation selector (U+FE0F), a joiner
// (U+200D), regional indicators (flags) and skin-tone modifiers. Terminals that measure code point by
// code point advance other than we count.
bool widthMayDiffer(std::string_view cluster) {
  constexpr std::string_view selector = "\xEF\xB8\x8F", joiner = "\xE2\x80\x8D", regional = "\xF0\x9F\x87";
  if (cluster.find(selector) != std::string_view::npos || cluster.find(joiner) != std::string_view::npos ||
      cluster.find(regional) != std::string_view::npos) {
    return true;
  }
  // U+1F3FB-U+1F3FF: F0 9F 8F BB-BF.
  for (std::size_t i = cluster.find("\xF0\x9F\x8F"); i != std::string_view::npos;
       i = cluster.find("\xF0\x9F\x8F", i + 1)) {
    if (i + 3 < cluster.size() && static_cast<unsigned char>(cluster[i + 3]) >= 0xBB &&
        static_cast<unsigned char>(cluster[i + 3]) <= 0xBF) {
      return true;
    }
  }
  return false;
}

// Writes text that starts at column col of row. Around a cluster whose width terminals disagree on,
// its cells are blanked first and the cursor is placed absolutely after it by our own count, so what
// follows lands where a full repaint puts it on any terminal.
void writeCells(std::string& out, std::size_t row, int col, std::string_view text) {
  if (!widthMayDiffer(text)) {
    out += text;
    return;
  }
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\x1b') {
      i += escapeLength(text, i);
      continue;
    }
    const std::size_t end = std::min(text.find('\x1b', i), text.size());
    std::size_t pos = i;
    for (const std::string& cluster : text::Graphemes(text.substr(i, end - i))) {
      const int w = style::Width(cluster);
      if (w > 0 && widthMayDiffer(cluster)) {
        out += text.substr(written, pos - written);
        out.append(static_cast<std::size_t>(w), ' ');
        moveTo(out, row, col);
        out += cluster;
        moveTo(out, row, col + w);
        written = pos + cluster.size();
      }
      col += w;
      pos += cluster.size();
    }
    i = end;
  }
  out += text.substr(written);
}

// A line as cells one column wide each, with the attributes in force at each; false for what this
// cannot model exactly (other sequences than attributes, controls, characters of another width or
// that join others), which the span rewrite below handles instead.
struct Cells {
  std::vector<std::string_view> Glyph;
  std::vector<std::size_t> Attr;  // index into Spans
  std::string Buffer;             // every attribute state, one after the other
  std::vector<std::pair<std::size_t, std::size_t>> Spans;

  [[nodiscard]] std::string_view Attrs(std::size_t k) const {
    return std::string_view(Buffer).substr(Spans[k].first, Spans[k].second);
  }
};

bool plainCodePoint(std::string_view cp) {
  auto c0 = static_cast<unsigned char>(cp[0]);
  std::uint32_t v = cp.size() == 2   ? ((c0 & 0x1fU) << 6) | (static_cast<unsigned char>(cp[1]) & 0x3fU)
                    : cp.size() == 3 ? ((c0 & 0x0fU) << 12) | ((static_cast<unsigned char>(cp[1]) & 0x3fU) << 6) |
                                           (static_cast<unsigned char>(cp[2]) & 0x3fU)
                                     : 0;
  // Latin, Greek, Cyrillic, punctuation, arrows, box drawing and shapes: one column everywhere.
  bool known = (v >= 0xa0 && v < 0x300) || (v >= 0x370 && v < 0x530) || (v >= 0x2010 && v < 0x2c00);
  return known && style::Width(cp) == 1;
}

bool toCells(std::string_view s, Cells& c) {
  c.Glyph.clear();
  c.Attr.clear();
  c.Buffer.clear();
  c.Spans.assign(1, {0, 0});
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b == 0x1b) {
      std::size_t n = escapeLength(s, i);
      std::string_view seq = s.substr(i, n);
      if (seq.size() < 3 || seq[1] != '[' || seq.back() != 'm') return false;
      if (seq == "\x1b[m" || seq == "\x1b[0m") {
        c.Spans.emplace_back(c.Buffer.size(), 0);
      } else {
        const auto [from, len] = c.Spans.back();
        const std::size_t at = c.Buffer.size();
        c.Buffer.append(c.Buffer, from, len);
        c.Buffer += seq;
        c.Spans.emplace_back(at, len + seq.size());
      }
      i += n;
      continue;
    }
    if (b < 0x20 || b == 0x7f) return false;
    std::size_t n = codePointLength(b);
    if (i + n > s.size() || (n > 1 && !plainCodePoint(s.substr(i, n)))) return false;
    c.Glyph.push_back(s.substr(i, n));
    c.Attr.push_back(c.Spans.size() - 1);
    i += n;
  }
  return true;
}

// Rewrites only the cells that changed, run by run (runs a few cells apart are joined), so that a
// recoloured edge at both ends of a row does not resend the row between them.
bool rewriteCells(std::string& out, Pen& pen, std::size_t row, std::string_view before, std::string_view after,
                  int width) {
  thread_local Cells b, a;
  if (!toCells(before, b) || !toCells(after, a)) return false;
  const std::size_t na = a.Glyph.size();
  const std::size_t nb = b.Glyph.size();
  auto changed = [&](std::size_t k) {
    return k >= nb || a.Glyph[k] != b.Glyph[k] || a.Attrs(a.Attr[k]) != b.Attrs(b.Attr[k]);
  };
  constexpr std::size_t join = 4;  // a new run costs about as much as resending this many cells
  std::size_t k = 0;
  while (k < na) {
    if (!changed(k)) {
      ++k;
      continue;
    }
    std::size_t end = k + 1;
    for (std::size_t q = end; q < na && q < end + join; ++q) {
      if (changed(q)) end = q + 1;
    }
    while (end < na && changed(end)) ++end;
    moveTo(out, row, static_cast<int>(k));
    std::size_t attr = a.Attr[k];
    pen.To(out, a.Attrs(attr));
    for (std::size_t q = k; q < end; ++q) {
      if (a.Attr[q] != attr) {
        attr = a.Attr[q];
        pen.To(out, a.Attrs(attr));
      }
      out += a.Glyph[q];
    }
    k = end;
  }
  // What the old line had past the new one's end goes; an erase paints with the background.
  if (nb > na && na < static_cast<std::size_t>(width)) {
    moveTo(out, row, static_cast<int>(na));
    pen.Reset(out);
    out += "\x1b[K";
  }
  return true;
}

// Rewrites only the part of a changed line that differs: from the first differing cell either to the
// start of an unchanged tail that stays at its column with its attributes, or to the end of the line.
void rewriteSpan(std::string& out, Pen& pen, std::size_t row, std::string_view before, std::string_view after,
                 int width) {
  std::size_t prefix = 0;
  std::size_t limit = std::min(before.size(), after.size());
  while (prefix < limit && before[prefix] == after[prefix]) ++prefix;
  std::vector<std::size_t> startsAfter = cellStarts(after);
  std::vector<std::size_t> startsBefore = cellStarts(before);
  auto it = std::upper_bound(startsAfter.begin(), startsAfter.end(), prefix);
  std::size_t from = 0;
  while (it != startsAfter.begin()) {
    --it;
    if (isStart(startsBefore, *it)) {
      from = *it;
      break;
    }
  }

  std::size_t suffix = 0;
  while (suffix < limit - from && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
  std::size_t tail = 0;  // length of the unchanged tail kept on screen
  for (std::size_t q = suffix; q > 0; --q) {
    std::size_t endAfter = after.size() - q;
    std::size_t endBefore = before.size() - q;
    if (!isStart(startsAfter, endAfter) || !isStart(startsBefore, endBefore)) continue;
    if (style::Width(after.substr(from, endAfter - from)) != style::Width(before.substr(from, endBefore - from))) break;
    if (attributesAt(after, endAfter) != attributesAt(before, endBefore)) break;
    tail = q;
    break;
  }

  int col = style::Width(after.substr(0, from));
  moveTo(out, row, col);
  pen.To(out, attributesAt(after, from));
  writeCells(out, row, col, after.substr(from, after.size() - tail - from));
  pen.Wrote(attributesAt(after, after.size() - tail));
  // Clearing from the last column would erase the character just written there.
  if (tail == 0 && style::Width(after) < width) {
    pen.Reset(out);
    out += "\x1b[K";
  }
}

// Whichever of the two ways writes fewer bytes.
void rewriteLine(std::string& out, Pen& pen, std::size_t row, std::string_view before, std::string_view after,
                 int width) {
  thread_local std::string byCells;
  byCells.clear();
  Pen cellPen = pen;
  const std::size_t start = out.size();
  rewriteSpan(out, pen, row, before, after, width);
  if (rewriteCells(byCells, cellPen, row, before, after, width) && byCells.size() < out.size() - start) {
    out.resize(start);
    out += byCells;
    pen = cellPen;
  }
}

}  // namespace

Frame MakeFrame(std::string_view view, int width, int height, const Frame* last) {
  Frame f;
  f.Width = width;
  f.Height = height;
  f.Lines.reserve(static_cast<std::size_t>(std::max(height, 0)));
  f.Raw.reserve(static_cast<std::size_t>(std::max(height, 0)));
  bool reuse = last != nullptr && last->Width == width;
  std::size_t start = 0;
  while (height > 0 && f.Lines.size() < static_cast<std::size_t>(height)) {
    std::size_t end = view.find('\n', start);
    std::string_view raw = view.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::size_t i = f.Lines.size();
    if (reuse && i < last->Raw.size() && last->Raw[i] == raw) {
      f.Lines.push_back(last->Lines[i]);
    } else if (width <= 0) {
      f.Lines.emplace_back();
    } else {
      f.Lines.push_back(style::Truncate(raw, width));
    }
    f.Raw.emplace_back(raw);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return f;
}

std::string RenderDiff(const Frame* last, const Frame& next) {
  std::string out;
  bool full = last == nullptr || last->Width != next.Width || last->Height != next.Height;
  if (full) {
    out += term::SyncBegin;
    out += term::HideCursor;
    out += "\x1b[0m\x1b[H\x1b[2J";
    for (std::size_t i = 0; i < next.Lines.size(); ++i) {
      if (next.Lines[i].empty()) continue;
      moveTo(out, i);
      writeCells(out, i, 0, next.Lines[i]);
      out += ResetSgr;
    }
    out += term::SyncEnd;
    return out;
  }

  // Every frame leaves the terminal with its attributes reset.
  Pen pen;
  std::size_t rows = std::max(last->Lines.size(), next.Lines.size());
  for (std::size_t i = 0; i < rows; ++i) {
    const std::string* before = i < last->Lines.size() ? &last->Lines[i] : nullptr;
    const std::string* after = i < next.Lines.size() ? &next.Lines[i] : nullptr;
    bool wasBlank = before == nullptr || before->empty();
    bool isBlank = after == nullptr || after->empty();
    if (wasBlank && isBlank) continue;
    if (before != nullptr && after != nullptr && *before == *after) continue;
    if (out.empty()) out += term::SyncBegin;
    if (isBlank || wasBlank) {
      moveTo(out, i);
      pen.Reset(out);
      out += "\x1b[2K";
      if (!isBlank) {
        writeCells(out, i, 0, *after);
        pen.Wrote(attributesAt(*after, after->size()));
      }
    } else {
      rewriteLine(out, pen, i, *before, *after, next.Width);
    }
  }
  if (!out.empty()) {
    pen.Reset(out);
    out += term::SyncEnd;
  }
  return out;
}

}  // namespace platform::runtime
