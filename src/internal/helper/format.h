#pragma once
// Formatting and validation shared by the screens: durations, ten-step moves, typed-number and
// e-mail checks, text clean-up.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace internal::helper {

// "2h", "45m" or "1h 30m", counting whole minutes; anything under a minute shows as one minute.
std::string HoursDecFormat(double hours);

// The next and previous step of ten (13 -> 20 / 10, 10 -> 20 / 0); saturates at the ends of the range.
std::int64_t Next10Inc(std::int64_t v);
std::int64_t Prev10Inc(std::int64_t v);

// Validation functions of text inputs: no value when the text passes, else the translated error.
// Only the ASCII digits, or nothing.
std::optional<std::string> NumericalValidate(const std::string& text);
// The same with one optional leading "-".
std::optional<std::string> SignedNumericalValidate(const std::string& text);

// Exactly one address in RFC 5322 syntax: "user@example.org", or with a display name,
// "Jane Doe <user@example.org>"; comments and folding white space are allowed where the RFC has them.
bool EmailIsValid(std::string_view text);

// Drops empty lines (blank ones stay); keeps at most max lines when max > 0.
std::string RemoveEmptyLines(std::string_view text, int max);

// The text wrapped to width (below 1: as it is) with every amount kept on one line with the money sign after it:
// "sold for 50 Ǥ." breaks before "50", never between "50" and "Ǥ".
std::string WrapKeepingAmounts(std::string text, int width);

// The text cut at every "\n", empty lines kept: "" is one empty line, "a\n" is "a" and "".
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace internal::helper
