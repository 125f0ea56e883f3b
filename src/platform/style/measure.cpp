// Measuring, cutting and wrapping escape-laden text by grapheme cluster.
#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/style/internal.h"
#include "platform/style/style.h"

namespace platform::style {
namespace detail {
namespace {

// Decodes one code point at s[i]; 0 bytes consumed means malformed input (overlong forms and
// surrogates included).
inline std::size_t Decode(std::string_view s, std::size_t i, utf8proc_int32_t& cp) {
  const std::size_t n = s.size();
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len;
  utf8proc_int32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > n) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool IsAsciiPrintable(unsigned char c) {
  return c >= 0x20 && c < 0x7F;
}

// What measuring needs of a code point, packed in a byte: width (0-2), whether it takes part in
// no grapheme rule (so a cluster always breaks before it) and whether it is a prepended mark.
constexpr std::uint8_t Known = 0x80, Other = 0x04, Prepend = 0x08, Pictographic = 0x10, Regional = 0x20;

std::uint8_t ComputeInfo(utf8proc_int32_t cp) {
  const auto* prop = utf8proc_get_property(cp);
  const int w = cp < 0x20 || (cp >= 0x7F && cp < 0xA0) ? 0 : std::clamp(utf8proc_charwidth(cp), 0, 2);
  auto info = static_cast<std::uint8_t>(Known | w);
  if (prop->boundclass == UTF8PROC_BOUNDCLASS_OTHER) info |= Other;
  if (prop->boundclass == UTF8PROC_BOUNDCLASS_PREPEND) info |= Prepend;
  if (prop->boundclass == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC) info |= Pictographic;
  if (prop->boundclass == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR) info |= Regional;
  return info;
}

// Property look-ups dominate measuring, so those of the basic plane are kept once found.
inline std::uint8_t Info(utf8proc_int32_t cp) {
  static std::atomic<std::uint8_t> cache[0x10000];
  if (cp < 0 || cp >= 0x10000) return ComputeInfo(cp);
  auto& slot = cache[static_cast<std::size_t>(cp)];
  std::uint8_t v = slot.load(std::memory_order_relaxed);
  if (v == 0) {
    v = ComputeInfo(cp);
    slot.store(v, std::memory_order_relaxed);
  }
  return v;
}

int InfoWidth(std::uint8_t info) {
  return info & 0x03;
}

// Eight bytes at a time: a frame's lines are long runs of plain text and colour parameters.
constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t Highs = 0x8080808080808080ULL;

inline std::uint64_t Load8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// One past the printable ASCII run starting at i.
inline std::size_t PrintableRunEnd(std::string_view s, std::size_t i) {
  const std::size_t n = s.size();
  while (i + 8 <= n) {
    const std::uint64_t w = Load8(s.data() + i);
    const std::uint64_t below = (w - Ones * 0x20) & ~w & Highs;           // some byte < 0x20
    const std::uint64_t above = ((w + Ones * (127 - 0x7E)) | w) & Highs;  // some byte > 0x7E
    if ((below | above) != 0) break;
    i += 8;
  }
  while (i < n && IsAsciiPrintable(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// One past the parameter bytes (0x30-0x3F) starting at i.
inline std::size_t ParamsEnd(std::string_view s, std::size_t i) {
  const std::size_t n = s.size();
  while (i + 8 <= n && (Load8(s.data() + i) & (Ones * 0xF0)) == Ones * 0x30) i += 8;
  while (i < n && static_cast<unsigned char>(s[i] - 0x30) < 0x10) ++i;
  return i;
}

}  // namespace

std::size_t EscapeLength(std::string_view s, std::size_t i) {
  const std::size_t n = s.size();
  if (i + 1 >= n) return 1;
  const auto intro = static_cast<unsigned char>(s[i + 1]);
  if (intro == '[') {
    std::size_t j = i + 2;
    // Parameter bytes (digits, ';' ...) are nearly all there is.
    while (j < n && static_cast<unsigned char>(s[j] - 0x30) < 0x10) ++j;
    for (; j < n; ++j) {
      const auto b = static_cast<unsigned char>(s[j]);
      if (b >= 0x40 && b <= 0x7E) return j + 1 - i;
      if (b < 0x20 || b > 0x7E) return j - i;  // malformed: end before the stray byte
    }
    return n - i;
  }
  if (intro == ']' || intro == 'P' || intro == 'X' || intro == '^' || intro == '_') {
    for (std::size_t j = i + 2; j < n; ++j) {
      const char b = s[j];
      if (b == '\x07') return j + 1 - i;
      if (b == Esc && j + 1 < n && s[j + 1] == '\\') return j + 2 - i;
      if (b == '\n') return j - i;
    }
    return n - i;
  }
  // Other escapes: intermediate bytes, then one final byte. Without a final byte the ESC stands
  // alone and what follows is text.
  std::size_t j = i + 1;
  while (j < n && s[j] >= 0x20 && s[j] <= 0x2F) ++j;
  if (j < n && s[j] >= 0x30 && s[j] <= 0x7E) return j + 1 - i;
  return 1;
}

bool IsCompleteEscape(std::string_view seq) {
  if (seq.size() < 2) return false;
  const char last = seq.back();
  switch (seq[1]) {
    case '[':
      return seq.size() >= 3 && last >= 0x40 && last <= 0x7E;
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_':
      return seq.size() >= 3 && (last == '\x07' || (last == '\\' && seq[seq.size() - 2] == Esc));
    default:
      return true;  // EscapeLength only returns longer forms with their final byte
  }
}

bool WithoutBrokenEscapes(std::string_view text, std::string& out) {
  std::size_t i = text.find(Esc);
  while (i != std::string_view::npos) {
    const std::size_t len = EscapeLength(text, i);
    if (!IsCompleteEscape(text.substr(i, len))) break;
    i = text.find(Esc, i + len);
  }
  if (i == std::string_view::npos) return false;
  out.clear();
  out.reserve(text.size());
  out.append(text.substr(0, i));
  while (i < text.size()) {
    const std::size_t len = EscapeLength(text, i);
    if (IsCompleteEscape(text.substr(i, len))) out.append(text.substr(i, len));
    i += len;
    const std::size_t next = std::min(text.find(Esc, i), text.size());
    out.append(text.substr(i, next - i));
    i = next;
  }
  return true;
}

bool IsSgr(std::string_view seq) {
  return seq.size() >= 3 && seq[1] == '[' && seq.back() == 'm';
}

bool IsSgrReset(std::string_view seq) {
  return seq == "\x1b[m" || seq == "\x1b[0m";
}

Cluster NextCluster(std::string_view s, std::size_t i) {
  const std::size_t n = s.size();
  const auto c = static_cast<unsigned char>(s[i]);
  if (c == '\t') return {i + 1, TabWidth};
  if (c < 0x80 && (i + 1 == n || static_cast<unsigned char>(s[i + 1]) < 0x80)) {
    return {i + 1, IsAsciiPrintable(c) ? 1 : 0};
  }
  utf8proc_int32_t cp = 0;
  std::size_t len = Decode(s, i, cp);
  if (len == 0) return {i + 1, 1};  // a stray byte shows as one replacement cell
  // The cluster is as wide as its first visible code point; an emoji presentation selector
  // makes a pictograph or a keycap base two cells.
  std::uint8_t info = Info(cp);
  int width = InfoWidth(info);
  const bool emojiBase = (info & (Pictographic | Regional)) || (cp >= '0' && cp <= '9') || cp == '#' || cp == '*';
  bool emoji = false;
  utf8proc_int32_t state = 0;
  utf8proc_int32_t prev = cp;
  std::size_t j = i + len;
  while (j < n) {
    const auto b = static_cast<unsigned char>(s[j]);
    if (b == static_cast<unsigned char>(Esc) || b == '\n' || b == '\t') break;
    // Nothing joins onto a plain character except after a prepended mark.
    if (b < 0x80 && !(info & Prepend)) break;
    utf8proc_int32_t next = 0;
    std::size_t l = Decode(s, j, next);
    if (l == 0) break;
    const std::uint8_t nextInfo = Info(next);
    if ((nextInfo & Other) && !(info & Prepend)) break;
    if (utf8proc_grapheme_break_stateful(prev, next, &state)) break;
    if (next == 0xFE0F || ((info & Regional) && (nextInfo & Regional))) emoji = true;  // selector or flag
    if (width == 0) width = InfoWidth(nextInfo);
    prev = next;
    info = nextInfo;
    j += l;
  }
  if (emoji && emojiBase) width = 2;
  return {j, width};
}

namespace {

int MeasureLine(std::string_view line);

// Four independent lanes keep the multiplier busy; only the slot index needs mixing.
std::uint64_t Hash(std::string_view s) {
  constexpr std::uint64_t k = 0xFF51AFD7ED558CCDULL;
  std::uint64_t a = s.size(), b = 0x9E3779B97F4A7C15ULL, c = 0xC4CEB9FE1A85EC53ULL, d = 0x2545F4914F6CDD1DULL;
  const char* p = s.data();
  std::size_t i = 0;
  for (; i + 32 <= s.size(); i += 32) {
    a = (a ^ Load8(p + i)) * k;
    b = (b ^ Load8(p + i + 8)) * k;
    c = (c ^ Load8(p + i + 16)) * k;
    d = (d ^ Load8(p + i + 24)) * k;
  }
  for (; i + 8 <= s.size(); i += 8) a = (a ^ Load8(p + i)) * k;
  std::uint64_t last = 0;
  std::memcpy(&last, p + i, s.size() - i);
  std::uint64_t h = (a ^ last) * k;
  h ^= (b >> 17) ^ (c >> 31) ^ (d >> 43) ^ b ^ (c << 7) ^ (d << 13);
  h *= 0xC4CEB9FE1A85EC53ULL;
  return h ^ (h >> 29) ^ (h >> 47);
}

// The widths of long lines seen lately, kept with the lines themselves: every layout level measures
// the same lines again (a block, then the row it joins, then the screen), and a frame repeats nearly
// all lines of the one before. A hit is checked byte for byte, so it is always the measured width.
class WidthMemo {
 public:
  static constexpr std::size_t MinLength = 48;
  static constexpr std::size_t MaxLength = 4096;

  int Width(std::string_view line) {
    const std::uint64_t h = Hash(line);
    Slot& slot = slots_[h & (Slots - 1)];
    if (slot.hash == h && std::string_view(slot.text) == line) return slot.width;
    const int width = MeasureLine(line);
    slot.hash = h;
    slot.text.assign(line);  // the slot's buffer is reused once it is large enough
    slot.width = width;
    return width;
  }

 private:
  static constexpr std::size_t Slots = 1024;
  struct Slot {
    std::uint64_t hash = 0;
    int width = 0;
    std::string text;
  };

  std::array<Slot, Slots> slots_;
};

}  // namespace

int LineWidth(std::string_view line) {
  if (line.size() >= WidthMemo::MinLength && line.size() <= WidthMemo::MaxLength) {
    thread_local WidthMemo memo;
    return memo.Width(line);
  }
  return MeasureLine(line);
}

namespace {

int MeasureLine(std::string_view line) {
  int width = 0;
  bool afterAscii = false;  // the previous byte was a printable ASCII character
  std::size_t i = 0;
  const std::size_t n = line.size();
  std::size_t knownAt = std::string_view::npos;
  std::size_t knownLen = 0;
  std::uint8_t knownInfo = 0;
  while (i < n) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (IsAsciiPrintable(c)) {
      // Runs of plain text are most of a frame.
      const std::size_t j = PrintableRunEnd(line, i + 1);
      width += static_cast<int>(j - i);
      i = j;
      afterAscii = true;
      continue;
    }
    if (c < 0x80) {
      if (c == static_cast<unsigned char>(Esc)) {
        // A colour sequence (parameters, then its final byte) without the general scan.
        std::size_t j = i + 2;
        if (j <= n && line[i + 1] == '[') j = ParamsEnd(line, j);
        if (j < n && j > i + 2 && line[j] >= 0x40 && line[j] <= 0x7E) {
          i = j + 1;
        } else {
          i += EscapeLength(line, i);
        }
        afterAscii = false;
      } else if (c == '\t') {
        width += TabWidth;
        afterAscii = false;
        ++i;
      } else {
        afterAscii = IsAsciiPrintable(c);
        width += afterAscii ? 1 : 0;
        ++i;
      }
      continue;
    }
    if (!afterAscii) {
      // Most non-ASCII text in a frame (box drawing, letters) takes part in no grapheme rule:
      // such a character is a cluster of its own when the next one does not join it either.
      std::size_t len = 0;
      std::uint8_t info = 0;
      if (i == knownAt) {
        // Decoded as the look-ahead of the character before (a run of edge glyphs).
        len = knownLen;
        info = knownInfo;
      } else {
        utf8proc_int32_t cp = 0;
        len = Decode(line, i, cp);
        if (len > 0) info = Info(cp);
      }
      if (len > 0) {
        if (info & Other) {
          const std::size_t j = i + len;
          bool alone = j >= n || static_cast<unsigned char>(line[j]) < 0x80;
          if (!alone) {
            utf8proc_int32_t next = 0;
            const std::size_t nextLen = Decode(line, j, next);
            alone = nextLen == 0;
            if (!alone) {
              knownAt = j;
              knownLen = nextLen;
              knownInfo = Info(next);
              alone = (knownInfo & Other) != 0;
            }
          }
          if (alone) {
            width += InfoWidth(info);
            i = j;
            continue;
          }
        }
      }
    }
    // A mark may join the ASCII character before it, so measure from there again.
    std::size_t start = i;
    if (afterAscii) {
      --start;
      --width;
    }
    const auto cl = NextCluster(line, start);
    width += cl.width;
    i = cl.end;
    afterAscii = false;
  }
  return width;
}

}  // namespace

void AppendTruncatedLine(std::string& out, std::string_view line, int width, std::string_view tail, int tailWidth) {
  width = std::max(width, 0);
  std::string repaired;
  if (WithoutBrokenEscapes(line, repaired)) line = repaired;
  if (LineWidth(line) <= width) {
    // Fits: kept as it is apart from tabs and broken escapes.
    if (line.find('\t') == std::string_view::npos && line.find(Esc) == std::string_view::npos) {
      out.append(line);
      return;
    }
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] == Esc) {
        const std::size_t len = EscapeLength(line, i);
        if (IsCompleteEscape(line.substr(i, len))) out.append(line.substr(i, len));
        i += len;
      } else if (line[i] == '\t') {
        out.append(TabWidth, ' ');
        ++i;
      } else {
        out += line[i++];
      }
    }
    return;
  }
  int room = width - tailWidth;
  std::string cutTail;
  if (room < 0) {
    // The tail alone is too wide: it is cut instead.
    room = 0;
    AppendTruncatedLine(cutTail, tail, width, {}, 0);
    tail = cutTail;
  }
  bool open = false;
  int used = 0;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    if (line[i] == Esc) {
      const std::size_t len = EscapeLength(line, i);
      const std::string_view seq = line.substr(i, len);
      if (IsCompleteEscape(seq)) {
        if (IsSgr(seq)) open = !IsSgrReset(seq);
        out.append(seq);
      }
      i += len;
      continue;
    }
    const auto cl = NextCluster(line, i);
    if (used + cl.width > room) break;
    if (line[i] == '\t') {
      out.append(TabWidth, ' ');
    } else {
      out.append(line.substr(i, cl.end - i));
    }
    used += cl.width;
    i = cl.end;
  }
  out.append(tail);
  if (open) out.append(Reset);
}

namespace {

// Builds wrapped output line by line while tracking the SGR state, so that every line can be
// closed and the next one reopened in the same style.
class Wrapper {
 public:
  Wrapper(std::string_view text, int width, bool longWords, bool hyphens)
      : text_(text), width_(std::max(width, 1)), longWords_(longWords), hyphens_(hyphens) {
    if (WithoutBrokenEscapes(text_, repaired_)) text_ = repaired_;
    out_.reserve(text.size() + text.size() / 8 + 16);
  }

  std::string Run() {
    std::size_t start = 0;
    bool first = true;
    while (true) {
      std::size_t nl = text_.find('\n', start);
      std::string_view line = text_.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!first) endLine();
      first = false;
      wrapLine(line);
      if (nl == std::string_view::npos) break;
      start = nl + 1;
    }
    finishLine();
    return std::move(out_);
  }

 private:
  void wrapLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size()) {
      const char c = line[i];
      if (c == Esc) {
        const std::size_t len = EscapeLength(line, i);
        if (IsCompleteEscape(line.substr(i, len))) word_.append(line.substr(i, len));
        i += len;
        continue;
      }
      if (c == ' ' || c == '\t') {
        flushWord();
        const int w = c == '\t' ? TabWidth : 1;
        spaces_.append(static_cast<std::size_t>(w), ' ');
        spacesWidth_ += w;
        ++i;
        continue;
      }
      // A run of plain letters goes in at once; its last one is measured as a cluster when a
      // mark could join it.
      std::size_t j = i;
      while (j < line.size() && IsAsciiPrintable(static_cast<unsigned char>(line[j])) && line[j] != ' ' &&
             line[j] != '-')
        ++j;
      if (j < line.size() && static_cast<unsigned char>(line[j]) >= 0x80 && j > i) --j;
      if (j > i) {
        word_.append(line.substr(i, j - i));
        wordWidth_ += static_cast<int>(j - i);
        wordHasText_ = true;
        i = j;
        continue;
      }
      const auto cl = NextCluster(line, i);
      word_.append(line.substr(i, cl.end - i));
      wordWidth_ += cl.width;
      wordHasText_ = true;
      i = cl.end;
      if (hyphens_ && c == '-') flushWord();
    }
    flushWord();
    // Trailing blanks stay as far as they fit.
    const int fit = std::min(spacesWidth_, width_ - lineWidth_);
    if (fit > 0) line_.append(static_cast<std::size_t>(fit), ' ');
    lineWidth_ += std::max(fit, 0);
    spaces_.clear();
    spacesWidth_ = 0;
  }

  void flushWord() {
    if (word_.empty()) return;
    if (!wordHasText_) {
      // Only escapes: they take no room and must not start a line of their own.
      append(word_);
      word_.clear();
      return;
    }
    if (lineWidth_ + spacesWidth_ + wordWidth_ <= width_) {
      line_.append(spaces_);
      lineWidth_ += spacesWidth_;
      append(word_);
      lineWidth_ += wordWidth_;
    } else {
      if (lineWidth_ > 0) endLine();
      if (wordWidth_ <= width_ || !longWords_) {
        append(word_);
        lineWidth_ += wordWidth_;
      } else {
        appendBreaking(word_);
      }
    }
    spaces_.clear();
    spacesWidth_ = 0;
    word_.clear();
    wordWidth_ = 0;
    wordHasText_ = false;
  }

  // Appends a piece to the current line, tracking the SGR state.
  void append(std::string_view piece) {
    if (piece.find(Esc) != std::string_view::npos) {
      for (std::size_t i = 0; i < piece.size();) {
        if (piece[i] != Esc) {
          ++i;
          continue;
        }
        const std::size_t len = EscapeLength(piece, i);
        track(piece.substr(i, len));
        i += len;
      }
    }
    line_.append(piece);
  }

  // Appends a word that is wider than the line, cluster by cluster, starting new lines as needed.
  void appendBreaking(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size()) {
      if (piece[i] == Esc) {
        const std::size_t len = EscapeLength(piece, i);
        track(piece.substr(i, len));
        line_.append(piece.substr(i, len));
        i += len;
        continue;
      }
      const auto cl = NextCluster(piece, i);
      if (lineWidth_ + cl.width > width_ && lineWidth_ > 0) endLine();
      line_.append(piece.substr(i, cl.end - i));
      lineWidth_ += cl.width;
      i = cl.end;
    }
  }

  void track(std::string_view seq) {
    if (!IsSgr(seq)) return;
    if (IsSgrReset(seq)) {
      active_.clear();
    } else {
      active_.append(seq);
    }
  }

  void endLine() {
    if (!active_.empty()) line_.append(Reset);
    out_.append(line_);
    out_ += '\n';
    line_.clear();
    line_.append(active_);
    lineWidth_ = 0;
  }

  void finishLine() { out_.append(line_); }

  std::string repaired_;  // the text without its broken escapes, when it has any
  std::string_view text_;
  int width_;
  bool longWords_, hyphens_;
  std::string out_, line_, word_, spaces_, active_;
  int lineWidth_ = 0, wordWidth_ = 0, spacesWidth_ = 0;
  bool wordHasText_ = false;  // the word holds more than escapes
};

}  // namespace

std::string WrapText(std::string_view text, int width, bool longWords, bool hyphens) {
  // Screens wrap the same texts to the same widths on every frame: the last results are kept with
  // what they were made from and reused only for exactly the same input.
  if (text.size() < 32 || text.size() > 16384) return Wrapper(text, width, longWords, hyphens).Run();
  struct Entry {
    bool used = false;
    std::uint64_t hash = 0;
    int width = 0;
    bool longWords = false, hyphens = false;
    std::string in, out;
  };
  thread_local std::array<Entry, 128> memo;
  const std::uint64_t h = Hash(text);
  Entry& e = memo[(h ^ static_cast<std::uint64_t>(width) * 0x9E3779B97F4A7C15ULL) >> 57];
  if (e.used && e.hash == h && e.width == width && e.longWords == longWords && e.hyphens == hyphens && e.in == text)
    return e.out;
  std::string out = Wrapper(text, width, longWords, hyphens).Run();
  e.used = true;
  e.hash = h;
  e.width = width;
  e.longWords = longWords;
  e.hyphens = hyphens;
  e.in.assign(text);
  e.out.assign(out);
  return out;
}

}  // namespace detail

int Width(std::string_view text) {
  int widest = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    widest = std::max(widest, detail::LineWidth(line));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return widest;
}

int Height(std::string_view text) {
  int lines = 1;
  for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) ++lines;
  return lines;
}

std::string Strip(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t esc = text.find(detail::Esc, i);
    if (esc == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, esc - i));
    i = esc + detail::EscapeLength(text, esc);
  }
  return out;
}

std::string Truncate(std::string_view text, int width, std::string_view tail) {
  std::string out;
  out.reserve(text.size() + tail.size() + 8);
  const int tailWidth = detail::LineWidth(tail);
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    detail::AppendTruncatedLine(out, line, width, tail, tailWidth);
    if (nl == std::string_view::npos) break;
    out += '\n';
    start = nl + 1;
  }
  return out;
}

namespace {

// Cells of a line that can ever show when rowsBefore rows are taken above it: with the line wrapped,
// what lies past the remaining rows; with it cut, what lies past the width. One cell more keeps a line
// that was cut measuring as too wide.
std::int64_t shownCells(std::int64_t width, std::int64_t rows, std::int64_t rowsBefore) {
  return std::max<std::int64_t>(rows - rowsBefore, 1) * width + 1;
}

// Where line stops showing: the byte at which its cells pass cap (line.size() when they never do), and
// the cells before it. Blanks count nothing, since wrapping may drop them at a break; every other
// grapheme takes its cells, so the count never exceeds what the line really takes.
std::pair<std::size_t, std::int64_t> shownEnd(std::string_view line, std::int64_t cap) {
  std::int64_t cells = 0;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == detail::Esc) {
      i += detail::EscapeLength(line, i);
      continue;
    }
    const detail::Cluster cluster = detail::NextCluster(line, i);
    if (line[i] != ' ' && line[i] != '\t') {
      if (cells + cluster.width > cap) return {i, cells};
      cells += cluster.width;
    }
    i = cluster.end;
  }
  return {line.size(), cells};
}

}  // namespace

bool CutToShown(std::string_view text, int width, int rows, std::string& out) {
  const std::int64_t w = std::max(width, 1);
  const std::int64_t limit = std::max(rows, 1);
  // No line of a text this short reaches the first cut, nor are there lines enough.
  if (static_cast<std::int64_t>(text.size()) < w && std::count(text.begin(), text.end(), '\n') < limit) return false;

  // Walks the lines; with build false it only tells whether anything goes.
  auto walk = [&](bool build) {
    std::int64_t rowsBefore = 0;
    std::int64_t index = 0;
    for (std::size_t start = 0;; ++index) {
      if (index >= limit) return true;  // this line and the rest are below the rows, however cut
      if (build && index > 0) out += '\n';
      const std::size_t nl = std::min(text.find('\n', start), text.size());
      const std::string_view line = text.substr(start, nl - start);
      const auto [end, cells] = shownEnd(line, shownCells(w, limit, rowsBefore));
      if (end < line.size() && !build) return true;
      if (build) {
        out.append(line.substr(0, end));
        // The escapes of the part that goes stay, so the lines below keep their style.
        for (std::size_t i = line.find(detail::Esc, end); i != std::string_view::npos;) {
          const std::size_t n = detail::EscapeLength(line, i);
          out.append(line.substr(i, n));
          i = line.find(detail::Esc, i + n);
        }
      }
      rowsBefore += std::max<std::int64_t>(1, (cells + w - 1) / w);
      if (nl == text.size()) return false;
      start = nl + 1;
    }
  };
  if (!walk(false)) return false;
  out.clear();
  (void)walk(true);
  out.append(detail::Reset);
  return true;
}

std::string Wrap(std::string_view text, int width) {
  return detail::WrapText(text, width, true, false);
}

std::string WordWrap(std::string_view text, int width) {
  return detail::WrapText(text, width, false, true);
}

}  // namespace platform::style
