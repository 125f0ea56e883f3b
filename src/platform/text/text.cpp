/*
 * Handles UTF-8 text with utf8proc: it cleans text from outside the program, repairs malformed
 * bytes, splits text into code points and grapheme clusters, and measures terminal cells. Every
 * walk over the input goes through Next, which always moves forward: a malformed byte is consumed
 * alone and yields U+FFFD, so k stray bytes become k replacement characters. Graphemes is the base
 * for JoinCluster and StringWidth, and StringWidth sums GraphemeWidth over the clusters.
 */
#include "platform/text/text.h"

#include <utf8proc.h>

namespace platform::text {
namespace {

constexpr utf8proc_int32_t Replacement = 0xFFFD;

// utf8proc_encode_char writes between 1 and 4 bytes and returns how many; 4 is the longest UTF-8
// sequence, so buf always has room.
void Append(std::string& out, utf8proc_int32_t cp) {
  utf8proc_uint8_t buf[4];
  auto n = utf8proc_encode_char(cp, buf);
  out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

// Decodes one code point at s[i]; malformed input yields U+FFFD and consumes one byte.
utf8proc_int32_t Next(std::string_view s, std::size_t& i) {
  utf8proc_int32_t cp = 0;
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + i),
                            static_cast<utf8proc_ssize_t>(s.size() - i), &cp);
  // A negative length is utf8proc's error result; stepping one byte lets decoding resynchronise on
  // the next byte.
  if (n <= 0) {
    ++i;
    return Replacement;
  }
  i += static_cast<std::size_t>(n);
  return cp;
}

}  // namespace

std::string Clean(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Bytes below 0x80 are whole code points, so they are judged directly without decoding; for
    // example "a\tb" followed by ESC becomes "a b".
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      if (c == '\t') {
        out += ' ';
      } else if (c == '\n' || (c >= 0x20 && c != 0x7F)) {
        out += static_cast<char>(c);
      }
      continue;
    }
    auto cp = Next(text, i);
    if (cp >= 0x80 && cp <= 0x9F) continue;
    // Bidirectional marks, embeddings, overrides and isolates: another player's name could show
    // reversed, or reorder the neutral characters next to it. The zero-width joiner is no such
    // control and stays, emoji need it.
    if (cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
        (cp >= 0x2066 && cp <= 0x2069)) {
      continue;
    }
    // Malformed input arrives here as U+FFFD and is encoded, so the result is always well-formed
    // UTF-8.
    Append(out, cp);
  }
  return out;
}

std::string ValidUTF8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      out += text[i++];
      continue;
    }
    const std::size_t start = i;
    const auto cp = Next(text, i);
    // A one-byte step that returns U+FFFD marks a malformed byte; a correctly encoded U+FFFD in
    // the input takes three bytes and is copied unchanged by the other branch.
    if (cp == Replacement && i - start == 1) {
      Append(out, cp);
    } else {
      // Well-formed sequences are copied byte for byte rather than re-encoded.
      out.append(text.substr(start, i - start));
    }
  }
  return out;
}

std::vector<std::string> CodePoints(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    out.emplace_back();
    Append(out.back(), Next(text, i));
  }
  return out;
}

std::vector<std::string> Graphemes(std::string_view text) {
  std::vector<std::string> out;
  // state carries utf8proc's segmentation state from pair to pair, which flags and joiner
  // sequences need; prev of -1 makes the first code point always open a cluster.
  utf8proc_int32_t state = 0;
  utf8proc_int32_t prev = -1;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    auto cp = Next(text, i);
    if (prev < 0 || utf8proc_grapheme_break_stateful(prev, cp, &state)) {
      out.emplace_back();
    }
    // A malformed byte is stored as U+FFFD, while every well-formed code point keeps its original
    // bytes.
    if (cp == Replacement && i - start == 1 && static_cast<unsigned char>(text[start]) >= 0x80) {
      Append(out.back(), cp);
    } else {
      out.back().append(text.substr(start, i - start));
    }
    prev = cp;
  }
  return out;
}

// Segments the concatenation again: exactly one cluster means next continues previous. For
// example, "e" followed by U+0301 gives one cluster, while "e" followed by "f" gives two, so the
// result is none. An empty side always gives none.
std::optional<std::string> JoinCluster(std::string_view previous, std::string_view next) {
  if (previous.empty() || next.empty()) return std::nullopt;
  std::string joined(previous);
  joined += next;
  auto clusters = Graphemes(joined);
  if (clusters.size() != 1) return std::nullopt;
  return std::move(clusters.front());
}

// The width is taken from the first code point with a positive width, so "e" plus a combining mark
// is 1 and a cluster of only zero-width marks is 0. A U+FE0F anywhere forces 2, and any larger
// width is capped at 2.
int GraphemeWidth(std::string_view cluster) {
  int width = 0;
  bool first = true;
  std::size_t i = 0;
  while (i < cluster.size()) {
    auto cp = Next(cluster, i);
    if (cp == 0xFE0F) return 2;  // emoji presentation selector
    int w = utf8proc_charwidth(cp);
    if (first && w > 0) {
      width = w;
      first = false;
    }
  }
  return width > 2 ? 2 : width;
}

int StringWidth(std::string_view text) {
  int width = 0;
  for (const auto& g : Graphemes(text)) width += GraphemeWidth(g);
  return width;
}

}  // namespace platform::text
