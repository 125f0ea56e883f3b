/*
 * Fills printf-style placeholders in a translated text from a list of typed arguments by rewriting
 * each placeholder as an fmt pattern. Format scans for '%', parsePlaceholder reads flags, width,
 * precision and verb, fits checks the verb against the next argument's kind, and render formats
 * that argument through fmtPattern. A malformed placeholder, a mismatch, a wrong argument count or
 * an fmt error makes Format log one line through refuse and return the translated text with
 * nothing filled.
 */
#include <fmt/format.h>

#include <string>

#include "platform/log/log.h"
#include "quaro/quaro.h"

namespace quaro {

namespace {

// Beyond this a width or precision is a typo, not a layout; refusing it keeps a stray
// "%99999999d" from allocating the memory it asks for.
constexpr int maxWidth = 1000;

struct Placeholder {
  bool Minus = false, Plus = false, Space = false, Zero = false, Hash = false;
  int Width = -1, Precision = -1;
  char Verb = 0;
};

// Encodes one code point as UTF-8, putting U+FFFD in place of values beyond U+10FFFF and of
// surrogates; U+00E9 becomes the bytes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Quotes text for %q: quote, backslash, newline, tab and carriage return get backslash escapes,
// other control bytes and DEL become \xNN, and bytes from 0x80 up pass through so UTF-8 stays
// intact.
std::string quote(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += fmt::format("\\x{:02x}", c);
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

// Parses the placeholder after a '%' at s[i]; moves i past it. False when it is malformed.
bool parsePlaceholder(std::string_view s, size_t& i, Placeholder& ph) {
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '-') {
      ph.Minus = true;
    } else if (c == '+') {
      ph.Plus = true;
    } else if (c == ' ') {
      ph.Space = true;
    } else if (c == '0') {
      ph.Zero = true;
    } else if (c == '#') {
      ph.Hash = true;
    } else {
      break;
    }
  }
  // Reads at most four digits and accepts values up to maxWidth; a fifth digit fails. A '.' with
  // no digits after it gives a precision of 0.
  auto number = [&](int& out) {
    out = 0;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      out = out * 10 + (s[i] - '0');
      ++i;
      if (++digits > 4) return false;
    }
    return out <= maxWidth;
  };
  // A width can only start at 1-9 because a leading '0' was already taken as the zero flag;
  // "%-08.3f" yields Minus, Zero, Width 8, Precision 3 and Verb 'f'.
  if (i < s.size() && s[i] >= '1' && s[i] <= '9' && !number(ph.Width)) return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (!number(ph.Precision)) return false;
  }
  // A '%' at the very end has no verb and counts as malformed.
  if (i >= s.size()) return false;
  ph.Verb = s[i++];
  return true;
}

// %v takes any kind; an unknown verb, '%' included, fits nothing, though Format handles "%%"
// before asking.
bool fits(char verb, Arg::Kind kind) {
  switch (verb) {
    case 'd':
    case 'x':
    case 'X':
      return kind == Arg::Kind::Integer;
    case 's':
    case 'q':
      return kind == Arg::Kind::Text;
    case 'c':
      return kind == Arg::Kind::Char;
    case 'f':
    case 'e':
    case 'g':
      return kind == Arg::Kind::Floating;
    case 'v':
      return true;
    default:
      return false;
  }
}

// Builds the fmt pattern for the flags, width and precision; text is padded by fmt's own measure.
std::string fmtPattern(const Placeholder& ph, bool numeric, char type) {
  std::string out = "{:";
  // printf pads on the left unless told otherwise; fmt's default for text is the opposite.
  if (ph.Minus) {
    out += '<';
  } else if (!numeric) {
    out += '>';
  }
  // Sign, '#' and zero flags apply to numbers only, '+' wins over ' ' and '-' cancels '0': "%05d"
  // becomes "{:05d}" and "%-6s" becomes "{:<6}".
  if (numeric && ph.Plus) out += '+';
  if (numeric && ph.Space && !ph.Plus) out += ' ';
  if (numeric && ph.Hash) out += '#';
  if (numeric && ph.Zero && !ph.Minus) out += '0';
  if (ph.Width > 0) out += std::to_string(ph.Width);
  // Render passes type 0 for text and characters, so only alignment and width reach them.
  if (ph.Precision >= 0 && (type == 'f' || type == 'e' || type == 'g' || type == 's')) {
    out += '.' + std::to_string(ph.Precision);
  }
  if (type != 0) out += type;
  return out + "}";
}

std::string render(const Placeholder& ph, const Arg& arg) {
  const auto& v = arg.Value();
  if (const auto* c = std::get_if<char32_t>(&v)) {
    std::string glyph;
    appendUtf8(glyph, *c);
    return fmt::format(fmt::runtime(fmtPattern(ph, false, 0)), glyph);
  }
  if (const auto* s = std::get_if<std::string>(&v)) {
    return fmt::format(fmt::runtime(fmtPattern(ph, false, 0)), ph.Verb == 'q' ? quote(*s) : *s);
  }
  if (const auto* d = std::get_if<double>(&v)) {
    // For %v a double takes fmt's shortest form unless a precision is given, in which case 'g'
    // applies it.
    const char type = ph.Verb == 'v' ? (ph.Precision >= 0 ? 'g' : '\0') : ph.Verb;
    return fmt::format(fmt::runtime(fmtPattern(ph, true, type)), *d);
  }
  // Whatever is left is one of the two integer alternatives; %v prints them in decimal.
  const char type = ph.Verb == 'v' ? 'd' : ph.Verb;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return fmt::format(fmt::runtime(fmtPattern(ph, true, type)), *i);
  return fmt::format(fmt::runtime(fmtPattern(ph, true, type)), std::get<std::uint64_t>(v));
}

// Logs the reason and returns the text unfilled, so a "%%" in it stays doubled.
std::string refuse(std::string_view translated, std::string_view why) {
  platform::log::Printf("Format refused for \"{}\": {}", translated, why);
  return std::string(translated);
}

}  // namespace

Arg::Kind Arg::GetKind() const {
  // The cases follow the order of the variant's alternatives: int64, uint64, string, char32_t,
  // double.
  switch (value_.index()) {
    case 0:
    case 1:
      return Kind::Integer;
    case 2:
      return Kind::Text;
    case 3:
      return Kind::Char;
    default:
      return Kind::Floating;
  }
}

std::string Format(std::string_view translated, std::span<const Arg> args) {
  std::string out;
  out.reserve(translated.size() + 16);
  size_t next = 0;
  for (size_t i = 0; i < translated.size();) {
    const size_t pct = translated.find('%', i);
    // When no '%' is left, pct - i is huge and substr clamps it to the rest of the text.
    out.append(translated.substr(i, pct - i));
    if (pct == std::string_view::npos) break;
    i = pct + 1;
    Placeholder ph;
    if (!parsePlaceholder(translated, i, ph)) return refuse(translated, "malformed placeholder");
    // "%%" emits one '%' and consumes no argument.
    if (ph.Verb == '%') {
      out += '%';
      continue;
    }
    if (next >= args.size()) return refuse(translated, "too few arguments");
    if (!fits(ph.Verb, args[next].GetKind())) {
      return refuse(translated, fmt::format("%{} does not take argument {}", ph.Verb, next + 1));
    }
    try {
      out += render(ph, args[next]);
    } catch (const fmt::format_error& e) {
      return refuse(translated, e.what());
    }
    ++next;
  }
  // Unused arguments refuse the whole text too, so "%d of %d" needs exactly two.
  if (next != args.size()) return refuse(translated, "too many arguments");
  return out;
}

std::string Lf(std::string_view english, std::initializer_list<Arg> args) {
  return Format(L(english), args);
}

}  // namespace quaro
