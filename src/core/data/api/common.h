#pragma once
// Records shared by every request, the protocol's enumerations, and the value types of fields
// (byte lists, points in time).
#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <compare>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core::data::api {

// A byte list (script IDs); Base64 with padding in JSON, null when empty.
using Bytes = std::vector<std::uint8_t>;

std::string EncodeBase64(const Bytes& bytes);
// Standard alphabet with padding; line breaks are skipped. Anything else fails.
std::optional<Bytes> DecodeBase64(std::string_view text);

// A point in time, held in UTC. The zero value is the server's "no time",
// 0001-01-01T00:00:00Z, which is also what a missing key gives.
struct Time {
  static constexpr std::chrono::sys_seconds Zero{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};

  std::chrono::sys_seconds Seconds = Zero;
  std::int32_t Nanos = 0;  // 0 to 999999999

  [[nodiscard]] bool IsZero() const { return Seconds == Zero && Nanos == 0; }
  // Seconds since 1970 for localtime_r and friends. Converting Seconds to a
  // system_clock::time_point overflows for far dates such as the zero value; this does not.
  [[nodiscard]] std::time_t ToTimeT() const { return static_cast<std::time_t>(Seconds.time_since_epoch().count()); }
  static Time FromTimePoint(std::chrono::system_clock::time_point tp);
  friend auto operator<=>(const Time&, const Time&) = default;
};

// RFC 3339 text with a zone ("Z" or "+hh:mm"), fractional seconds optional. A leap second (second 60
// of a UTC day's last minute) is held as the second before it.
std::optional<Time> ParseTime(std::string_view text);

// What is left of the time until an end, for every countdown shown. Worked out in whole seconds held
// in 64 bits, so any two times from year 0001 to 9999 give the right answer (a nanosecond clock
// overflows beyond about 292 years from 1970).
struct Countdown {
  bool NoEnd = false;  // the end is the zero time: there is no end
  bool Over = false;   // the end is now or has passed
  // Whole seconds left, a part of a second dropped; 0 when over or without end. Less than a second
  // left is 0 but not over.
  std::chrono::seconds Left{0};
};
Countdown CountdownTo(const Time& end, const Time& now);
// RFC 3339 in UTC, fractional seconds only when present, without trailing zeros.
std::string FormatTime(const Time& t);

// Enumerations of the protocol. Each holds any value of its base type; IsValid tells the
// defined ones.

struct AuctionDuration {
  std::int64_t Value = 0;  // hours: 48, 72 or 96

  [[nodiscard]] bool IsValid() const;
  // Translated at each call; the empty text for an undefined value.
  [[nodiscard]] std::string RenderValue() const;
  friend auto operator<=>(const AuctionDuration&, const AuctionDuration&) = default;
};

struct AuctionItemKind {
  std::string Value;  // "" (any kind), "material", "equipment", "consumable"

  [[nodiscard]] bool IsValid() const;
  friend auto operator<=>(const AuctionItemKind&, const AuctionItemKind&) = default;
};

struct FeedbackKind {
  std::string Value;  // "Feedback", "Question", "Bug report"

  [[nodiscard]] bool IsValid() const;
  friend auto operator<=>(const FeedbackKind&, const FeedbackKind&) = default;
};

struct PlatformName {
  std::string Value;  // "" (none chosen), "Windows", "Linux", "MacOS"

  [[nodiscard]] bool IsValid() const;
  friend auto operator<=>(const PlatformName&, const PlatformName&) = default;
};

struct ScriptTarget {
  std::int64_t Value = 0;  // 0 self, 1 allies, 2 enemies

  [[nodiscard]] bool IsValid() const;
  friend auto operator<=>(const ScriptTarget&, const ScriptTarget&) = default;
};

struct CurrencyCode {
  std::string Value;  // only "grynars" is used

  friend auto operator<=>(const CurrencyCode&, const CurrencyCode&) = default;
};

inline const CurrencyCode CurrencyGrynars{"grynars"};  // the game money

struct ErrorElement {
  std::string Message;
};

// The body of a failed answer.
struct ErrorResponse {
  std::vector<ErrorElement> Errors;
};

struct IDBody {
  std::uint64_t ID = 0;
};

struct IDAmountBody {
  std::uint64_t ID = 0;
  std::int64_t Amount = 0;
};

// A script's ID.
struct UUIDBody {
  Bytes ID;
};

// The ID of the script just saved.
struct UUIDResponse {
  Bytes ID;
};

struct DbVersion {
  std::uint64_t ID = 0;
  std::string Structure;
  std::uint64_t Content = 0;
  std::string ClientTui;  // the client version the server expects, "major.minor.patch"
  std::string Cli;
};

// Decoding fills `out` from scratch and gives an error text when the JSON does not fit; keys match
// field names in any letter case, missing keys and nulls leave zero values. Every text is cleaned
// of terminal controls.
std::optional<std::string> FromJson(const nlohmann::json& j, ErrorElement& out);
std::optional<std::string> FromJson(const nlohmann::json& j, ErrorResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, IDBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, IDAmountBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, UUIDBody& out);
std::optional<std::string> FromJson(const nlohmann::json& j, UUIDResponse& out);
std::optional<std::string> FromJson(const nlohmann::json& j, DbVersion& out);

// Encoding writes every field under its own name.
nlohmann::json ToJson(const ErrorElement& in);
nlohmann::json ToJson(const ErrorResponse& in);
// ToJson as compact text, for a log line; callers need not include the JSON library.
std::string ToJsonText(const ErrorResponse& in);
nlohmann::json ToJson(const IDBody& in);
nlohmann::json ToJson(const IDAmountBody& in);
nlohmann::json ToJson(const UUIDBody& in);
nlohmann::json ToJson(const UUIDResponse& in);
nlohmann::json ToJson(const DbVersion& in);

}  // namespace core::data::api
