/*
 * Implements the shared value types and the leaf codec that each record's Schema builds on. Base64
 * and RFC 3339 helpers turn Bytes and Time to and from JSON strings. The Read overloads turn one
 * JSON value into one field and treat null as "keep the zero value", while the Write overloads go
 * the other way. Errors are texts rooted at "$" (Mismatch), and Nest puts a key or index in front
 * as an error climbs out of nested values. FindKey tries the exact key before a case-blind scan.
 */
#include "core/data/api/common.h"

#include <fmt/format.h>
#include <array>
#include <limits>

#include "core/data/api/body.h"
#include "core/data/api/codec.ipp"
#include "platform/text/ascii.h"
#include "platform/text/text.h"
#include "quaro/quaro.h"

namespace core::data::api {

namespace {

// Index i holds the character for the 6-bit value i; base64Values builds the inverse table.
constexpr std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Built at compile time: every byte outside the alphabet maps to -1, so one lookup both decodes a
// character and rejects '=', line breaks or any stray byte.
constexpr std::array<int, 256> base64Values() {
  std::array<int, 256> values{};
  for (auto& v : values) v = -1;
  for (std::size_t i = 0; i < Base64Alphabet.size(); ++i) {
    values[static_cast<unsigned char>(Base64Alphabet[i])] = static_cast<int>(i);
  }
  return values;
}

constexpr auto Base64Values = base64Values();

// Reads exactly n ASCII digits at s[pos].
std::optional<int> Digits(std::string_view s, std::size_t pos, std::size_t n) {
  // Reading past the end fails rather than reading short, so a truncated time text gives nullopt;
  // n is at most 4 here, so value cannot overflow an int.
  if (pos + n > s.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    // Only '0' to '9' count, so a sign or a space makes the read fail.
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

}  // namespace

std::string EncodeBase64(const Bytes& bytes) {
  std::string out;
  // Four characters per three bytes, rounded up: 2 bytes reserve (2+2)/3*4 = 4.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Each whole 3-byte group packs into 24 bits and splits into four 6-bit indexes, high bits
  // first.
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += Base64Alphabet[(n >> 18) & 63];
    out += Base64Alphabet[(n >> 12) & 63];
    out += Base64Alphabet[(n >> 6) & 63];
    out += Base64Alphabet[n & 63];
  }
  // One or two leftover bytes are zero-filled to 24 bits; one byte gives two characters and "==",
  // two give three and "=". Example: {0x4D, 0x61} gives indexes 19, 22, 4 and the text "TWE=".
  if (std::size_t rest = bytes.size() - i; rest > 0) {
    std::uint32_t n = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) n |= std::uint32_t{bytes[i + 1]} << 8;
    out += Base64Alphabet[(n >> 18) & 63];
    out += Base64Alphabet[(n >> 12) & 63];
    out += rest == 2 ? Base64Alphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<Bytes> DecodeBase64(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  // Line breaks are dropped before the length check, so wrapped text decodes; any other whitespace
  // reaches the table and fails.
  for (char c : text) {
    if (c != '\r' && c != '\n') clean += c;
  }
  // Only complete 4-character quanta pass; an empty text passes and gives an empty list.
  if (clean.size() % 4 != 0) return std::nullopt;
  Bytes out;
  out.reserve(clean.size() / 4 * 3);
  for (std::size_t i = 0; i < clean.size(); i += 4) {
    bool last = i + 4 == clean.size();
    int pad = 0;
    std::uint32_t n = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      char c = clean[i + k];
      if (c == '=') {
        // Padding only at the end of the last quantum, and never more than two.
        if (!last || k < 2) return std::nullopt;
        ++pad;
        // A padding position still shifts in six zero bits, so the real bytes stay at bits 23..16
        // and 15..8.
        n <<= 6;
        continue;
      }
      // A character after '=' in the same quantum fails, so "TW=E" is rejected.
      if (pad > 0) return std::nullopt;
      int v = Base64Values[static_cast<unsigned char>(c)];
      if (v < 0) return std::nullopt;
      n = (n << 6) | static_cast<std::uint32_t>(v);
    }
    // Three bytes per quantum, less one per '=': "TWE=" gives two bytes, "TQ==" one.
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return out;
}

std::optional<Time> ParseTime(std::string_view s) {
  using namespace std::chrono;
  // 2006-01-02T15:04:05[.frac](Z|+hh:mm|-hh:mm)
  auto year = Digits(s, 0, 4);
  auto month = Digits(s, 5, 2);
  auto day = Digits(s, 8, 2);
  auto hour = Digits(s, 11, 2);
  auto minute = Digits(s, 14, 2);
  auto second = Digits(s, 17, 2);
  // Digits fails on a short text, so once all six fields are read the text has at least 19
  // characters and the separator indexes below are in range.
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != 't') || s[13] != ':' || s[16] != ':') {
    return std::nullopt;
  }
  year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                      std::chrono::day{static_cast<unsigned>(*day)}};
  // year_month_day::ok rejects impossible dates such as 2023-02-30; second 60 passes here and is
  // checked after the zone is known.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;

  std::size_t pos = 19;
  std::int32_t nanos = 0;
  // Digits past the ninth are read but dropped (truncated, not rounded); fewer than nine are
  // scaled up, so ".5" gives 5 and then 500000000 nanoseconds.
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    std::size_t digits = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      if (digits < 9) nanos = nanos * 10 + (s[pos] - '0');
      ++digits;
      ++pos;
    }
    if (digits == 0) return std::nullopt;
    for (std::size_t d = digits; d < 9; ++d) nanos *= 10;
  }

  int offsetSeconds = 0;
  if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
    ++pos;
  } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    auto oh = Digits(s, pos + 1, 2);
    auto om = Digits(s, pos + 4, 2);
    if (!oh || !om || s[pos + 3] != ':' || *oh > 23 || *om > 59) return std::nullopt;
    offsetSeconds = (*oh * 60 + *om) * 60 * (s[pos] == '-' ? -1 : 1);
    pos += 6;
  } else {
    // A zone is required; a text ending right after the seconds or the fraction fails.
    return std::nullopt;
  }
  if (pos != s.size()) return std::nullopt;

  // Minute in UTC before seconds are added, so the leap-second check sees the UTC hour and minute:
  // 00:59:60+01:00 is 23:59 UTC and passes.
  const auto minute0 = sys_days{date} + hours{*hour} + minutes{*minute} - seconds{offsetSeconds};
  Time t;
  t.Seconds = minute0 + seconds{*second};
  if (*second == 60) {
    // A leap second is the last second of a UTC day, and nothing else may have a second 60. Whole
    // seconds since 1970 have no room for it: it is held as the second before, fraction and all, so
    // it stays on its own day (9999-12-31T23:59:60Z included) and before the next day's first second.
    if (minute0 - floor<days>(minute0) != hours{23} + minutes{59}) return std::nullopt;
    t.Seconds = minute0 + seconds{59};
  }
  t.Nanos = nanos;
  return t;
}

Countdown CountdownTo(const Time& end, const Time& now) {
  if (end.IsZero()) return Countdown{.NoEnd = true};
  // Both lie within years 0001 to 9999 (about 3.2e11 seconds apart at most), far inside 64 bits.
  std::chrono::seconds left = end.Seconds - now.Seconds;
  std::int32_t nanos = end.Nanos - now.Nanos;
  // Borrow a second when now's fraction is larger: end 10.2 s and now 9.5 s give left 1 and nanos
  // -3e8, then left 0 and nanos 7e8.
  if (nanos < 0) {
    left -= std::chrono::seconds(1);
    nanos += 1'000'000'000;
  }
  // Over only when the end is reached exactly or has passed; in the example above 0.7 s remain, so
  // it is not over and Left is 0.
  if (left < std::chrono::seconds::zero() || (left == std::chrono::seconds::zero() && nanos == 0)) {
    return Countdown{.Over = true};
  }
  return Countdown{.Left = left};
}

Time Time::FromTimePoint(std::chrono::system_clock::time_point tp) {
  using namespace std::chrono;
  // floor rather than a cast, so a time before 1970 still gets Nanos from 0 to 999999999: -0.25 s
  // becomes second -1 with 750000000 nanoseconds.
  auto secs = floor<seconds>(tp);
  return Time{sys_seconds{secs.time_since_epoch()},
              static_cast<std::int32_t>(duration_cast<nanoseconds>(tp - secs).count())};
}

std::string FormatTime(const Time& t) {
  using namespace std::chrono;
  // Flooring to the day keeps the time of day non-negative for hh_mm_ss, also for the zero value
  // and other dates before 1970.
  auto days = floor<std::chrono::days>(t.Seconds);
  year_month_day date{days};
  hh_mm_ss clock{t.Seconds - days};
  auto out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                         static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                         clock.minutes().count(), clock.seconds().count());
  if (t.Nanos != 0) {
    // Nine digits, then trailing zeros stripped: 500000000 becomes ".5". The loop stops because a
    // non-zero Nanos has a non-zero digit.
    auto frac = fmt::format("{:09}", t.Nanos);
    while (frac.back() == '0') frac.pop_back();
    out += '.' + frac;
  }
  // Always UTC with "Z"; the offset that ParseTime read is not kept.
  return out + 'Z';
}

bool AuctionDuration::IsValid() const {
  return Value == 48 || Value == 72 || Value == 96;
}

std::string AuctionDuration::RenderValue() const {
  switch (Value) {
    case 48:
      // Each call returns what quaro::L gives for the text; nothing is cached.
      return quaro::L("Short auction (48h)");
    case 72:
      return quaro::L("Long auction (72h)");
    case 96:
      return quaro::L("Very long auction (96h)");
    default:
      return "";
  }
}

bool AuctionItemKind::IsValid() const {
  // Comparisons are case-sensitive; the empty value counts as valid here and in PlatformName.
  return Value.empty() || Value == "material" || Value == "equipment" || Value == "consumable";
}

bool FeedbackKind::IsValid() const {
  return Value == "Feedback" || Value == "Question" || Value == "Bug report";
}

bool PlatformName::IsValid() const {
  return Value.empty() || Value == "Windows" || Value == "Linux" || Value == "MacOS";
}

bool ScriptTarget::IsValid() const {
  return Value >= 0 && Value <= 2;
}

namespace detail {

std::optional<std::string> ForEachElement(const nlohmann::json& j, const ElementFn& each) {
  // Null is an empty list, not an error.
  if (j.is_null()) return std::nullopt;
  if (!j.is_array()) return codec::Mismatch("an array", j);
  for (std::size_t i = 0; i < j.size(); ++i) {
    // Stops at the first failing element and puts its index in front: an error "$.Name: ..." at
    // index 3 becomes "$[3].Name: ...".
    if (auto err = each(j[i])) return codec::Nest(fmt::format("[{}]", i), *err);
  }
  return std::nullopt;
}

std::optional<std::string> ParseThen(std::string_view text,
                                     const std::function<std::optional<std::string>(const nlohmann::json&)>& decode) {
  nlohmann::json j;
  // Only the parse is inside the try; the library's message becomes the error text, and decode
  // runs only on parsed JSON.
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return std::string(e.what());
  }
  return decode(j);
}

}  // namespace detail

namespace codec {

std::string_view KindName(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "a string";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "an integer";
    case json::value_t::number_float:
      return "a fraction";
    default:
      return "another value";
  }
}

Error Mismatch(std::string_view expected, const json& v) {
  // Rooted at "$" so that Nest can extend the path: Mismatch("a string", 5) gives "$: expected a
  // string, got an integer".
  return fmt::format("$: expected {}, got {}", expected, KindName(v));
}

std::string Nest(std::string_view place, const std::string& inner) {
  // Keys join with '.', indexes do not, and the inner "$" is dropped: Nest("Name", "$: expected a
  // string, got null") gives "$.Name: expected a string, got null", and Nest("[2]", that) gives
  // "$[2].Name: ...".
  std::string out = "$";
  if (!place.starts_with('[')) out += '.';
  out += place;
  out.append(inner, inner.starts_with('$') ? 1 : 0);
  return out;
}

const json* FindKey(const json& obj, std::string_view name) {
  // The exact key is looked up first; only when it is missing does a linear scan compare keys with
  // ASCII case folding, taking the first match in iteration order.
  if (auto it = obj.find(name); it != obj.end()) return &*it;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (platform::text::AsciiEqualFold(it.key(), name)) return &*it;
  }
  return nullptr;
}

Error Read(const json& v, std::string& out) {
  // Null leaves out as it was, which in a freshly built record is the zero value.
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) return Mismatch("a string", v);
  out = platform::text::Clean(v.get_ref<const std::string&>());
  return std::nullopt;
}

Error Read(const json& v, std::int64_t& out) {
  if (v.is_null()) return std::nullopt;
  // A value the library holds as unsigned goes to the branch below, where it must fit within
  // INT64_MAX; 9223372036854775808 fails instead of wrapping negative.
  if (v.is_number_integer() && !v.is_number_unsigned()) {
    out = v.get<std::int64_t>();
    return std::nullopt;
  }
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::string("$: integer out of the signed 64-bit range");
    }
    out = static_cast<std::int64_t>(u);
    return std::nullopt;
  }
  return Mismatch("an integer", v);
}

Error Read(const json& v, std::uint64_t& out) {
  if (v.is_null()) return std::nullopt;
  if (v.is_number_unsigned()) {
    out = v.get<std::uint64_t>();
    return std::nullopt;
  }
  // Only values the library holds as unsigned are taken; an integer held as signed gets this text.
  if (v.is_number_integer()) return std::string("$: expected an unsigned integer, got a negative one");
  return Mismatch("an unsigned integer", v);
}

Error Read(const json& v, double& out) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_number()) return Mismatch("a number", v);
  // Integers are accepted too and converted to double.
  out = v.get<double>();
  return std::nullopt;
}

Error Read(const json& v, bool& out) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_boolean()) return Mismatch("true or false", v);
  out = v.get<bool>();
  return std::nullopt;
}

Error Read(const json& v, Bytes& out) {
  // Cleared first, so null decodes to an empty list, while the other Read overloads leave out
  // untouched on null.
  out.clear();
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) return Mismatch("a Base64 string", v);
  auto bytes = DecodeBase64(v.get_ref<const std::string&>());
  if (!bytes) return std::string("$: not valid Base64");
  out = std::move(*bytes);
  return std::nullopt;
}

Error Read(const json& v, Time& out) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) return Mismatch("an RFC 3339 time", v);
  auto t = ParseTime(v.get_ref<const std::string&>());
  if (!t) return std::string("$: not an RFC 3339 time");
  out = *t;
  return std::nullopt;
}

// Enumerations read their base value without IsValid, so an undefined value such as duration 50 is
// kept, and only IsValid tells it apart.
Error Read(const json& v, AuctionDuration& out) {
  return Read(v, out.Value);
}
Error Read(const json& v, ScriptTarget& out) {
  return Read(v, out.Value);
}
Error Read(const json& v, AuctionItemKind& out) {
  return Read(v, out.Value);
}
Error Read(const json& v, FeedbackKind& out) {
  return Read(v, out.Value);
}
Error Read(const json& v, PlatformName& out) {
  return Read(v, out.Value);
}
Error Read(const json& v, CurrencyCode& out) {
  return Read(v, out.Value);
}

json Write(const std::string& in) {
  return in;
}
json Write(std::int64_t in) {
  return in;
}
json Write(std::uint64_t in) {
  return in;
}
json Write(double in) {
  return in;
}
json Write(bool in) {
  return in;
}
json Write(const Bytes& in) {
  // Empty becomes null, and Read turns null back into an empty list, so an empty ID round-trips.
  return in.empty() ? json(nullptr) : json(EncodeBase64(in));
}
json Write(const Time& in) {
  return FormatTime(in);
}
json Write(const AuctionDuration& in) {
  return in.Value;
}
json Write(const ScriptTarget& in) {
  return in.Value;
}
json Write(const AuctionItemKind& in) {
  return in.Value;
}
json Write(const FeedbackKind& in) {
  return in.Value;
}
json Write(const PlatformName& in) {
  return in.Value;
}
json Write(const CurrencyCode& in) {
  return in.Value;
}

template <>
struct Schema<ErrorElement> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Message", r.Message);
  }
};

template <>
struct Schema<ErrorResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Errors", r.Errors);
  }
};

template <>
struct Schema<IDBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
  }
};

template <>
struct Schema<IDAmountBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Amount", r.Amount);
  }
};

template <>
struct Schema<UUIDBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
  }
};

template <>
struct Schema<UUIDResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
  }
};

template <>
struct Schema<DbVersion> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Structure", r.Structure);
    v("Content", r.Content);
    v("ClientTui", r.ClientTui);
    v("Cli", r.Cli);
  }
};

}  // namespace codec

API_RECORD(ErrorElement)
API_RECORD(ErrorResponse)

std::string ToJsonText(const ErrorResponse& in) {
  // dump() with no indent gives single-line text.
  return ToJson(in).dump();
}

API_RECORD(IDBody)
API_BODY(IDBody)
API_RECORD(IDAmountBody)
API_BODY(IDAmountBody)
API_RECORD(UUIDBody)
API_BODY(UUIDBody)
API_RECORD(UUIDResponse)
API_RECORD(DbVersion)

}  // namespace core::data::api
