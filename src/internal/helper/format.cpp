/*
 * Formats durations and ten-step moves, checks typed numbers and e-mail addresses, and cleans up
 * text for the screens. The e-mail check first confirms that the whole text is valid UTF-8, then a
 * hand-written parser walks it with one cursor, trying a bare address and, after rewinding, an
 * address with a display name. Number moves go through the saturating helpers, so they stop at the
 * 64-bit ends instead of wrapping.
 */
#include "internal/helper/format.h"

#include <fmt/format.h>
#include <utf8proc.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "internal/helper/number.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"

namespace internal::helper {

std::string HoursDecFormat(double hours) {
  double minutesExact = hours * 60.0;
  // Bounded so that rounding to a whole number stays defined for any value a server sends.
  if (!std::isfinite(minutesExact)) minutesExact = 0;
  // The clamp keeps llround's result inside the 64-bit range; NaN and infinities become 0 and so
  // show as "1m".
  minutesExact = std::clamp(minutesExact, -1e15, 1e15);
  const std::int64_t minutes = std::llround(minutesExact);
  const std::int64_t h = minutes / 60;
  std::int64_t m = minutes - 60 * h;
  // Example: 1.5 hours is 90 minutes, h 1 and m 30, giving "1h 30m"; 0.004 hours rounds to 0
  // minutes and shows as "1m".
  if (h == 0 && m == 0) m = 1;
  if (h > 0 && m == 0) return fmt::format("{}{}", h, quaro::L("h"));
  if (h == 0 && m > 0) return fmt::format("{}{}", m, quaro::L("m"));
  return fmt::format("{}{} {}{}", h, quaro::L("h"), m, quaro::L("m"));
}

namespace {

std::int64_t calc10Inc(std::int64_t v) {
  // The distance past the last multiple of ten, a multiple counting as a full 10: 27 gives 7, so
  // Next10Inc adds 3 to reach 30 and Prev10Inc subtracts 7 to reach 20.
  const std::int64_t r = v % 10;
  return r == 0 ? 10 : r;
}

}  // namespace

std::int64_t Next10Inc(std::int64_t v) {
  const std::int64_t r = calc10Inc(v);
  return SaturatedAdd(v, r == 10 ? 10 : 10 - r);
}

std::int64_t Prev10Inc(std::int64_t v) {
  return SaturatedAdd(v, -calc10Inc(v));
}

namespace {

bool allDigits(std::string_view s) {
  // An empty text counts as all digits, so "" passes both checks and a lone "-" passes the signed
  // one.
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> NumericalValidate(const std::string& text) {
  if (allDigits(text)) return std::nullopt;
  return quaro::L("Only numbers are allowed");
}

std::optional<std::string> SignedNumericalValidate(const std::string& text) {
  std::string_view rest = text;
  if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
  if (allDigits(rest)) return std::nullopt;
  return quaro::L("Only numbers are allowed");
}

namespace {

bool validUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  auto left = static_cast<utf8proc_ssize_t>(s.size());
  while (left > 0) {
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    // A non-positive length or a negative code point means a malformed sequence; a zero length
    // would also never advance the loop.
    if (n <= 0 || cp < 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

// A recursive-descent reader of one address. Non-ASCII (already checked to be UTF-8) counts as text
// wherever the RFC allows printable characters, as internationalised addresses do.
class AddressParser {
 public:
  explicit AddressParser(std::string_view s) : s_(s) {}

  bool Parse() {
    if (!validUtf8(s_)) return false;
    if (bareAddress()) return true;
    pos_ = 0;
    return nameAddress();
  }

 private:
  [[nodiscard]] bool eof() const { return pos_ >= s_.size(); }
  // Past the end it returns 0, which no character class here accepts, so every scan stops there
  // without its own bounds check.
  [[nodiscard]] unsigned char peek(std::size_t ahead = 0) const {
    return pos_ + ahead < s_.size() ? static_cast<unsigned char>(s_[pos_ + ahead]) : 0;
  }

  static bool isAtext(unsigned char c) {
    if (c >= 0x80) return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // The c != 0 test is needed because strchr also finds the terminating zero of its set.
    return c != 0 && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr;
  }
  static bool isWsp(unsigned char c) { return c == ' ' || c == '\t'; }
  static bool isVchar(unsigned char c) { return (c >= 33 && c <= 126) || c >= 0x80; }

  // Folding white space: blanks, and a CRLF only when a blank follows it.
  void skipFws() {
    for (;;) {
      if (isWsp(peek())) {
        ++pos_;
      } else if (peek() == '\r' && peek(1) == '\n' && isWsp(peek(2))) {
        pos_ += 3;
      } else {
        return;
      }
    }
  }

  bool quotedPair() {
    if (peek() != '\\') return false;
    const unsigned char c = peek(1);
    if (!isVchar(c) && !isWsp(c)) return false;
    pos_ += 2;
    return true;
  }

  // Comments nest; counted rather than recursed so that deep nesting cannot exhaust the stack.
  bool comment() {
    // Entered on "(", so the first pass raises depth to 1, and the loop ends when a ")" brings it
    // back to 0: "(a(b)c)" goes 1, 2, 1, 0. Reaching the end first fails.
    int depth = 0;
    do {
      skipFws();
      const unsigned char c = peek();
      if (eof()) return false;
      if (c == '(') {
        ++depth;
        ++pos_;
      } else if (c == ')') {
        --depth;
        ++pos_;
      } else if (c == '\\') {
        if (!quotedPair()) return false;
      } else if ((c >= 33 && c <= 39) || (c >= 42 && c <= 91) || (c >= 93 && c <= 126) || c >= 0x80) {
        ++pos_;
      } else {
        return false;
      }
    } while (depth > 0);
    return true;
  }

  bool skipCfws() {
    for (;;) {
      skipFws();
      if (peek() != '(') return true;
      if (!comment()) return false;
    }
  }

  bool quotedString() {
    if (peek() != '"') return false;
    ++pos_;
    for (;;) {
      skipFws();
      if (eof()) return false;
      const unsigned char c = peek();
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c == '\\') {
        if (!quotedPair()) return false;
      } else if (c == 33 || (c >= 35 && c <= 91) || (c >= 93 && c <= 126) || c >= 0x80) {
        ++pos_;
      } else {
        return false;
      }
    }
  }

  bool dotAtomText() {
    for (;;) {
      const std::size_t start = pos_;
      while (isAtext(peek())) ++pos_;
      // An empty atom fails, so a leading dot, ".." and a trailing dot are all rejected: "a..b"
      // stops at the second dot.
      if (pos_ == start) return false;
      if (peek() != '.') return true;
      ++pos_;
    }
  }

  bool domainLiteral() {
    if (peek() != '[') return false;
    ++pos_;
    for (;;) {
      skipFws();
      if (eof()) return false;
      const unsigned char c = peek();
      if (c == ']') {
        ++pos_;
        return true;
      }
      if ((c >= 33 && c <= 90) || (c >= 94 && c <= 126) || c >= 0x80) {
        ++pos_;
      } else {
        return false;
      }
    }
  }

  // No comments or blanks inside: the RFC advises against them around "@", and an address typed with
  // a blank in it is a typing error far more often than an intent.
  bool addrSpec() {
    if (peek() == '"') {
      if (!quotedString()) return false;
    } else if (!dotAtomText()) {
      return false;
    }
    if (peek() != '@') return false;
    ++pos_;
    return peek() == '[' ? domainLiteral() : dotAtomText();
  }

  bool bareAddress() { return skipCfws() && addrSpec() && skipCfws() && eof(); }

  // Words of atoms (dots allowed, as older mail writes initials) and quoted strings.
  bool phrase() {
    for (;;) {
      if (!skipCfws()) return false;
      const unsigned char c = peek();
      if (c == '"') {
        if (!quotedString()) return false;
      } else if (isAtext(c) || c == '.') {
        while (isAtext(peek()) || peek() == '.') ++pos_;
      } else {
        return true;
      }
    }
  }

  bool nameAddress() {
    if (!phrase() || peek() != '<') return false;
    ++pos_;
    if (!addrSpec() || peek() != '>') return false;
    ++pos_;
    return skipCfws() && eof();
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

bool EmailIsValid(std::string_view text) {
  return AddressParser(text).Parse();
}

std::string WrapKeepingAmounts(std::string text, int width) {
  if (width < 1) return text;
  // For the wrap an amount and its sign are one word, glued by a no-break space; a space again after (one that
  // was in the text shows the same).
  constexpr std::string_view space = " \u01E4";
  constexpr std::string_view glue = "\u00A0\u01E4";
  for (std::size_t at = text.find(space); at != std::string::npos; at = text.find(space, at + 1)) {
    // Only a space right after an ASCII digit is glued: in "50 Ǥ" the amount and sign become one
    // word, while a sign after a word stays breakable.
    if (at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1])) != 0) text.replace(at, space.size(), glue);
  }
  std::string wrapped = platform::style::Wrap(text, width);
  for (std::size_t at = wrapped.find(glue); at != std::string::npos; at = wrapped.find(glue, at + 1)) {
    wrapped.replace(at, glue.size(), space);
  }
  return wrapped;
}

std::string RemoveEmptyLines(std::string_view text, int max) {
  std::string out;
  int kept = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view piece =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    // Empty pieces are dropped and kept ones joined by "\n" with none at the end: "a\n\nb\n" gives
    // "a\nb", or "a" with max 1.
    if (!piece.empty()) {
      if (kept > 0) out += '\n';
      out += piece;
      ++kept;
    }
    // The limit is checked right after a line is kept, so reading stops once max lines are taken;
    // a max of 0 or less reads to the end.
    if ((max > 0 && kept >= max) || nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    lines.emplace_back(text.substr(start, end - start));
  }
  // The piece after the last "\n" is always added, so the result has one more line than the text
  // has line feeds.
  lines.emplace_back(text.substr(start));
  return lines;
}

}  // namespace internal::helper
